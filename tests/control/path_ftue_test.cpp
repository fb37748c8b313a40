// Hand guide: leg timing at the point's speed, pressing once across pressed points, the jump back, real time.
#include "control/path_ftue.h"
#include "control/ftue_ui.h"
#include "platform/screen.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

using engine::GameObject;
using engine::RectTransform;

namespace {

// Drives a PathFtue hand through whole frames of a private world and reads back only where the
// hand is and how far it is turned. Build makes one marker per stop, fills the path while the
// guide is still off, then switches the guide on and spends the first frame. Run advances further
// frames, so the times in the path tests count from that switch. The FtueUI test at the end uses
// none of this and builds its own three guide objects.
struct PathFtueTest : ::testing::Test {
    engine::World world;
    engine::Canvas* canvas = nullptr;
    GameObject* guide = nullptr;
    PathFtue* path = nullptr;

    void SetUp() override {
        engine::Screen::SetSize(1080, 1920);
        canvas = &GameObject::Create("Canvas").AddComponent<engine::Canvas>();
        guide = &GameObject::Create("Guide", &canvas->transform());
        guide->AddComponent<RectTransform>();
        guide->SetActive(false);
    }
    // The time scale is global, so the 0 set by the stopped-game test would otherwise carry over
    // into the next test.
    void TearDown() override { engine::Time::SetTimeScale(1); }

    // Markers are children of the guide, like the hand itself, so a stop's coordinates compare
    // directly with what HandAt returns.
    RectTransform& Marker(glm::vec2 at) {
        auto& rect = GameObject::Create("Marker", &guide->transform()).AddComponent<RectTransform>();
        rect.SetAnchoredPosition(at);
        return rect;
    }
    // The hand follows `stops` (position, pressed) and starts running when the guide is switched on.
    void Build(const std::vector<std::pair<glm::vec2, bool>>& stops, bool looped) {
        auto& hand = GameObject::Create("Hand", &guide->transform()).AddComponent<RectTransform>();
        path = &hand.gameObject().AddComponent<PathFtue>();
        path->isLooped = looped;
        for (const auto& [at, press] : stops) {
            PathFtue::PathPoint point;
            point.target = &Marker(at).transform();
            point.shouldFingerPress = press;
            path->points.push_back(point);
        }
        guide->SetActive(true);
        world.Step(kFrame);
    }
    glm::vec2 HandAt() { return path->handT->anchoredPosition(); }
    // A press shows as a turn of the hand: more than 5 degrees away from no rotation counts as
    // down.
    bool Pressed() {
        const glm::quat r = path->handT->transform().localRotation();
        return glm::angle(r) > glm::radians(5.0f);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so 0.3 s is 18 frames even if the
    // division lands just under 18.
    void Run(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
    static constexpr float kFrame = 1.0f / 60.0f;
};

}  // namespace

TEST_F(PathFtueTest, EachLegTakesItsDistanceOverTheSpeedAndPressesOnceAcrossPressedPoints) {
    Build({{{0, 0}, true}, {{300, 0}, true}, {{300, 300}, false}}, true);
    EXPECT_EQ(HandAt(), glm::vec2(0, 0)) << "placed at the first point";
    Run(0.3f);  // the press at the first point, then the leg to the second from about 0.33 s
    EXPECT_TRUE(Pressed());
    // These 54 frames make 73 with the earlier ones, about 1.22 s, so the leg begun near 0.33 s
    // has run for some 0.88 s of its one second.
    Run(0.9f);
    EXPECT_GT(HandAt().x, 250);
    EXPECT_LT(HandAt().x, 299.5f) << "300 units at 300 per second take a second";
    Run(0.2f);
    EXPECT_NEAR(HandAt().x, 300, 0.5f);
    EXPECT_TRUE(Pressed()) << "a second pressed point keeps the finger down, without lifting in between";
    Run(1.0f);
    EXPECT_NEAR(HandAt().y, 300, 0.5f);
    Run(0.2f);
    EXPECT_FALSE(Pressed()) << "released at the resting point";
}

TEST_F(PathFtueTest, UnloopedPathJumpsBackToTheFirstPoint) {
    Build({{{0, 0}, false}, {{300, 0}, false}}, false);
    float previous = HandAt().x, largestDrop = 0, largestRise = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Run(kFrame);
        // Measured per frame to tell a jump from a walk: a 300-unit leg at 300 per second averages
        // 5 units a frame, far from a drop of 290.
        largestDrop = std::max(largestDrop, previous - HandAt().x);
        largestRise = std::max(largestRise, HandAt().x - previous);
        previous = HandAt().x;
    }
    EXPECT_GT(largestDrop, 290) << "from the last point to the first in one frame";
    EXPECT_LT(largestRise, 15) << "the legs out still move at the point's speed";
}

TEST_F(PathFtueTest, HandKeepsMovingWhileTheGameIsStopped) {
    engine::Time::SetTimeScale(0);
    Build({{{0, 0}, false}, {{300, 0}, false}}, true);
    Run(0.5f);
    EXPECT_GT(HandAt().x, 100);
    Run(0.45f);
    EXPECT_NEAR(HandAt().x, 300, 2);
}

TEST_F(PathFtueTest, SwitchingOffStopsTheHandAndPutsItBackUnpressed) {
    Build({{{0, 0}, true}, {{300, 0}, true}}, true);
    Run(0.8f);
    // No frame runs after this, so the reset and the end of the tween must happen inside the
    // switch-off itself, while the hand is still on its way.
    guide->SetActive(false);
    EXPECT_EQ(HandAt(), glm::vec2(0, 0));
    EXPECT_FALSE(Pressed());
    EXPECT_FALSE(engine::tween::IsTweening(PathFtue::kTweenId));
}

TEST(FtueUITest, SwitchesItsNamedGuides) {
    engine::World world;
    auto& root = GameObject::Create("FtueUI");
    for (const char* name : {"JoystickFtue", "PathDragDropFtue", "DragFtue"})
        GameObject::Create(name, &root.transform()).SetActive(false);
    // The children exist before the component is added and the test assigns none of its
    // references, so FtueUI has to find the guides itself.
    auto& ftue = root.AddComponent<FtueUI>();
    ftue.DragFtue(true);
    EXPECT_TRUE(ftue.dragFtue->activeSelf());
    EXPECT_FALSE(ftue.joystickFtue->activeSelf());
    ftue.DragDropFtue(true);
    ftue.JoystickFtue(true);
    ftue.DragFtue(false);
    EXPECT_TRUE(ftue.pathDragDropFtue->activeSelf());
    EXPECT_TRUE(ftue.joystickFtue->activeSelf());
    EXPECT_FALSE(ftue.dragFtue->activeSelf());
}
