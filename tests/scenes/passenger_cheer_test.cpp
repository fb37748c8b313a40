// The passengers' cheer: taps that run the train near its top speed raise their arms, drawn apart from
// the figures only while they move.
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/screen.h"
#include "scenes/crew.h"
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
    // Resting arms are drawn inside the crew's figure mesh; moving ones by their own parts.
    auto armsDrawn = [&game] {
        int drawn = 0;
        for (auto* crew : game.world.FindObjectsOfType<Crew>()) {
            for (auto* arm : {crew->leftArm.get(), crew->rightArm.get()}) drawn += arm && arm->enabled();
            EXPECT_EQ(crew->figure->sharedMesh, crew->folded() ? crew->withArms[crew->detail->level()]
                                                               : crew->bare[crew->detail->level()]);
        }
        return drawn;
    };
    EXPECT_LT(arms(), 30) << "resting passengers keep their arms down";
    EXPECT_EQ(armsDrawn(), 0);

    for (int i = 0; i < 40; ++i) {
        engine::Input::Tap({360, 640});
        game.Step(5);
    }
    ASSERT_GE(game.carts().GetSpeed() * 1.4f, 9.0f) << "the taps did not speed the train up";
    EXPECT_GT(arms(), 100) << "every passenger raises the arms";
    EXPECT_EQ(armsDrawn(), 2 * static_cast<int>(game.world.FindObjectsOfType<Crew>().size()));

    game.RunFor(8);
    EXPECT_LT(arms(), 30);
    EXPECT_EQ(armsDrawn(), 0) << "arms back at rest fold into the figures again";
}

}  // namespace
