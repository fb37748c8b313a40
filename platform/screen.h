// The screen (window or virtual frame) size in pixels, set by the front end.
#pragma once

namespace engine {

struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);  // the front end calls this on start and on resize
};

}  // namespace engine
