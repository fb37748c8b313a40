// The passengers' cheer: taps that run the train near its top speed raise their arms.
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(PassengerCheer, ArmsGoUpWhileTheTrainRunsFastAndDownOnceItSlows) {
    engine::Screen::SetSize(720, 1280);
    engine::Input::Reset();
    GameWorld game;
    game.Start();
    game.Train({0, 1, 2});
    game.RunFor(1);
    auto arms = [&game] {
        float lowest = 360;
        int count = 0;
        for (auto* animator : game.world.FindObjectsOfType<engine::Animator>())
            if (engine::Transform* arm = animator->transform().Find("body/leftArm")) {
                lowest = std::min(lowest, arm->localEulerAngles().z);
                ++count;
            }
        EXPECT_GT(count, 0) << "no passenger found";
        return lowest;
    };
    EXPECT_LT(arms(), 30) << "resting passengers keep their arms down";

    for (int i = 0; i < 40; ++i) {
        engine::Input::Tap({360, 640});
        game.Step(5);
    }
    ASSERT_GE(game.carts().GetSpeed() * 1.4f, 9.0f) << "the taps did not speed the train up";
    EXPECT_GT(arms(), 100) << "every passenger raises the arms";

    game.RunFor(8);
    EXPECT_LT(arms(), 30);
}

}  // namespace
