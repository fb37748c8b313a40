/*
 * Fills the mip levels of the bound texture from CPU pixels: level 0 first, then either the
 * carried chain, once its sizes are checked, or levels halved one after another.
 */
#include "platform/gl/mipmaps.h"

#include <GLES3/gl3.h>

#include <algorithm>

namespace engine::gl {

namespace {

// Whether `image` carries every smaller level, of the sizes halving gives.
bool CarriesLevels(const TextureImage& image) {
    int width = image.width, height = image.height;
    // Follows the expected sizes beside the list: 8x4 must carry 4x2, 2x1 and 1x1, and stopping at
    // 2x1 fails the last check.
    for (const TextureImage& level : image.smaller) {
        if (width == 1 && height == 1) return false;  // one too many
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        if (level.width != width || level.height != height ||
            level.rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
            return false;
    }
    return !image.smaller.empty() && width == 1 && height == 1;
}

void UploadLevel(int index, const TextureImage& level) {
    glTexImage2D(GL_TEXTURE_2D, index, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
}

}  // namespace

void UploadWithMipmaps(const TextureImage& image) {
    UploadLevel(0, image);
    if (CarriesLevels(image)) {
        for (size_t i = 0; i < image.smaller.size(); ++i)
            UploadLevel(static_cast<int>(i) + 1, image.smaller[i]);
        return;
    }
    TextureImage level;
    const TextureImage* previous = &image;
    for (int index = 1; previous->width > 1 || previous->height > 1; ++index) {
        // From the second pass on `previous` points at `level` itself, so the halved result must
        // be complete before it replaces its source.
        level = HalveTexture(*previous);
        UploadLevel(index, level);
        previous = &level;
    }
}

}  // namespace engine::gl
