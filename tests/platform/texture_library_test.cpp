/*
 * Exercises painting textures ahead on a worker and collecting them by name. A test registers a
 * painter, may ask for its image early, then takes the image with Paint and compares call counts
 * or pixels. The registry and the paint-ahead switch are shared by the tests, so names differ from
 * test to test and the switch is set before it matters.
 */
#include "platform/texture_library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using engine::TextureImage;
namespace Library = engine::TextureLibrary;

// A painter that counts its calls and paints a 1x1 image of `value`.
engine::TexturePainter Counting(std::atomic<int>& calls, std::uint8_t value, int sleepMs = 0) {
    // The counter is held by reference and raised on whichever thread paints, hence the atomic.
    return [&calls, value, sleepMs] {
        // The sleep keeps a paint under way while the test makes its next calls.
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMs));
        ++calls;
        TextureImage image;
        image.width = image.height = 1;
        image.rgba = {value, value, value, value};
        return image;
    };
}

TEST(TextureLibraryPaintAhead, PaintTakesTheImageMadeAheadOnceAndNeverPaintsItAgain) {
    std::atomic<int> calls = 0;
    Library::EnablePaintAhead(true);
    Library::Register("ahead-taken", Counting(calls, 7, 30));
    Library::PaintAhead("ahead-taken");
    Library::PaintAhead("ahead-taken");                   // already under way
    EXPECT_EQ(Library::Paint("ahead-taken").rgba[0], 7);  // waits for the worker
    EXPECT_EQ(calls, 1);
    Library::PaintAhead("ahead-taken");  // the renderer has its texture now
    EXPECT_EQ(Library::Paint("ahead-taken").rgba[0], 7);
    // The first Paint used up the early image, so the second has to run the painter itself.
    EXPECT_EQ(calls, 2);
}

TEST(TextureLibraryPaintAhead, AnImagePaintedAheadCarriesEachSmallerLevel) {
    Library::EnablePaintAhead(true);
    Library::Register("ahead-levels", [] {
        return engine::PaintTexture(4, [](glm::vec2 uv) { return glm::vec4(uv.x, uv.y, 0.5f, 1); });
    });
    Library::PaintAhead("ahead-levels");
    const TextureImage image = Library::Paint("ahead-levels");
    // Halving 4 pixels gives 2, then 1: two smaller levels.
    ASSERT_EQ(image.smaller.size(), 2u);
    EXPECT_EQ(image.smaller[0].width, 2);
    EXPECT_EQ(image.smaller[0].rgba, engine::HalveTexture(image).rgba);
    EXPECT_EQ(image.smaller[1].width, 1);
    EXPECT_EQ(image.smaller[1].rgba, engine::HalveTexture(image.smaller[0]).rgba);
}

TEST(TextureLibraryPaintAhead, ARegistrationDropsTheImageOfTheOldPainter) {
    std::atomic<int> oldCalls = 0, newCalls = 0;
    Library::EnablePaintAhead(true);
    Library::Register("ahead-replaced", Counting(oldCalls, 1, 20));
    Library::PaintAhead("ahead-replaced");
    Library::Register("ahead-replaced", Counting(newCalls, 2));
    EXPECT_EQ(Library::Paint("ahead-replaced").rgba[0], 2);
    // The old count is left unchecked, since that painter may or may not have started before it
    // was replaced.
    EXPECT_EQ(newCalls, 1);
}

TEST(TextureLibraryPaintAhead, DoesNothingUntilEnabledOrForUnknownNames) {
    std::atomic<int> calls = 0;
    Library::EnablePaintAhead(false);
    Library::Register("ahead-off", Counting(calls, 3));
    Library::PaintAhead("ahead-off");
    Library::PaintAhead("ahead-nobody-registered");
    // Gives a wrongly started worker time to show up in the count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(Library::Paint("ahead-nobody-registered").rgba.empty());
    Library::EnablePaintAhead(true);
}

}  // namespace
