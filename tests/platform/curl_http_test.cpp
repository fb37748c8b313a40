// The curl HTTP client against real servers on loopback ports: limits, status, redirects, TLS
// verification, and results reaching the main thread only through the dispatcher.
#include "platform/native/curl_http.h"

#include "platform/dispatcher.h"
#include "platform/native/static_server.h"
#include "support/process.h"
#include "support/self_signed.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

using engine::CurlHttp;
using engine::HttpRequest;
using engine::HttpResponse;
using Result = HttpResponse::Result;

namespace {

// Runs the HTTP client against servers started inside the test process and checks how each fetch
// ends. Most tests build a request with Get and run it to completion on the calling thread through
// Fetch, so the result can be checked at once. The last test goes through the asynchronous Http
// front instead, where a callback waits in a dispatcher until the test drains it. Files are
// written before the server that serves them starts, and the stream closes within the statement,
// so their content is complete on disk.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Blocks until the transfer ends. The cancel flag stays false throughout, so a result from here
// never comes from cancellation.
HttpResponse Fetch(HttpRequest request) {
    std::atomic<bool> cancel{false};
    return CurlHttp::Perform(request, cancel);
}

HttpRequest Get(const std::string& url, std::size_t cap = 64 * 1024) {
    HttpRequest r;
    r.url = url;
    r.maxBodyBytes = cap;
    return r;
}

// A loopback port that accepts connections (the kernel's backlog does) but never answers.
class SilentPort {
public:
    SilentPort() {
        _fd = socket(AF_INET, SOCK_STREAM, 0);
        // Zeroing the address leaves the port at 0, which asks the kernel to pick a free one.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        listen(_fd, 8);
        socklen_t len = sizeof addr;
        // Reads the address back, since the chosen port is known only after bind. It comes in
        // network byte order, hence ntohs.
        getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len);
        port = ntohs(addr.sin_port);
    }
    ~SilentPort() { close(_fd); }
    int port = 0;

private:
    int _fd = -1;
};

class CurlHttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write(dir / "config.json", R"({"inAudit": false})");
        Write(dir / "big.json", std::string(70 * 1024, ' '));
        engine::StaticServer::Options o;
        o.root = dir.path();
        server = std::make_unique<engine::StaticServer>(o);
    }
    std::string At(const std::string& path) const { return server->origin() + path; }

    // Declared before server so that it is destroyed after it: the served directory outlives the
    // server.
    testing_support::TempDir dir{"loopline-http"};
    std::unique_ptr<engine::StaticServer> server;
};

TEST_F(CurlHttpTest, LimitsAndStatusDecideTheResult) {
    // Takes a port number that was free a moment ago: p closes its socket as the lambda returns,
    // so a later connection to that port is refused.
    const int refused = [] {
        SilentPort p;
        return p.port;
    }();
    // A status of 0 means that no HTTP response is expected, and the status check is then skipped.
    struct Case {
        const char* name;
        std::string url;
        std::size_t cap;
        Result result;
        int status;
    };
    const Case cases[] = {
        {"a small document", At("/config.json"), 64 * 1024, Result::Ok, 200},
        {"a body over the cap", At("/big.json"), 64 * 1024, Result::TooLarge, 200},
        {"the same body under a larger cap", At("/big.json"), 1024 * 1024, Result::Ok, 200},
        {"a missing file", At("/nothing.json"), 64 * 1024, Result::BadStatus, 404},
        {"nobody listening", "http://127.0.0.1:" + std::to_string(refused) + "/", 64 * 1024, Result::Network,
         0},
        {"not a web address", "file:///etc/passwd", 64 * 1024, Result::BadUrl, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse r = Fetch(Get(c.url, c.cap));
        EXPECT_EQ(HttpResultName(r.result), std::string(HttpResultName(c.result))) << r.error;
        if (c.status) {
            EXPECT_EQ(r.status, c.status);
        }
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line";
        if (!r.ok()) {
            EXPECT_TRUE(r.body.empty()) << "a failed fetch hands no body on";
        }
    }
    EXPECT_EQ(Fetch(Get(At("/config.json"))).body, R"({"inAudit": false})");
}

TEST_F(CurlHttpTest, ASilentServerTimesOut) {
    SilentPort silent;
    HttpRequest r = Get("http://127.0.0.1:" + std::to_string(silent.port) + "/config.json");
    // The connection itself succeeds through the backlog, so what runs out is the wait for a
    // reply. The short limit keeps the test quick.
    r.timeoutSeconds = 0.3;
    EXPECT_EQ(Fetch(r).result, Result::Timeout);
}

TEST(CurlHttp, RedirectsAreLimitedAndStayOnTheWeb) {
    httplib::Server server;
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/file", [](const httplib::Request&, httplib::Response& res) {
        res.set_redirect("file:///etc/passwd");
    });
    server.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/end"); });
    server.Get("/end",
               [](const httplib::Request&, httplib::Response& res) { res.set_content("{}", "text/plain"); });
    // Binding on this thread makes the port known before the server thread starts.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    const std::string origin = "http://127.0.0.1:" + std::to_string(port);

    EXPECT_EQ(Fetch(Get(origin + "/hop")).body, "{}");
    // /loop redirects to itself without end, so the fetch can finish only by the client giving up
    // on redirects.
    EXPECT_EQ(Fetch(Get(origin + "/loop")).result, Result::BadStatus);
    EXPECT_FALSE(Fetch(Get(origin + "/file")).ok());
    // listen_after_bind returns only once the server is stopped, so joining first would hang. The
    // checks above are EXPECTs so that a failure still gets here; destroying a joinable thread
    // would end the process.
    server.stop();
    thread.join();
}

TEST(CurlHttp, HttpsVerifiesTheCertificate) {
    testing_support::TempDir dir("loopline-https");
    Write(dir / "config.json", "{}");
    const SelfSigned cert = MakeSelfSignedCertificate(dir.path());
    engine::StaticServer::Options o;
    o.root = dir.path();
    o.certificateFile = cert.certificate;
    o.keyFile = cert.key;
    engine::StaticServer server(o);

    HttpRequest untrusted = Get(server.origin() + "/config.json");
    EXPECT_EQ(Fetch(untrusted).result, Result::Tls);
    HttpRequest trusted = untrusted;
    // The only difference between the two requests: the self-signed certificate is now its own
    // authority, so the same server passes verification.
    trusted.caFile = cert.certificate.string();
    HttpResponse r = Fetch(trusted);
    EXPECT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.body, "{}");
}

TEST_F(CurlHttpTest, ResultsArriveOnlyThroughTheDispatcherAndClosingCancelsWhatIsInFlight) {
    engine::Dispatcher main;
    engine::Http::SetBackend(std::make_unique<CurlHttp>());
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> heard;
    engine::Http::Get(Get(At("/config.json")), main.remote(), [&](const HttpResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        heard.push_back(r.body);
    });
    // Waits up to 500 * 10 ms, about five seconds, for the result to be queued. It only looks at
    // the count, so the callback has not run when the next check is made.
    for (int i = 0; i < 500 && main.Pending() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(heard.empty()) << "nothing before the drain";
    main.Drain();
    EXPECT_EQ(heard, std::vector<std::string>{R"({"inAudit": false})"});

    SilentPort silent;
    HttpRequest slow = Get("http://127.0.0.1:" + std::to_string(silent.port) + "/");
    std::vector<Result> ended;
    engine::Http::Get(slow, main.remote(), [&](const HttpResponse& r) { ended.push_back(r.result); });
    engine::Http::Get(slow, main.remote(), [&](const HttpResponse& r) { ended.push_back(r.result); });
    // Must come before the drain: both cancelled results are queued by the time this returns, so
    // one Drain delivers them while ended still exists.
    engine::Http::SetBackend(nullptr);  // returns once both have ended
    main.Drain();
    EXPECT_EQ(ended, (std::vector<Result>{Result::Cancelled, Result::Cancelled}));
}

}  // namespace
