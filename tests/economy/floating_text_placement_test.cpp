// Where the "$" earning texts appear on screen: over the cart that earned, rising a little and fading.
#include "economy/floating_text.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <limits>
#include <set>

namespace {

using Orvix::UI::Currency::FloatingText;

glm::vec2 ScreenPoint(const glm::vec3& world) {
    return glm::vec2(engine::Camera::main()->WorldToScreenPoint(world));
}

TEST(FloatingTextPlacement, RisesAndFadesJustAboveTheEarningCart) {
    engine::Screen::SetSize(720, 1280);
    GameWorld game;
    game.Start();
    game.Train({0, 1, 2, 0});
    game.RunFor(3);  // the opening camera glide has settled
    ASSERT_NE(engine::Camera::main(), nullptr);
    const float height = static_cast<float>(engine::Screen::height());

    // Every copy not in flight now; the first one seen active later has just been spawned by an earning.
    std::set<const FloatingText*> busy;
    for (auto* text : game.world.FindObjectsOfType<FloatingText>()) busy.insert(text);
    FloatingText* fresh = nullptr;
    for (int frame = 0; frame < 60 * 20 && !fresh; ++frame) {
        game.Step();
        for (auto* text : game.world.FindObjectsOfType<FloatingText>())
            if (!busy.contains(text)) fresh = text;
    }
    ASSERT_NE(fresh, nullptr) << "no cart earned within 20 s";

    const glm::vec2 start = ScreenPoint(fresh->transform().position());
    float nearest = std::numeric_limits<float>::max();
    for (const auto& cart : game.carts().carts)
        if (cart)
            nearest = std::min(nearest, glm::distance(start, ScreenPoint(cart->transform().position())));
    EXPECT_LT(nearest, 0.08f * height) << "the text starts away from every cart";

    game.RunFor(0.8f);
    ASSERT_TRUE(fresh->gameObject().activeSelf());
    const glm::vec2 late = ScreenPoint(fresh->transform().position());
    EXPECT_GT(late.y, start.y) << "the text rises";
    EXPECT_LT(late.y - start.y, 0.08f * height) << "the text flies off instead of rising over the cart";
    ASSERT_NE(fresh->money.get(), nullptr);
    EXPECT_LT(fresh->money->color.w, 0.6f) << "the text fades as it rises";
}

TEST(FloatingTextPlacement, TextsInFlightNeverShareALine) {
    // A long train passes the gates in quick succession: amounts started close together must not run into
    // one another ("$410" beside "$410" reads "$4100").
    engine::Screen::SetSize(720, 1280);
    GameWorld game;
    game.Start();
    game.Train({3, 3, 2, 2, 1, 1, 0, 0, 0, 0});
    game.RunFor(3);
    int pairsSeen = 0;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        game.Step();
        std::vector<const FloatingText*> flying;
        for (auto* text : game.world.FindObjectsOfType<FloatingText>())
            if (text->gameObject().activeInHierarchy() && text->money) flying.push_back(text);
        for (std::size_t i = 0; i < flying.size(); ++i)
            for (std::size_t j = i + 1; j < flying.size(); ++j) {
                const glm::vec3 a = flying[i]->transform().position();
                const glm::vec3 b = flying[j]->transform().position();
                const float line = flying[i]->money->worldHeight() * flying[i]->transform().lossyScale().y;
                const glm::vec2 pa = ScreenPoint(a), pb = ScreenPoint(b);
                const float linePixels = std::abs(ScreenPoint(a + glm::vec3(0, line, 0)).y - pa.y);
                // Side by side with a gap of a glyph or more is fine; so is one a full line above the other.
                const float widths =
                    0.3f * linePixels *
                    static_cast<float>(flying[i]->money->text.size() + flying[j]->money->text.size());
                if (std::abs(pa.x - pb.x) >= widths) continue;
                ++pairsSeen;
                EXPECT_GE(std::abs(pa.y - pb.y), 0.9f * linePixels)
                    << flying[i]->money->text << " and " << flying[j]->money->text << " overlap at frame "
                    << frame;
            }
        if (HasFailure()) return;
    }
    EXPECT_GT(pairsSeen, 0) << "no two texts were ever close: the train did not test the stacking";
}

}  // namespace
