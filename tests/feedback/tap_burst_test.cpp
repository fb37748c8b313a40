// A tap on the 3D view answers with sparks where the finger lands; a tap on a button does not.
#include "feedback/tap_burst.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/particles.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace {

// The test taps the running game twice, once on the open 3D view and once on the buy button, and
// reads the particle count after one frame. For the first tap it also projects the burst's world
// position back to the screen, which must land within four pixels of the finger.
TEST(TapBurst, SparksAtTheFingerOnTheViewAndNotOnTheButtons) {
    engine::Screen::SetSize(720, 1280);
    GameWorld game;
    game.Start();
    game.RunFor(3);
    auto* burst = game.world.FindFirstObjectOfType<TapBurst>();
    ASSERT_TRUE(burst && burst->particles());

    const glm::vec2 onView(360, 700);
    engine::Input::Tap(onView);
    game.Step();
    EXPECT_GT(burst->particles()->particleCount(), 0);
    const glm::vec3 at = engine::Camera::main()->WorldToScreenPoint(burst->transform().position());
    EXPECT_LT(glm::distance(glm::vec2(at), onView), 4.0f) << "the sparks start under the finger";

    // The first sparks must be gone before the button is pressed, or the zero expected afterwards
    // could not show that the press added none.
    game.RunFor(1);
    EXPECT_EQ(burst->particles()->particleCount(), 0) << "they die out";
    engine::GameObject* add = game.world.Find("BuyButton");
    ASSERT_NE(add, nullptr);
    engine::Input::Tap(add->GetComponent<engine::RectTransform>()->screenRect().center());
    game.Step();
    EXPECT_EQ(burst->particles()->particleCount(), 0) << "a press on a button is not a tap on the view";
}

}  // namespace
