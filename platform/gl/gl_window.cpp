// Window and context creation: a GLX context of our own on a bare GLFW window, else GLFW's EGL or native.
#include "platform/gl/gl_window.h"

#include "platform/gl/code_pages.h"
#include "platform/gl/present_rects.h"
#include "platform/gl/shm_present.h"

#define GLFW_INCLUDE_NONE
#include <GL/glx.h>
#include <GLFW/glfw3.h>
#include <dlfcn.h>

#include "platform/startup_trace.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <future>
#include <string_view>
#include <vector>

namespace engine::gl {

struct Window::Glx {
    Display* display = nullptr;
    bool ownsDisplay = false;  // a preload's connection, closed with the context
    VisualID visual = 0;       // of the windows the context can draw to
    ::Window drawable = 0;
    GLXContext context = nullptr;
    void (*copySubBuffer)(Display*, GLXDrawable, int, int, int, int) = nullptr;  // partial present, or none
    std::unique_ptr<ShmPresent> shm;  // the faster partial present, from the second frame on
    bool firstShown = false, shmTried = false;

    ~Glx() {
        if (context) {
            if (glXGetCurrentContext() == context) glXMakeContextCurrent(display, 0, 0, nullptr);
            glXDestroyContext(display, context);
        }
        if (ownsDisplay) XCloseDisplay(display);
    }
};

namespace {

using CreateContextAttribs = GLXContext (*)(Display*, GLXFBConfig, GLXContext, Bool, const int*);
using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned);

bool HasExtension(Display* display, const char* name) {
    const char* all = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!all) return false;
    const std::string_view list = all, wanted = name;
    for (std::size_t at = list.find(wanted); at != std::string_view::npos; at = list.find(wanted, at + 1)) {
        const std::size_t end = at + wanted.size();
        if ((at == 0 || list[at - 1] == ' ') && (end == list.size() || list[end] == ' ')) return true;
    }
    return false;
}

void* GlxProc(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddressARB(reinterpret_cast<const GLubyte*>(name)));
}

// The window already has GLFW's default visual, so only a config drawing through that visual fits it.
GLXFBConfig ConfigForVisual(Display* display, VisualID visual, int samples) {
    std::vector<int> wanted = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT,
                               GLX_RENDER_TYPE,   GLX_RGBA_BIT,
                               GLX_DOUBLEBUFFER,  True,
                               GLX_RED_SIZE,      8,
                               GLX_GREEN_SIZE,    8,
                               GLX_BLUE_SIZE,     8,
                               GLX_DEPTH_SIZE,    24,
                               GLX_STENCIL_SIZE,  8};
    if (samples > 0) wanted.insert(wanted.end(), {GLX_SAMPLE_BUFFERS, 1, GLX_SAMPLES, samples});
    wanted.push_back(0);
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted.data(), &count);
    GLXFBConfig chosen = nullptr;
    for (int i = 0; i < count && !chosen; ++i) {
        int id = 0;
        if (glXGetFBConfigAttrib(display, configs[i], GLX_VISUAL_ID, &id) == Success &&
            static_cast<VisualID>(id) == visual)
            chosen = configs[i];
    }
    if (configs) XFree(configs);
    return chosen;
}

// A refused context is an X error, which Xlib's default handler answers by ending the process.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

GLXContext CreateEsContext(Display* display, GLXFBConfig config) {
    auto create = reinterpret_cast<CreateContextAttribs>(GlxProc("glXCreateContextAttribsARB"));
    if (!create) return nullptr;
    const int attributes[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,   3, GLX_CONTEXT_MINOR_VERSION_ARB, 0, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_ES2_PROFILE_BIT_EXT, 0};
    XSync(display, False);
    auto* previous = XSetErrorHandler(IgnoreXError);
    GLXContext context = create(display, config, nullptr, True, attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    return context;
}

void WindowHints(const WindowSettings& settings, int clientApi) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, clientApi);
    glfwWindowHint(GLFW_RESIZABLE, settings.resizable ? GLFW_TRUE : GLFW_FALSE);
    if (clientApi == GLFW_NO_API) return;
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_SAMPLES, settings.samples);
}

GLFWwindow* CreateWindow(const WindowSettings& settings) {
    return glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
}

// Looked up at run time: a GLFW built for Wayland has no X11 functions, and the game must still start.
struct GlfwX11 {
    Display* (*display)() = nullptr;
    ::Window (*window)(GLFWwindow*) = nullptr;
};

GlfwX11 FindGlfwX11() {
    GlfwX11 x11;
    x11.display = reinterpret_cast<Display* (*)()>(dlsym(RTLD_DEFAULT, "glfwGetX11Display"));
    x11.window = reinterpret_cast<::Window (*)(GLFWwindow*)>(dlsym(RTLD_DEFAULT, "glfwGetX11Window"));
    return x11;
}

// The first GLX query on a display loads the driver.
bool HasEsContexts(Display* display) {
    int errorBase = 0, eventBase = 0;
    return glXQueryExtension(display, &errorBase, &eventBase) &&
           HasExtension(display, "GLX_ARB_create_context") &&
           HasExtension(display, "GLX_EXT_create_context_es2_profile");
}

std::unique_ptr<Window::Glx> GlxContext(GLFWwindow* window, int samples) {
    const GlfwX11 x11 = FindGlfwX11();
    Display* display = x11.display && x11.window ? x11.display() : nullptr;
    if (!display || !HasEsContexts(display)) return nullptr;
    auto glx = std::make_unique<Window::Glx>();
    glx->display = display;
    glx->drawable = x11.window(window);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, glx->drawable, &attributes)) return nullptr;
    GLXFBConfig config = ConfigForVisual(display, XVisualIDFromVisual(attributes.visual), samples);
    if (!config) return nullptr;
    glx->context = CreateEsContext(display, config);
    if (!glx->context || !glXMakeContextCurrent(display, glx->drawable, glx->drawable, glx->context))
        return nullptr;
    return glx;
}

// A context for the screen's default visual, which GLFW gives windows without a context of its own. It
// waits to be created until GLFW has made its window: X error handlers are process-wide, and GLFW resets
// the handler while it makes one.
std::unique_ptr<Window::Glx> PreloadContext(int samples, std::shared_future<void> windowMade,
                                            std::future<std::size_t>& released) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    auto glx = std::make_unique<Window::Glx>();
    glx->display = display;
    glx->ownsDisplay = true;
    if (!HasEsContexts(display)) return nullptr;
    glx->visual = XVisualIDFromVisual(DefaultVisual(display, DefaultScreen(display)));
    GLXFBConfig config = ConfigForVisual(display, glx->visual, samples);
    engine::StartupTrace::Mark("preload: driver loaded");
    if (!config) return nullptr;
    windowMade.wait();
    glx->context = CreateEsContext(display, config);
    // The driver's start-up has run: its code pages go on a thread of their own, beside the window's
    // first frame, rather than before it.
    released = std::async(std::launch::async, ReleaseCodePages);
    engine::StartupTrace::Mark("preload: context made");
    return glx->context ? std::move(glx) : nullptr;
}

// GLX, EGL, native; LOOPLINE_CONTEXT moves one to the front.
std::vector<ContextApi> TryOrder() {
    std::vector<ContextApi> order = {ContextApi::Glx, ContextApi::Egl, ContextApi::Native};
    const char* forced = std::getenv("LOOPLINE_CONTEXT");
    const std::string_view name = forced ? forced : "";
    const ContextApi first = name == "egl"      ? ContextApi::Egl
                             : name == "native" ? ContextApi::Native
                                                : ContextApi::Glx;
    std::stable_partition(order.begin(), order.end(), [&](ContextApi api) { return api == first; });
    return order;
}

}  // namespace

struct DriverPreload::Impl {
    int samples = 0;
    std::future<std::size_t> released;  // the code pages dropped once the driver is loaded
    std::promise<void> windowMade;
    bool told = false;
    std::future<std::unique_ptr<Window::Glx>> made;

    void TellWindowMade() {
        if (told) return;
        told = true;
        windowMade.set_value();
    }

    // The preloaded context made current on `window`, or null when it cannot draw there.
    std::unique_ptr<Window::Glx> Take(GLFWwindow* window) {
        TellWindowMade();
        std::unique_ptr<Window::Glx> glx = made.valid() ? made.get() : nullptr;
        const GlfwX11 x11 = FindGlfwX11();
        if (!glx || !x11.display || !x11.window) return nullptr;
        // The window was made through GLFW's connection: the server must know it before this one asks.
        XSync(x11.display(), False);
        glx->drawable = x11.window(window);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(glx->display, glx->drawable, &attributes) ||
            XVisualIDFromVisual(attributes.visual) != glx->visual ||
            !glXMakeContextCurrent(glx->display, glx->drawable, glx->drawable, glx->context))
            return nullptr;
        return glx;
    }
};

DriverPreload::DriverPreload(int samples) : _impl(std::make_unique<Impl>()) {
    _impl->samples = samples;
    if (TryOrder().front() != ContextApi::Glx) return;
    if (!XInitThreads()) return;
    _impl->made = std::async(std::launch::async, PreloadContext, samples,
                             _impl->windowMade.get_future().share(), std::ref(_impl->released));
}

DriverPreload::~DriverPreload() {
    _impl->TellWindowMade();
    if (_impl->made.valid()) _impl->made.get();
    if (_impl->released.valid()) _impl->released.get();
}

Window::Window(GLFWwindow* window, ContextApi api, std::unique_ptr<Glx> glx)
    : _window(window), _api(api), _glx(std::move(glx)) {
    FindPartialPresent();
    if (!preloaded()) ReleaseCodePages();  // the driver is loaded now, its start-up run
}

void Window::FindPartialPresent() {
    const char* wanted = std::getenv("LOOPLINE_PARTIAL_PRESENT");
    if (!_glx || (wanted && std::string_view(wanted) == "0")) return;
    if (!HasExtension(_glx->display, "GLX_MESA_copy_sub_buffer")) return;
    _glx->copySubBuffer = reinterpret_cast<decltype(_glx->copySubBuffer)>(GlxProc("glXCopySubBufferMESA"));
    _keepsPixels = _glx->copySubBuffer != nullptr;
}

Window::~Window() {
    if (_glx) _glx->shm.reset();  // its puts go before the window does
    _glx.reset();                 // the context goes before the window it draws to
    glfwDestroyWindow(_window);
}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error,
                                     DriverPreload* preload) {
    for (const ContextApi api : TryOrder()) {
        if (api == ContextApi::Glx) {
            WindowHints(settings, GLFW_NO_API);
            GLFWwindow* window = CreateWindow(settings);
            if (!window) continue;
            std::unique_ptr<Glx> glx;
            if (preload && preload->_impl->samples == settings.samples) glx = preload->_impl->Take(window);
            if (!glx) glx = GlxContext(window, settings.samples);
            if (glx) return std::unique_ptr<Window>(new Window(window, api, std::move(glx)));
            glfwDestroyWindow(window);
            continue;
        }
        WindowHints(settings, GLFW_OPENGL_ES_API);
        glfwWindowHint(GLFW_CONTEXT_CREATION_API,
                       api == ContextApi::Egl ? GLFW_EGL_CONTEXT_API : GLFW_NATIVE_CONTEXT_API);
        if (GLFWwindow* window = CreateWindow(settings)) {
            glfwMakeContextCurrent(window);
            return std::unique_ptr<Window>(new Window(window, api, nullptr));
        }
    }
    const char* why = nullptr;
    glfwGetError(&why);
    error = why ? why : "no OpenGL ES 3 context";
    return nullptr;
}

const char* Window::apiName() const {
    switch (_api) {
        case ContextApi::Glx:
            return "glx";
        case ContextApi::Egl:
            return "egl";
        default:
            return "native";
    }
}

bool Window::preloaded() const {
    return _glx && _glx->ownsDisplay;
}

void Window::SetSwapInterval(int interval) {
    if (!_glx) {
        glfwSwapInterval(interval);
        _swapWaits = interval > 0;
        return;
    }
    bool set = false;
    if (HasExtension(_glx->display, "GLX_EXT_swap_control")) {
        if (auto setExt = reinterpret_cast<SwapIntervalExt>(GlxProc("glXSwapIntervalEXT"))) {
            setExt(_glx->display, _glx->drawable, interval);
            set = true;
        }
    } else if (HasExtension(_glx->display, "GLX_MESA_swap_control")) {
        if (auto setMesa = reinterpret_cast<SwapIntervalMesa>(GlxProc("glXSwapIntervalMESA")))
            set = setMesa(static_cast<unsigned>(interval)) == 0;
    }
    _swapWaits = set && interval > 0;
}

void Window::Present(const std::vector<PixelRect>& rects) {
    _sharedLast = false;
    if (!_keepsPixels) {
        Swap();
        return;
    }
    if (ShmPresent* shm = Shm()) {
        int width = 0, height = 0;
        glfwGetFramebufferSize(_window, &width, &height);
        _sharedLast = shm->Put(CopyRects(rects, kShmCopyCostPixels), width, height, _deferred);
        if (_sharedLast) return;
    }
    // No glFlush: Mesa flushes the current context before each copy (the window shows this frame's
    // pixels without one; see the window test).
    for (const PixelRect& rect : CopyRects(rects))
        _glx->copySubBuffer(_glx->display, _glx->drawable, rect.x0, rect.y0, rect.width(), rect.height());
}

// Made at the second present: the first frame, on screen as early as it can be, goes the driver's way.
ShmPresent* Window::Shm() {
    if (_glx->shmTried) return _glx->shm.get();
    if (!_glx->firstShown) {
        _glx->firstShown = true;
        return nullptr;
    }
    _glx->shmTried = true;
    const char* deferred = std::getenv("LOOPLINE_DEFER_PRESENT");
    _deferred = !deferred || std::string_view(deferred) != "0";
    const char* wanted = std::getenv("LOOPLINE_SHM_PRESENT");
    if (!wanted || std::string_view(wanted) != "0")
        _glx->shm = ShmPresent::Open(DisplayString(_glx->display), _glx->drawable);
    return _glx->shm.get();
}

void Window::CompletePresent() {
    if (_glx && _glx->shm) _glx->shm->SendPending();
}

void Window::WaitShown() {
    if (_glx && _glx->shm) _glx->shm->Finish();
    if (_glx) XSync(_glx->display, False);
}

void Window::Swap() {
    if (_glx)
        glXSwapBuffers(_glx->display, _glx->drawable);
    else
        glfwSwapBuffers(_window);
}

}  // namespace engine::gl
