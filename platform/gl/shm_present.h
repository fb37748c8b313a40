// Shows rects of the current context's back buffer in an X window through a shared-memory image of our own:
// each rect is one request with no round trip, and the display server copies it while the next frame is
// drawn. The driver's own partial copy waits for the server on every rect.
#pragma once

#include "platform/gl/tile_damage.h"

#include <memory>
#include <vector>

namespace engine::gl {

// What one more rect costs this present, in pixels copied: a read call and a request, no round trip.
inline constexpr long long kShmCopyCostPixels = 8 * 1024;
// A frame may send at most 1/this of the window this way; a larger one (the first, a whole one) goes the
// driver's way, so the shared memory stays small.
inline constexpr int kShmShareOfWindow = 3;

class ShmPresent {
public:
    // A connection of its own to `displayName` (null: $DISPLAY), so no other reader takes its completion
    // events. Null when the server has no shared memory or the window's pixels are not 32-bit BGRX.
    static std::unique_ptr<ShmPresent> Open(const char* displayName, unsigned long window);
    ~ShmPresent();
    ShmPresent(const ShmPresent&) = delete;
    ShmPresent& operator=(const ShmPresent&) = delete;

    // Takes `rects` (pixels from the bottom left, clipped to the back buffer of `width` x `height`) to send
    // once the driver has drawn them, in SendPending: the caller may draw elsewhere meanwhile, but not into
    // the back buffer. False when they are too many pixels or the memory cannot be shared: the caller
    // presents them another way, after any sent here. `deferred` false sends them at once.
    bool Put(const std::vector<PixelRect>& rects, int width, int height, bool deferred = true);
    // Reads and sends what Put took, first waiting for the driver to draw it and for the server to finish
    // with the last frame's, whose memory this one reuses.
    void SendPending();
    // Sends what is pending and waits until the server has shown everything sent.
    void Finish();

private:
    struct Impl;
    explicit ShmPresent(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine::gl
