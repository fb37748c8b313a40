// fetch() with an abort for the time limit and a size check on the body; redirects are the browser's
// (it follows at most 20, and only to where the page's rules allow).
#include "platform/web/fetch_http.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {
// Which client each fetch in flight belongs to: the page may hold several (the game's, the ad network's),
// and ids are never reused, so a late answer cannot reach a client that took the id later.
std::map<int, engine::FetchHttp*>& Owners() {
    static std::map<int, engine::FetchHttp*> owners;
    return owners;
}
int nextId = 1;
}  // namespace

// clang-format off (JavaScript: the formatter would split its operators)
// Results: 0 Ok, 1 BadUrl, 2 Network, 3 Timeout, 4 TooLarge, 5 BadStatus (the order of HttpResponse::Result).
EM_JS(void, loopline_fetch, (int id, const char* urlText, double timeoutMs, double maxBytes), {
    var url = UTF8ToString(urlText);
    var finish = function(result, status, bytes, error) {
        var data = 0, size = 0;
        if (bytes && bytes.length) {
            size = bytes.length;
            data = _malloc(size);
            HEAPU8.set(bytes, data);
        }
        var message = error || "";
        var errorText = _malloc(lengthBytesUTF8(message) + 1);
        stringToUTF8(message, errorText, lengthBytesUTF8(message) + 1);
        Module["_loopline_fetch_done"](id, result, status, data, size, errorText);
        if (data) _free(data);
        _free(errorText);
    };
    try {
        var parsed = new URL(url);
        if (parsed.protocol != "http:" && parsed.protocol != "https:") throw new Error("not http");
    } catch (e) {
        setTimeout(
            function() { finish(1, 0, null, "not an http(s) URL"); }, 0);
        return;
    }
    var abort = new AbortController();
    var timedOut = false;
    var timer = setTimeout(
        function() {
            timedOut = true;
            abort.abort();
        },
        timeoutMs);
    fetch(url, {signal : abort.signal, credentials : "omit", cache : "no-store"})
        .then(function(response) {
            var length = Number(response.headers.get("Content-Length") || 0);
            if (length > maxBytes) {
                abort.abort();
                return [ 4, response.status, null, "body larger than " + maxBytes + " bytes" ];
            }
            return response.arrayBuffer().then(function(buffer) {
                var bytes = new Uint8Array(buffer);
                if (bytes.length > maxBytes)
                    return [ 4, response.status, null, "body larger than " + maxBytes + " bytes" ];
                if (!response.ok) return [ 5, response.status, null, "HTTP status " + response.status ];
                return [ 0, response.status, bytes, "" ];
            });
        })
        .catch(function(e) {
            return timedOut ? [ 3, 0, null, "timed out" ] : [ 2, 0, null, String(e && e.message || e) ];
        })
        .then(function(outcome) {
            clearTimeout(timer);
            finish(outcome[0], outcome[1], outcome[2], outcome[3]);
        });
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void loopline_fetch_done(int id, int result, int status, const char* data,
                                                         int size, const char* error) {
    auto owner = Owners().find(id);
    if (owner == Owners().end()) return;
    engine::HttpResponse response;
    response.result = static_cast<engine::HttpResponse::Result>(result);
    response.status = status;
    if (data && size > 0) response.body.assign(data, static_cast<std::size_t>(size));
    response.error = error ? error : "";
    owner->second->Finish(id, std::move(response));
}

namespace engine {

FetchHttp::FetchHttp() = default;

FetchHttp::~FetchHttp() {
    auto pending = std::move(_pending);
    for (const auto& entry : pending) Owners().erase(entry.first);
    for (auto& [id, done] : pending) {
        HttpResponse cancelled;
        cancelled.result = HttpResponse::Result::Cancelled;
        cancelled.error = "the client closed";
        done(std::move(cancelled));
    }
}

void FetchHttp::Fetch(HttpRequest request, std::function<void(HttpResponse)> done) {
    const int id = nextId++;
    Owners()[id] = this;
    _pending[id] = std::move(done);
    const double timeoutMs = std::max(0.0, request.timeoutSeconds) * 1000.0;
    loopline_fetch(id, request.url.c_str(), timeoutMs, static_cast<double>(request.maxBodyBytes));
}

void FetchHttp::Finish(int id, HttpResponse response) {
    auto it = _pending.find(id);
    if (it == _pending.end()) return;
    auto done = std::move(it->second);
    _pending.erase(it);
    Owners().erase(id);
    done(std::move(response));
}

}  // namespace engine
