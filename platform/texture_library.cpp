// The texture registry and the painter helper.
#include "platform/texture_library.h"

#include "platform/startup_trace.h"

#include <algorithm>
#include <cmath>
#include <future>
#include <map>
#include <mutex>
#include <set>

namespace engine {
namespace {

// `lock` guards the other fields. Painters run outside it, so a slow one holds up nobody who only
// asks for a name.
struct Registry {
    std::mutex lock;
    std::map<std::string, TexturePainter> painters;
    std::map<std::string, std::future<TextureImage>> ahead;
    std::set<std::string> taken;  // painted for a renderer, which keeps its texture from then on
    bool aheadEnabled = false;
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

TextureImage PaintTexture(int size, const std::function<glm::vec4(glm::vec2)>& shader, bool repeat) {
    TextureImage img;
    img.width = img.height = size;
    img.repeat = repeat;
    img.rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Samples at texel centres: with size 4 the first u is 0.125 and the last 0.875, so
            // the shader does not see exactly 0 or 1.
            const glm::vec2 uv((x + 0.5f) / size, (y + 0.5f) / size);
            const glm::vec4 c = glm::clamp(shader(uv), glm::vec4(0), glm::vec4(1));
            const size_t i = (static_cast<size_t>(y) * size + x) * 4;
            for (int k = 0; k < 4; ++k) img.rgba[i + k] = static_cast<std::uint8_t>(std::lround(c[k] * 255));
        }
    return img;
}

TextureImage HalveTexture(const TextureImage& image) {
    TextureImage half;
    half.width = std::max(1, image.width / 2);
    half.height = std::max(1, image.height / 2);
    half.repeat = image.repeat;
    half.rgba.resize(static_cast<size_t>(half.width) * static_cast<size_t>(half.height) * 4);
    // An odd side drops its last row or column, as halving a power of two never does.
    const auto at = [&](int x, int y, int c) {
        // Matters for a side of 1, where the neighbour at 2x + 1 does not exist: the single row or
        // column is then counted twice.
        x = std::min(x, image.width - 1);
        y = std::min(y, image.height - 1);
        return static_cast<unsigned>(image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c]);
    };
    for (int y = 0; y < half.height; ++y)
        for (int x = 0; x < half.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                                     at(2 * x + 1, 2 * y + 1, c);
                // Adding 2 before the division rounds to nearest: a sum of 6 gives 2, where plain
                // division would give 1.
                half.rgba[(static_cast<size_t>(y) * half.width + x) * 4 + c] =
                    static_cast<uint8_t>((sum + 2) / 4);
            }
    return half;
}

#ifndef __EMSCRIPTEN__  // the page paints nothing ahead
namespace {

// The levels a texture drawn smaller samples: made beside the painting, not on the thread that uploads.
TextureImage WithSmallerLevels(TextureImage image) {
    // An empty image, or one with fewer bytes than its size needs, passes through without levels,
    // since halving it would read past its pixels.
    const size_t bytes = static_cast<size_t>(std::max(image.width, 0)) * std::max(image.height, 0) * 4;
    if (bytes == 0 || image.rgba.size() < bytes) return image;
    // A 256x64 image gets 128x32, 64x16 and so on to 1x1. push_back may move the vector's
    // elements, so `last` is taken again from back() after each one.
    for (const TextureImage* last = &image; last->width > 1 || last->height > 1; last = &image.smaller.back())
        image.smaller.push_back(HalveTexture(*last));
    return image;
}

}  // namespace
#endif

namespace TextureLibrary {

void Register(const std::string& name, TexturePainter painter) {
    Registry& r = TheRegistry();
    std::future<TextureImage> stale;  // let go of outside the lock: dropping it waits for the worker
    // Locals are destroyed in reverse order, so this unlocks before `stale` waits for its worker.
    // Declared the other way round, the wait would block the other users of the registry.
    std::lock_guard guard(r.lock);
    if (auto it = r.ahead.find(name); it != r.ahead.end()) {
        stale = std::move(it->second);
        r.ahead.erase(it);
    }
    r.painters[name] = std::move(painter);
}

TextureImage Paint(const std::string& name) {
    TexturePainter painter;
    std::future<TextureImage> ahead;  // taken whole: the image is not copied
    {
        Registry& r = TheRegistry();
        std::lock_guard guard(r.lock);
        if (auto it = r.ahead.find(name); it != r.ahead.end()) {
            ahead = std::move(it->second);
            r.ahead.erase(it);
        }
        auto it = r.painters.find(name);
        if (!ahead.valid() && it != r.painters.end()) painter = it->second;
        // Stops a later PaintAhead from painting an image the renderer has already asked for.
        r.taken.insert(name);
    }
    // Waits outside the lock, and rethrows here whatever the painter threw on the worker. The
    // entry is gone from `ahead`, so another Paint of this name runs the painter again.
    if (ahead.valid()) return ahead.get();
    return painter ? painter() : TextureImage{};
}

void PaintAhead(const std::string& name) {
#ifndef __EMSCRIPTEN__  // the page has one thread
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.painters.find(name);
    if (!r.aheadEnabled || it == r.painters.end() || !it->second || r.ahead.count(name) ||
        r.taken.count(name))
        return;
    // The painter is copied into the task, so Register can replace the map's entry while the
    // worker still runs the old one.
    r.ahead[name] = std::async(std::launch::async, [painter = it->second] {
        YieldToTheFirstFrame();
        return WithSmallerLevels(painter());
    });
#else
    (void)name;
#endif
}

void EnablePaintAhead(bool enabled) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    // Turning it off only refuses new work; images already started can still be collected by
    // Paint.
    r.aheadEnabled = enabled;
}

bool Has(const std::string& name) {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    return r.painters.count(name) > 0;
}

std::vector<std::string> Names() {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    std::vector<std::string> out;
    for (const auto& entry : r.painters) out.push_back(entry.first);
    return out;
}

}  // namespace TextureLibrary
}  // namespace engine
