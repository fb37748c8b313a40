// The screen-space UI pass: canvases' images and texts drawn over the 3D view.
#pragma once

#include "platform/gl/gl_renderer.h"

#include <filesystem>
#include <memory>

namespace engine::gl {

// The overlay that draws every canvas of the world; null when its shaders cannot be loaded (reported once).
std::unique_ptr<Renderer::Overlay> MakeUIPass(Renderer& renderer, const std::filesystem::path& shaderFolder);

}  // namespace engine::gl
