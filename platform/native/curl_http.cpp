// CurlHttp: limits, verification and the mapping of curl's outcomes onto HttpResponse.
#include "platform/native/curl_http.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <mutex>

namespace engine {
namespace {

using Result = HttpResponse::Result;

struct Transfer {
    std::string body;
    std::size_t cap = 0;
    bool overflowed = false;
    const std::atomic<bool>* cancel = nullptr;
};

// curl calls this once per chunk. The cap is tested before appending, so the body never grows past
// it: with a cap of 1000 and 900 bytes held, a chunk of 100 is taken and one of 101 stops the
// transfer.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    if (t.body.size() + bytes > t.cap) {
        t.overflowed = true;
        return 0;  // a short write makes curl stop with CURLE_WRITE_ERROR
    }
    t.body.append(data, bytes);
    return bytes;
}

// A non-zero return makes curl stop with CURLE_ABORTED_BY_CALLBACK, which Classify turns into
// Cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

Result Classify(CURLcode code, bool overflowed) {
    switch (code) {
        case CURLE_OK:
            return Result::Ok;
        case CURLE_OPERATION_TIMEDOUT:
            return Result::Timeout;
        case CURLE_FILESIZE_EXCEEDED:
            return Result::TooLarge;
        // curl reports a short write the same way whatever its cause; the flag set by OnBody tells
        // a body over the cap from another write failure.
        case CURLE_WRITE_ERROR:
            return overflowed ? Result::TooLarge : Result::Network;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return Result::Tls;
        case CURLE_URL_MALFORMAT:
        case CURLE_UNSUPPORTED_PROTOCOL:
            return Result::BadUrl;
        case CURLE_ABORTED_BY_CALLBACK:
            return Result::Cancelled;
        case CURLE_TOO_MANY_REDIRECTS:
            return Result::BadStatus;
        default:
            return Result::Network;
    }
}

// 2.5 becomes 2500. Zero and negative values give 0, which curl reads as its default connect
// timeout, or as no limit on the whole transfer.
long Millis(double seconds) {
    return seconds > 0 ? static_cast<long>(seconds * 1000.0) : 0;
}

// libcurl and its two dozen libraries (TLS, Kerberos, LDAP...) load at the first transfer, not with the
// game: most runs never fetch anything, and they cost megabytes of memory and time at start.
struct Curl {
    // These pointers may be called only while `error` is empty; after a failed load some or all of
    // them are still null.
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;
    std::string error;  // why it could not be loaded; empty when loaded

    template <typename F>
    bool Find(void* library, F& function, const char* name) {
        function = reinterpret_cast<F>(dlsym(library, name));
        // Keeps the first missing name, so the message points at where the lookup began to fail.
        if (!function && error.empty()) error = std::string("libcurl has no ") + name;
        return function != nullptr;
    }
};

const Curl& LoadCurl() {
    // A function-local static is initialised once, even if several threads arrive together. A
    // failed load is kept too: later transfers report the same error without trying again.
    static const Curl curl = [] {
        Curl c;
        // The handle is not closed after a successful load, because the function pointers are
        // valid only while the library stays mapped.
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library) {
            const char* why = dlerror();
            c.error = std::string("libcurl could not be loaded: ") + (why ? why : "not found");
            return c;
        }
        // The && chain stops at the first missing function, and globalInit is called only when all
        // seven were found.
        const bool all = c.Find(library, c.globalInit, "curl_global_init") &&
                         c.Find(library, c.easyInit, "curl_easy_init") &&
                         c.Find(library, c.setopt, "curl_easy_setopt") &&
                         c.Find(library, c.perform, "curl_easy_perform") &&
                         c.Find(library, c.getinfo, "curl_easy_getinfo") &&
                         c.Find(library, c.cleanup, "curl_easy_cleanup") &&
                         c.Find(library, c.strerror, "curl_easy_strerror");
        if (all && c.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) c.error = "libcurl did not start";
        return c;
    }();
    return curl;
}

}  // namespace

CurlHttp::CurlHttp() {
    // Started in the constructor's body, when the mutex, queue and flags that Run uses are already
    // initialised.
    _worker = std::thread([this] { Run(); });
}

CurlHttp::~CurlHttp() {
    {
        // _stop changes under the mutex so that the worker cannot test its wait condition, miss
        // the change and then sleep through the notification.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    // Stops a transfer in flight through OnProgress; without it the join would wait until that
    // transfer finished or timed out.
    _cancel = true;
    _wake.notify_all();
    _worker.join();
}

void CurlHttp::Fetch(HttpRequest request, std::function<void(HttpResponse)> done) {
    // A request without a callback is dropped, since nobody could receive its response.
    if (!done) return;
    std::lock_guard lock(_mutex);
    _jobs.push_back({std::move(request), std::move(done)});
    _wake.notify_one();
}

// Callbacks run on this worker thread and outside the mutex, so one may call Fetch without
// deadlocking, but a slow one delays the transfers queued behind it.
void CurlHttp::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            // Tested before the queue is read, so jobs still waiting at shutdown are not started;
            // they are answered as Cancelled below.
            if (_stop) break;
            job = std::move(_jobs.front());
            _jobs.pop_front();
        }
        job.done(Perform(job.request, _cancel));
    }
    std::deque<Job> left;
    {
        std::lock_guard lock(_mutex);
        // The queue is emptied under the lock and answered after it is released, so these
        // callbacks do not run with the mutex held either.
        left.swap(_jobs);
    }
    for (Job& job : left) {
        HttpResponse cancelled;
        cancelled.result = Result::Cancelled;
        cancelled.error = "client closed";
        job.done(std::move(cancelled));
    }
}

HttpResponse CurlHttp::Perform(const HttpRequest& request, const std::atomic<bool>& cancel) {
    HttpResponse response;
    const Curl& api = LoadCurl();
    if (!api.error.empty()) {
        response.error = api.error;
        return response;
    }
    CURL* curl = api.easyInit();
    if (!curl) {
        response.error = "curl_easy_init failed";
        return response;
    }
    Transfer transfer;
    transfer.cap = request.maxBodyBytes;
    transfer.cancel = &cancel;
    // Zeroed so that an empty first character means curl wrote no detail; the general text from
    // strerror is used then.
    char errorText[CURL_ERROR_SIZE] = {};

    api.setopt(curl, CURLOPT_URL, request.url.c_str());
    api.setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps curl from using signals for its timeouts, which would be unsuitable on a worker
    // thread.
    api.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    // Only web addresses, also after a redirect: a document must not send us to file:// or elsewhere.
    api.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    api.setopt(curl, CURLOPT_FOLLOWLOCATION, request.maxRedirects > 0 ? 1L : 0L);
    api.setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(request.maxRedirects));
    api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeoutSeconds));
    api.setopt(curl, CURLOPT_TIMEOUT_MS, Millis(request.timeoutSeconds));
    // Refuses a body whose announced length is already too large; OnBody enforces the same limit
    // on the bytes that arrive, for replies that announce none.
    api.setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    api.setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 requires the certificate to match the host name; VERIFYPEER above checks its chain of
    // trust.
    api.setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) api.setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    api.setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
    api.setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress callbacks are off by default in curl, and without them `cancel` would not be
    // polled.
    api.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.setopt(curl, CURLOPT_XFERINFODATA, &transfer);

    const CURLcode code = api.perform(curl);
    // Stays 0 when no HTTP response arrived, for example after a failed connection.
    long status = 0;
    api.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    api.cleanup(curl);

    response.status = static_cast<int>(status);
    response.result = Classify(code, transfer.overflowed);
    if (response.result == Result::TooLarge) {
        response.error = "body larger than " + std::to_string(request.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        response.error = errorText[0] ? errorText : api.strerror(code);
        if (!response.error.empty() && response.error.back() == '\n') response.error.pop_back();
    } else if (status < 200 || status > 299) {
        // curl counts any completed exchange as CURLE_OK, so a 404 gets here. So does a 302 when
        // maxRedirects is 0, because redirects are not followed then.
        response.result = Result::BadStatus;
        response.error = "HTTP status " + std::to_string(status);
    }
    // The body of an error page is collected but not handed on.
    if (response.ok()) response.body = std::move(transfer.body);
    return response;
}

}  // namespace engine
