#include "platform/gl/mipmaps.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine::gl {

TextureImage HalveTexture(const TextureImage& image) {
    TextureImage half;
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.repeat = image.repeat;
    half.rgba.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height) * 4);
    // An odd side drops its last row or column, as halving a power of two never does.
    const auto at = [&](int x, int y, int c) {
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return static_cast<unsigned>(image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c]);
    };
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
    return half;
}

void UploadWithMipmaps(const TextureImage& image) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.rgba.data());
    TextureImage level;
    const TextureImage* previous = &image;
    for (int index = 1; previous->width > 1 || previous->height > 1; ++index) {
        level = HalveTexture(*previous);
        glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.rgba.data());
        previous = &level;
    }
}

}  // namespace engine::gl
