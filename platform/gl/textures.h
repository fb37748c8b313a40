// Procedural textures made in code (there are no image files): stripes, doors, lights, soft shapes, icons.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // bottom row first, as GL uploads it
};

// The texture for a name; unknown names give an empty image (the caller falls back to white).
PixelImage MakeProceduralTexture(const std::string& name);
// Names the generator knows, for tools and tests.
const std::vector<std::string>& ProceduralTextureNames();

}  // namespace engine::gl
