// Mipmaps made on the CPU. A software driver makes glGenerateMipmap's levels with a draw, and its first
// use compiles that draw's shaders: over a tenth of a second before the first frame.
#pragma once

#include "platform/texture_library.h"

namespace engine::gl {

using engine::HalveTexture;

// Uploads `image` and all its smaller levels down to 1x1 into the bound GL_TEXTURE_2D: those it carries
// when it carries them all, otherwise halved here.
void UploadWithMipmaps(const TextureImage& image);

}  // namespace engine::gl
