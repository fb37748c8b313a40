// The HTTP client of the browser build: the page's fetch(). The page is one thread, so every outcome
// arrives on the main thread, from the browser's event loop.
#pragma once

#include "platform/http.h"

#include <map>

namespace engine {

class FetchHttp : public HttpBackend {
public:
    FetchHttp();
    ~FetchHttp() override;  // fetches still in flight end as Cancelled
    FetchHttp(const FetchHttp&) = delete;
    FetchHttp& operator=(const FetchHttp&) = delete;

    void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) override;

    // Called by the page's JavaScript when fetch `id` ends.
    void Finish(int id, HttpResponse response);

private:
    std::map<int, std::function<void(HttpResponse)>> _pending;
};

}  // namespace engine
