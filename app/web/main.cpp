// The browser front end: the page's canvas with a WebGL2 context, touch (and the mouse) as the primary
// pointer, frames on the page's animation clock, pause and resume from the page's visibility.
#include "app/core/ad_addresses.h"
#include "app/core/front_end_loop.h"
#include "app/core/game_view.h"
#include "app/web/page_probe.h"
#include "app/web/page_save_file.h"
#include "platform/haptics.h"
#include "platform/house_ads.h"
#include "platform/http.h"
#include "platform/input.h"
#include "platform/web/fetch_http.h"
#include "platform/web/page_storage_prefs.h"
#include "platform/web/web_audio.h"
#include "platform/web/web_haptics.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kDataFolder = "/assets";

// clang-format off (JavaScript: the formatter would split its operators)
// Tells the page the game is drawing (the loading note goes, the benchmark reads the time).
EM_JS(void, loopline_first_frame, (), {
    if (Module["firstFrame"]) Module["firstFrame"]();
});

EM_JS(void, loopline_fatal, (const char* text), {
    if (Module["fatal"]) Module["fatal"](UTF8ToString(text));
});

EM_JS(void, loopline_reload, (), { location.reload(); });

// `?config=/path` on the page's address: a remote configuration served beside the page (testers, local
// servers). Only a path on the page's own origin is taken, so a link cannot point the game elsewhere.
EM_JS(char*, loopline_config_override, (), {
    try {
        var path = new URLSearchParams(location.search).get("config");
        if (!path || path.charAt(0) != "/" || path.charAt(1) == "/") return 0;
        var url = new URL(path, location.href);
        if (url.origin != location.origin) return 0;
        var text = url.origin + url.pathname;
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        return buffer;
    } catch (e) {
        return 0;
    }
});
// clang-format on

void Restart();

struct Page {
    std::optional<GameContent> content;
    std::unique_ptr<FrontEndLoop> loop;
    GameView view;
    PageSaveFile saveFile{Restart};
    bool restarting = false;  // a new save is in the store: nothing may run or write any more
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    int width = 0, height = 0;  // canvas pixels
    double cssWidth = 1, cssHeight = 1;
    double lastMs = 0;
    long long frames = 0;
    long primaryTouch = -1;  // the identifier of the finger that drives the pointer; -1 for none
};

Page* page = nullptr;

// The game starts again on what the store holds now. No frame, pause or quit of this run may write first.
void Restart() {
    page->restarting = true;
    emscripten_cancel_main_loop();
    loopline_reload();
}

// Fits the canvas's pixels to its CSS box at the device pixel ratio; true when the size changed.
bool FitCanvas(Page& p) {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    p.cssWidth = cssW > 0 ? cssW : 1;
    p.cssHeight = cssH > 0 ? cssH : 1;
    if (w == p.width && h == p.height) return false;
    p.width = w;
    p.height = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    return true;
}

// A point in the canvas's CSS box to engine screen pixels (origin at the bottom left).
glm::vec2 ToScreen(const Page& p, double cssX, double cssY) {
    return {static_cast<float>(cssX * p.width / p.cssWidth),
            static_cast<float>((p.cssHeight - cssY) * p.height / p.cssHeight)};
}

const EmscriptenTouchPoint* Find(const EmscriptenTouchEvent& event, long id, bool changedOnly) {
    for (int i = 0; i < event.numTouches; ++i)
        if (event.touches[i].identifier == id && (!changedOnly || event.touches[i].isChanged))
            return &event.touches[i];
    return nullptr;
}

// The first finger down is the pointer until it lifts; other fingers are ignored. Returning true keeps
// the browser from scrolling, zooming and sending the emulated mouse events after the touch.
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* event, void*) {
    Page& p = *page;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART && p.primaryTouch < 0) {
        for (int i = 0; i < event->numTouches; ++i)
            if (event->touches[i].isChanged) {
                p.primaryTouch = event->touches[i].identifier;
                const auto& t = event->touches[i];
                engine::Input::PointerDown(ToScreen(p, t.targetX, t.targetY));
                break;
            }
    } else if (const EmscriptenTouchPoint* t = Find(*event, p.primaryTouch, true)) {
        const glm::vec2 at = ToScreen(p, t->targetX, t->targetY);
        if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            engine::Input::PointerMove(at);
        } else {
            engine::Input::PointerUp(at);
            p.primaryTouch = -1;
        }
    }
    return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void*) {
    Page& p = *page;
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const glm::vec2 at = ToScreen(p, event->targetX, event->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        engine::Input::PointerDown(at);
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        engine::Input::PointerUp(at);
    } else if (event->buttons & 1) {
        engine::Input::PointerMove(at);
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    Page& p = *page;
    if (p.restarting) return EM_FALSE;
    p.loop->SetPaused(event->hidden != 0);
    // The time away is not game time: the clock restarts from the frame after the return.
    p.lastMs = emscripten_get_now();
    return EM_FALSE;
}

void Frame() {
    Page& p = *page;
    if (p.loop->paused()) return;
    if (FitCanvas(p)) p.loop->Resize(p.width, p.height);
    const double now = emscripten_get_now();
    p.loop->Frame(static_cast<float>((now - p.lastMs) / 1000.0));
    p.lastMs = now;
    p.view.Draw(p.loop->world(), p.width, p.height);
    p.saveFile.Attach(p.loop->world());
    if (++p.frames == 1) loopline_first_frame();
}

bool OpenContext(Page& p) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    // At two or more device pixels per CSS pixel edges are already fine; multisampling would only cost fill.
    attributes.antialias = emscripten_get_device_pixel_ratio() < 2 ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    p.context = emscripten_webgl_create_context(kCanvas, &attributes);
    return p.context > 0 && emscripten_webgl_make_context_current(p.context) == EMSCRIPTEN_RESULT_SUCCESS;
}

}  // namespace

// For the page's tests and tools: the game as JSON (see page_probe.h).
extern "C" EMSCRIPTEN_KEEPALIVE const char* loopline_probe() {
    static std::string text;
    text = page && page->loop ? ProbePage(page->loop->world()) : "{}";
    return text.c_str();
}

int main() {
    page = new Page();  // lives as long as the page: the browser's loop calls into it after main returns
    Page& p = *page;
    p.content = LoadGameContent(std::filesystem::path(kDataFolder));
    if (!p.content) {
        loopline_fatal("The game's data could not be read.");
        return 1;
    }
    AdSettings& ads = p.content->data.ads;
    if (char* configUrl = loopline_config_override()) {
        ads.configUrl = configUrl;
        std::free(configUrl);
    }
    if (ads.inventoryUrl.empty()) ads.inventoryUrl = InventoryBesideConfig(ads.configUrl);
    if (!OpenContext(p)) {
        loopline_fatal("This browser cannot show WebGL 2.");
        return 1;
    }
    std::string error;
    if (!p.view.Init(FindShaderFolder(p.content->folder), error)) {
        std::fprintf(stderr, "loopline: renderer start failed: %s\n", error.c_str());
        loopline_fatal("The game could not start its renderer.");
        return 1;
    }

    engine::Haptics::SetPlatform(engine::Haptics::Platform::Web);
    Backends backends;
    backends.http = std::make_unique<engine::FetchHttp>();
    engine::HouseAds::Options house;
    house.inventoryUrl = ads.inventoryUrl;
    backends.ads = std::make_unique<engine::HouseAds>(house, std::make_unique<engine::FetchHttp>());
    backends.store = std::make_unique<engine::PageStoragePrefs>();
    backends.audio = std::make_unique<engine::WebAudioBackend>();
    backends.haptics = std::make_unique<engine::WebHaptics>();
    p.loop = std::make_unique<FrontEndLoop>(*p.content, std::move(backends));
    FitCanvas(p);
    p.loop->Start(p.width, p.height);

    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE, OnMouse);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);

    p.lastMs = emscripten_get_now();
    emscripten_set_main_loop(Frame, 0, EM_FALSE);
    return 0;
}
