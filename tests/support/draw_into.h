// One frame of a world rendered into an offscreen target and read back, for the GL tests that compare
// frames drawn two ways.
#pragma once

#include "platform/gl/gl_renderer.h"
#include "platform/gl/screenshot.h"
#include "platform/world.h"
#include "support/offscreen_target.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <vector>

namespace testing_support {

inline std::vector<std::uint8_t> DrawInto(const OffscreenTarget& target, engine::gl::Renderer& renderer,
                                          engine::World& world, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    renderer.Render(world, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);  // the renderer may leave its offscreen frame bound
    return engine::gl::ReadPixels(width, height);
}

}  // namespace testing_support
