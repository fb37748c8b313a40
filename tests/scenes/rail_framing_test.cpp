// Every rail's loop stays between the top bar and the upgrade panel on phone and tablet screens.
#include "scenes/rail_framing.h"

#include "core/pref_keys.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/spline_path.h"
#include "platform/ui.h"
#include "support/game_world.h"
#include "train/rail.h"
#include "train/rail_manager.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace {

// Gives the top or bottom edge of a named UI rect in screen pixels, with y growing upward. If the
// object or its rect is absent the answer is the matching screen edge: 0 for the panel's top, the
// screen height for the bar's bottom. The band then simply grows to the full screen on that side.
float ScreenTopOf(GameWorld& game, const char* name, bool top) {
    engine::GameObject* object = game.world.Find(name);
    auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return top ? 0.0f : static_cast<float>(engine::Screen::height());
    return top ? rect->screenRect().max().y : rect->screenRect().min().y;
}

TEST(RailFraming, EveryLoopFitsBetweenTheTopBarAndThePanel) {
    struct Size {
        int w, h;
    } sizes[] = {{720, 1280}, {1080, 2340}, {1536, 2048}};
    const int rails = static_cast<int>(GameWorld::ShippedData().rails.size());
    for (const Size& size : sizes)
        for (int index = 0; index < rails; ++index) {
            SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h) + " rail " +
                         std::to_string(index));
            // The size is set before the world is built, so the framing is worked out for this
            // screen from the start.
            engine::Screen::SetSize(size.w, size.h);
            GameWorld game;
            // The rail index must be stored before Start for the game to open on that rail.
            PrefKey::RailIndex.Set(index);
            game.Start();
            game.RunFor(3);  // the opening glide has settled
            engine::Camera* camera = engine::Camera::main();
            Rail* rail = RailManager::Instance()->GetCurrentRail();
            ASSERT_TRUE(camera && rail && rail->GetPath());
            const float panelTop = ScreenTopOf(game, "UpgradePanel", true);
            const float barBottom = ScreenTopOf(game, "TopBar", false);
            ASSERT_LT(panelTop, barBottom);
            engine::SplinePath* path = rail->GetPath();
            // Start values lie far outside any screen, so the first sample replaces all four.
            float lowest = 1e9f, highest = -1e9f, left = 1e9f, right = -1e9f;
            for (int i = 0; i < 200; ++i) {
                // The samples run from 0 to 199/200 of the length. The full length is left out
                // because on a closed loop it is the starting point again.
                const glm::vec3 p = path->GetPointAtDistance(path->lengthAsDouble() * i / 200);
                // Each point is tested on the track and one unit above it, so what rides on the
                // rail has to fit the band too, not just the rail itself.
                for (float lift : {0.0f, 1.0f}) {
                    const glm::vec3 s = camera->WorldToScreenPoint(p + glm::vec3(0, lift, 0));
                    lowest = std::min(lowest, s.y);
                    highest = std::max(highest, s.y);
                    left = std::min(left, s.x);
                    right = std::max(right, s.x);
                }
            }
            EXPECT_GT(lowest, panelTop) << "the panel covers the track";
            EXPECT_LT(highest, barBottom) << "the top bar covers the track";
            EXPECT_GT(left, 0);
            EXPECT_LT(right, static_cast<float>(size.w));
            // Filling the free band, not a speck in the middle of it.
            EXPECT_GT(std::max((highest - lowest) / (barBottom - panelTop), (right - left) / size.w), 0.8f);
            // And using the band's width as well: a long loop seen end-on on a tablet leaves grass either
            // side.
            EXPECT_GT((highest - lowest) * (right - left) / ((barBottom - panelTop) * size.w), 0.35f);
        }
}

}  // namespace
