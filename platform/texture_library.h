// Textures by name: whoever owns the content registers a painter; the renderer paints each name once.
#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

struct TextureImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first, as GL uploads it
    bool repeat = false;             // tiles when sampled outside 0..1; otherwise clamps to the edge
    // Its smaller levels down to 1x1, each HalveTexture of the one before, where they were made ahead with
    // it; empty otherwise.
    std::vector<TextureImage> smaller;
};

// The next smaller level: each side halved (at least 1), each texel the mean of the 2x2 it covers.
TextureImage HalveTexture(const TextureImage& image);

using TexturePainter = std::function<TextureImage()>;

// `shader` maps a texel centre's uv (0..1, v up) to a colour; the result is clamped to 0..1.
TextureImage PaintTexture(int size, const std::function<glm::vec4(glm::vec2)>& shader, bool repeat = false);

namespace TextureLibrary {
// A later registration of the same name replaces the earlier one.
void Register(const std::string& name, TexturePainter painter);
// The image for a name; an empty image for names nobody registered. Takes the image PaintAhead made,
// waiting for it if it is not done yet.
TextureImage Paint(const std::string& name);
// Starts painting a registered name on a worker thread, so that a large image is ready by the time the
// first frame that shows it asks, with its smaller levels (see TextureImage::smaller). A later Register of
// the name drops the image. Does nothing unless enabled, for a name already painted, or without threads.
void PaintAhead(const std::string& name);
// A process that draws turns painting ahead on; headless runs would paint for nobody.
void EnablePaintAhead(bool enabled);
bool Has(const std::string& name);
std::vector<std::string> Names();
}  // namespace TextureLibrary

}  // namespace engine
