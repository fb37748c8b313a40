// The HTTP client: GET of a URL with time and size limits over a swappable backend. Backends finish on
// any thread; callers hear the outcome on the main thread through the dispatcher.
#pragma once

#include "platform/dispatcher.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpRequest {
    std::string url;
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 10;  // the whole transfer
    std::size_t maxBodyBytes = 64 * 1024;
    int maxRedirects = 3;
    std::string caFile;  // a PEM bundle to trust instead of the system's; empty: the system's
};

struct HttpResponse {
    enum class Result { Ok, BadUrl, Network, Timeout, TooLarge, BadStatus, Tls, Cancelled };
    Result result = Result::Network;
    int status = 0;  // the final HTTP status, 0 when none arrived
    std::string body;
    std::string error;  // one line, never the body
    bool ok() const { return result == Result::Ok; }
};
const char* HttpResultName(HttpResponse::Result result);

class HttpBackend {
public:
    virtual ~HttpBackend() = default;
    // Calls `done` exactly once, from any thread; a backend destroyed with fetches in flight ends them
    // (as Cancelled) before its destructor returns.
    virtual void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) = 0;
};

// No network: every fetch fails at once. The default backend, and what tests that want no network use.
class OfflineHttp : public HttpBackend {
public:
    void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) override;
};

class Http {
public:
    static HttpBackend& Backend();  // an OfflineHttp until another is installed
    static void SetBackend(std::unique_ptr<HttpBackend> backend);  // nullptr restores OfflineHttp

    // Fetches `request.url` with GET; `done` runs on the main thread through `mainThread`, and not at all
    // when that dispatcher is gone by then.
    static void Get(HttpRequest request, Dispatcher::Remote mainThread,
                    std::function<void(HttpResponse)> done);
};

}  // namespace engine
