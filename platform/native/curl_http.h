// CurlHttp: the native HTTP backend over libcurl, loaded at the first transfer. Transfers run one after
// another on a worker thread, which sleeps while there is nothing to fetch.
#pragma once

#include "platform/http.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

class CurlHttp : public HttpBackend {
public:
    CurlHttp();
    // Ends the transfer in flight and every queued one as Cancelled, then joins the worker.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void Fetch(HttpRequest request, std::function<void(HttpResponse)> done) override;

    // One transfer on the calling thread; `cancel` is polled while it runs.
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>& cancel);

private:
    struct Job {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
    };
    void Run();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Job> _jobs;
    bool _stop = false;
    std::atomic<bool> _cancel{false};
    std::thread _worker;
};

}  // namespace engine
