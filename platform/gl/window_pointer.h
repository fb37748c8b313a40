// Window cursor positions to the engine's screen pixels: framebuffer scale applied, origin moved to the
// bottom left.
#pragma once

#include <glm/glm.hpp>

namespace engine::gl {

// `cursor` is in window coordinates (origin top left, as windowing systems report it); the result is in
// framebuffer pixels, which differ from window units on high-density displays. A zero size (minimised
// window) leaves the scale at 1 rather than dividing by zero.
inline glm::vec2 WindowToScreen(glm::dvec2 cursor, glm::ivec2 windowSize, glm::ivec2 framebufferSize) {
    const double sx = windowSize.x > 0 ? static_cast<double>(framebufferSize.x) / windowSize.x : 1.0,
                 sy = windowSize.y > 0 ? static_cast<double>(framebufferSize.y) / windowSize.y : 1.0;
    return {static_cast<float>(cursor.x * sx), static_cast<float>((windowSize.y - cursor.y) * sy)};
}

}  // namespace engine::gl
