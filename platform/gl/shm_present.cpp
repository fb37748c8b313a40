#include "platform/gl/shm_present.h"

#include <GLES3/gl3.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <string_view>

namespace engine::gl {
namespace {

constexpr GLenum kPackReverseRowOrder = 0x93A4;  // GL_ANGLE_pack_reverse_row_order
constexpr GLenum kBgra = 0x80E1;                 // GL_EXT_read_format_bgra

// Set by the handler below while a request that may be refused is checked.
bool gRefused = false;

int NoteRefusal(Display*, XErrorEvent*) {
    gRefused = true;
    return 0;
}

bool HasGlExtension(std::string_view name) {
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (const auto* one =
                reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
            one && name == one)
            return true;
    return false;
}

// Whether the driver reads pixels in the window's own layout: BGRA bytes, rows top down.
bool ReadsAsTheWindowShows() {
    GLint format = 0, type = 0;
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &format);
    glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &type);
    return format == kBgra && type == GL_UNSIGNED_BYTE && HasGlExtension("GL_ANGLE_pack_reverse_row_order");
}

bool IsBgrx(const Visual* visual, int depth) {
    return visual && (depth == 24 || depth == 32) && visual->red_mask == 0xff0000 &&
           visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
}

// The pack state the reads need, and the caller's put back after: the renderer keeps its own bindings.
class PackState {
public:
    PackState() {
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &_readFramebuffer);
        glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &_packBuffer);
        glGetIntegerv(GL_PACK_ALIGNMENT, &_alignment);
        glGetIntegerv(GL_PACK_ROW_LENGTH, &_rowLength);
        glGetIntegerv(GL_PACK_SKIP_ROWS, &_skipRows);
        glGetIntegerv(GL_PACK_SKIP_PIXELS, &_skipPixels);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glPixelStorei(GL_PACK_ROW_LENGTH, 0);
        glPixelStorei(GL_PACK_SKIP_ROWS, 0);
        glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
        glPixelStorei(kPackReverseRowOrder, GL_TRUE);
    }
    ~PackState() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(_readFramebuffer));
        glBindBuffer(GL_PIXEL_PACK_BUFFER, static_cast<GLuint>(_packBuffer));
        glPixelStorei(GL_PACK_ALIGNMENT, _alignment);
        glPixelStorei(GL_PACK_ROW_LENGTH, _rowLength);
        glPixelStorei(GL_PACK_SKIP_ROWS, _skipRows);
        glPixelStorei(GL_PACK_SKIP_PIXELS, _skipPixels);
        glPixelStorei(kPackReverseRowOrder, GL_FALSE);
    }
    PackState(const PackState&) = delete;
    PackState& operator=(const PackState&) = delete;

private:
    GLint _readFramebuffer = 0, _packBuffer = 0, _alignment = 4, _rowLength = 0, _skipRows = 0,
          _skipPixels = 0;
};

}  // namespace

struct ShmPresent::Impl {
    Display* display = nullptr;
    ::Window window = 0;
    Visual* visual = nullptr;
    int depth = 0;
    int completion = 0;  // the event type the server answers a put with
    GC gc = nullptr;
    // One segment of rects packed one after another, each its own image: only as many pages as the
    // largest frame's rects are ever touched.
    XShmSegmentInfo segment{};
    size_t capacity = 0;
    size_t refused = 0;  // a size the server or the system would not share
    bool attached = false;
    bool pending = false;  // a put whose completion has not come yet
    // Rects taken but not yet read, and the fence after the draws that make them.
    std::vector<PixelRect> taken;
    int takenHeight = 0;
    GLsync drawn = nullptr;

    ~Impl() {
        if (drawn) glDeleteSync(drawn);
        Release();
        if (gc) XFreeGC(display, gc);
        if (display) XCloseDisplay(display);
    }

    void Release() {
        if (!capacity) return;
        if (attached) {
            XShmDetach(display, &segment);
            XSync(display, False);
        }
        shmdt(segment.shmaddr);
        capacity = 0;
        attached = pending = false;
    }

    bool Allocate(size_t bytes) {
        Release();
        segment = {};
        segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
        if (segment.shmid < 0) return false;
        segment.shmaddr = static_cast<char*>(shmat(segment.shmid, nullptr, 0));
        segment.readOnly = True;
        const bool mapped = segment.shmaddr != reinterpret_cast<char*>(-1);
        if (mapped) {
            XSync(display, False);
            gRefused = false;
            auto* previous = XSetErrorHandler(NoteRefusal);
            XShmAttach(display, &segment);
            XSync(display, False);
            XSetErrorHandler(previous);
            attached = !gRefused;
        }
        // Gone once both sides detach, even if the process dies.
        shmctl(segment.shmid, IPC_RMID, nullptr);
        if (!mapped) return false;
        capacity = bytes;
        if (!attached) {
            Release();
            return false;
        }
        return true;
    }

    // Whether `bytes` fit the segment of a window's share of `wanted` bytes, made when the size changed.
    bool Holds(size_t bytes, size_t wanted) {
        if (bytes > wanted || wanted == refused) return false;
        if (capacity == wanted) return true;
        AwaitCompletion();  // the server may still read the old segment
        if (Allocate(wanted)) return true;
        refused = wanted;
        return false;
    }

    void AwaitCompletion() {
        if (!pending) return;
        XEvent event;
        if (!XCheckTypedEvent(display, completion, &event)) {
            // After a round trip the completion is queued, unless the server refused the put.
            XSync(display, False);
            XCheckTypedEvent(display, completion, &event);
        }
        pending = false;
    }

    // Reads `r` into the segment at `offset` and sends it; `height` is the back buffer's.
    void Send(const PixelRect& r, size_t offset, int height, bool last) {
        const auto w = static_cast<unsigned>(r.width()), h = static_cast<unsigned>(r.height());
        char* at = segment.shmaddr + offset;
        glReadPixels(r.x0, r.y0, r.width(), r.height(), kBgra, GL_UNSIGNED_BYTE, at);
        XImage* image =
            XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, at, &segment, w, h);
        if (!image) return;
        XShmPutImage(display, window, gc, image, 0, 0, r.x0, height - r.y1, w, h, last ? True : False);
        pending = pending || last;
        image->data = nullptr;  // the segment's, not the image's
        XDestroyImage(image);
    }
};

ShmPresent::ShmPresent(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
ShmPresent::~ShmPresent() = default;

std::unique_ptr<ShmPresent> ShmPresent::Open(const char* displayName, unsigned long window) {
    if (!ReadsAsTheWindowShows()) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->display = XOpenDisplay(displayName);
    if (!impl->display) return nullptr;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    if (!XShmQueryVersion(impl->display, &major, &minor, &pixmaps)) return nullptr;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(impl->display, window, &attributes) ||
        !IsBgrx(attributes.visual, attributes.depth))
        return nullptr;
    impl->window = window;
    impl->visual = attributes.visual;
    impl->depth = attributes.depth;
    impl->completion = XShmGetEventBase(impl->display) + ShmCompletion;
    impl->gc = XCreateGC(impl->display, window, 0, nullptr);
    return std::unique_ptr<ShmPresent>(new ShmPresent(std::move(impl)));
}

bool ShmPresent::Put(const std::vector<PixelRect>& rects, int width, int height, bool deferred) {
    Impl& s = *_impl;
    SendPending();
    if (width <= 0 || height <= 0) return false;
    std::vector<PixelRect> clipped;
    size_t bytes = 0;
    for (const PixelRect& r : rects) {
        const PixelRect c{std::max(r.x0, 0), std::max(r.y0, 0), std::min(r.x1, width),
                          std::min(r.y1, height)};
        if (c.width() <= 0 || c.height() <= 0) continue;
        clipped.push_back(c);
        bytes += static_cast<size_t>(c.width()) * c.height() * 4;
    }
    if (!s.Holds(bytes, static_cast<size_t>(width) * height * 4 / kShmShareOfWindow)) {
        // Whatever goes out instead, this frame's pixels must not reach the window before the last frame's.
        s.AwaitCompletion();
        return false;
    }
    if (clipped.empty()) return true;
    s.taken = std::move(clipped);
    s.takenHeight = height;
    s.drawn = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    glFlush();  // the driver draws the frame while the caller goes on
    if (!deferred) SendPending();
    return true;
}

void ShmPresent::SendPending() {
    Impl& s = *_impl;
    if (s.taken.empty()) return;
    if (s.drawn) {
        // Only this fence: reading the pixels once they are drawn waits for nothing the caller sent since.
        constexpr GLuint64 kSecond = 1000000000;
        while (glClientWaitSync(s.drawn, 0, kSecond) == GL_TIMEOUT_EXPIRED) {
        }
        glDeleteSync(s.drawn);
        s.drawn = nullptr;
    }
    s.AwaitCompletion();
    {
        const PackState pack;
        size_t offset = 0;
        for (size_t i = 0; i < s.taken.size(); ++i) {
            s.Send(s.taken[i], offset, s.takenHeight, i + 1 == s.taken.size());
            offset += static_cast<size_t>(s.taken[i].width()) * s.taken[i].height() * 4;
        }
    }
    s.taken.clear();
    XFlush(s.display);
}

void ShmPresent::Finish() {
    SendPending();
    _impl->AwaitCompletion();
    XSync(_impl->display, False);
}

}  // namespace engine::gl
