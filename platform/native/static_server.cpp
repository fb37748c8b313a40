// StaticServer over cpp-httplib: files of the root folder by GET, nothing else.
#include "platform/native/static_server.h"

#include <httplib.h>

#include <chrono>
#include <thread>

namespace engine {

// Serves one folder over HTTP or HTTPS from a background thread. The constructor checks the root,
// picks a plain or TLS server, mounts the folder and binds the port, and only then starts the
// thread that accepts connections. Because binding comes first, the port is known and a failure
// reaches the caller as an exception. Stop() ends the loop and joins the thread; the destructor
// calls it, so the server object outlives the thread that uses it by reference.
struct StaticServer::Impl {
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
};

StaticServer::StaticServer(Options options) : _impl(std::make_unique<Impl>()), _options(std::move(options)) {
    std::error_code ec;
    if (!std::filesystem::is_directory(_options.root, ec))
        throw std::runtime_error("not a folder: " + _options.root.string());
    // HTTPS needs both paths; with only one set the server speaks plain HTTP. origin() repeats
    // this test, so its scheme matches.
    const bool tls = !_options.certificateFile.empty() && !_options.keyFile.empty();
    if (tls) {
        auto secure =
            std::make_unique<httplib::SSLServer>(_options.certificateFile.c_str(), _options.keyFile.c_str());
        if (!secure->is_valid()) throw std::runtime_error("cannot use the certificate or key");
        _impl->server = std::move(secure);
    } else {
        _impl->server = std::make_unique<httplib::Server>();
    }
    httplib::Server& server = *_impl->server;
    server.set_file_extension_and_mimetype_mapping("json", "application/json");
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    // The mount refuses paths that climb out of the root.
    if (!server.set_mount_point("/", _options.root.string()))
        throw std::runtime_error("cannot serve " + _options.root.string());
    if (_options.port == 0) {
        _port = server.bind_to_any_port(_options.host);
        if (_port < 0) throw std::runtime_error("cannot listen on " + _options.host);
    } else {
        if (!server.bind_to_port(_options.host, _options.port))
            throw std::runtime_error("cannot listen on " + _options.host + ":" +
                                     std::to_string(_options.port));
        _port = _options.port;
    }
    _impl->thread = std::thread([&server] { server.listen_after_bind(); });
    // A stop before the accept loop runs would be lost and leave the thread in accept for ever.
    for (int i = 0; i < 5000 && !server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

StaticServer::~StaticServer() {
    Stop();
}

void StaticServer::Stop() {
    if (!_impl->server) return;
    _impl->server->stop();
    // After the first join the thread is no longer joinable, so the destructor may call Stop()
    // again after an explicit stop.
    if (_impl->thread.joinable()) _impl->thread.join();
}

std::string StaticServer::origin() const {
    const bool tls = !_options.certificateFile.empty() && !_options.keyFile.empty();
    return std::string(tls ? "https://" : "http://") + _options.host + ":" + std::to_string(_port);
}

}  // namespace engine
