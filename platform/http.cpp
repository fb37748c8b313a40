// The HTTP facade and the offline default backend.
#include "platform/http.h"

namespace engine {
namespace {
// Sends GET requests through one process-wide backend that can be swapped, and brings the answers
// back to the main thread. Backend() fills an empty slot with OfflineHttp, so callers get a
// backend even when none was installed. The slot has no lock, so SetBackend must not run while
// another thread is using Backend or Get.
std::unique_ptr<HttpBackend>& Slot() {
    static std::unique_ptr<HttpBackend> backend;
    return backend;
}
}  // namespace

const char* HttpResultName(HttpResponse::Result result) {
    switch (result) {
        case HttpResponse::Result::Ok:
            return "ok";
        case HttpResponse::Result::BadUrl:
            return "bad url";
        case HttpResponse::Result::Network:
            return "network error";
        case HttpResponse::Result::Timeout:
            return "timed out";
        case HttpResponse::Result::TooLarge:
            return "body too large";
        case HttpResponse::Result::BadStatus:
            return "bad status";
        case HttpResponse::Result::Tls:
            return "TLS error";
        case HttpResponse::Result::Cancelled:
            return "cancelled";
    }
    return "";
}

// Calls `done` before returning, on the caller's thread, so a caller must not hold a lock that
// `done` also takes.
void OfflineHttp::Fetch(HttpRequest, std::function<void(HttpResponse)> done) {
    HttpResponse response;
    response.result = HttpResponse::Result::Network;
    response.error = "no network";
    done(std::move(response));
}

HttpBackend& Http::Backend() {
    if (!Slot()) Slot() = std::make_unique<OfflineHttp>();
    return *Slot();
}

void Http::SetBackend(std::unique_ptr<HttpBackend> backend) {
    // The old backend goes first and ends its fetches before the new one is in place. A null
    // argument leaves the slot empty, and the next Backend() call refills it.
    Slot().reset();
    Slot() = std::move(backend);
}

void Http::Get(HttpRequest request, Dispatcher::Remote mainThread, std::function<void(HttpResponse)> done) {
    // Without a callback no request is sent at all.
    if (!done) return;
    Backend().Fetch(std::move(request), [mainThread, done = std::move(done)](HttpResponse response) {
        mainThread.Enqueue([done, response = std::move(response)] { done(response); });
    });
}

}  // namespace engine
