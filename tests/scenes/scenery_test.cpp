// Scenery placement: clear of the track and its gates, and a different place on every rail.
#include "scenes/scenery.h"

#include "scenes/game_data.h"

#include "support/game_world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

// A flat ring of 64 points round the origin. The last one stands at 63/64 of a turn, about 354
// degrees, so the first point is not repeated at the end.
std::vector<glm::vec3> Circle(float radius) {
    std::vector<glm::vec3> curve;
    for (int i = 0; i < 64; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 64;
        curve.emplace_back(radius * std::cos(a), 0, radius * std::sin(a));
    }
    return curve;
}

TEST(Scenery, PropsStandClearOfTheTrackAndGatesAndDifferPerRail) {
    const auto curve = Circle(5);
    // Both gates lie on the circle itself, at opposite ends of the x axis.
    const std::vector<glm::vec3> gates = {{5, 0, 0}, {-5, 0, 0}};
    const GameData data = LoadGameData(LOOPLINE_TEST_ASSETS);
    // Equal layouts collapse into one entry, so the set reaches the number of rails only if no two
    // rails match.
    std::set<std::vector<std::pair<int, int>>> layouts;
    for (int rail = 0; rail < static_cast<int>(data.rails.size()); ++rail) {
        SCOPED_TRACE("rail " + std::to_string(rail));
        const SceneryTheme& theme = data.rails[static_cast<std::size_t>(rail)].scenery;
        const auto props = PlaceScenery(curve, rail, theme, gates, 2.2f);
        ASSERT_GT(props.size(), 10u);
        // The checks below take the front prop's position as the station's, hence an assert and
        // not an expect.
        ASSERT_EQ(props.front().kind, SceneryProp::Kind::Station);
        std::vector<std::pair<int, int>> layout;
        for (const SceneryProp& p : props) {
            const float fromCentre = std::hypot(p.position.x, p.position.z);
            // A station's platform reaches towards the track; everything else keeps the full clearance.
            const float clearance = p.kind == SceneryProp::Kind::Station ? 1.8f : 2.2f;
            // The track is a circle of radius 5, so this difference is the distance to it from
            // either side: a prop 2 from the centre is 3 away.
            EXPECT_GT(std::abs(fromCentre - 5), clearance) << "a prop on the track";
            if (p.kind != SceneryProp::Kind::Station) {
                for (const glm::vec3& g : gates)
                    EXPECT_GT(std::hypot(p.position.x - g.x, p.position.z - g.z), 2.2f) << "a prop in a gate";
                const glm::vec3 station = props.front().position;
                EXPECT_GT(std::hypot(p.position.x - station.x, p.position.z - station.z), 2.3f)
                    << "a prop inside the station";
            }
            // Positions are kept in tenths of a unit, so x = 3.14 becomes 31 and tiny float
            // differences do not count as a new layout.
            layout.emplace_back(static_cast<int>(p.kind), static_cast<int>(std::round(p.position.x * 10)));
        }
        layouts.insert(layout);
        EXPECT_EQ(PlaceScenery(curve, rail, theme, gates, 2.2f).size(), props.size())
            << "the same rail, the same scene";
    }
    EXPECT_EQ(layouts.size(), data.rails.size()) << "two rails share one scene";
}

}  // namespace
