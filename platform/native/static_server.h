// StaticServer: a small HTTP (or HTTPS) server of one folder's files on a loopback address, for trying the
// remote configuration and the house ads locally, and for the tests that need a real server.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class StaticServer {
public:
    struct Options {
        std::filesystem::path root;
        std::string host = "127.0.0.1";
        int port = 0;  // 0: any free port
        // Both set: HTTPS with this PEM certificate and key.
        std::filesystem::path certificateFile;
        std::filesystem::path keyFile;
    };

    // Listening when it returns; throws std::runtime_error when the folder or the port cannot be used.
    explicit StaticServer(Options options);
    ~StaticServer();
    StaticServer(const StaticServer&) = delete;
    StaticServer& operator=(const StaticServer&) = delete;

    int port() const { return _port; }
    // "http://127.0.0.1:PORT" (or https).
    std::string origin() const;
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Options _options;
    int _port = 0;
};

}  // namespace engine
