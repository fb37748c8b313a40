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

}  // namespace
