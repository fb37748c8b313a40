// The helper tables: parsing, splitting, position lists, weighted picks, angles, names and the marble bag.
#include "core/enumerable_extensions.h"
#include "core/marble_bag.h"
#include "core/random_extensions.h"
#include "core/useful_functions.h"
#include "core/vector_extensions.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orvix::Utilities;

namespace {

// Pins down small helper functions one by one, above all at their edges: text that does not parse,
// empty lists, zero weights and indexes past the end. Functions with a fixed result are compared
// with exact values or small tolerances. Those that use chance are checked only for what must hold
// on every draw, such as the set of elements left after a shuffle. The tests share no state and
// can run in any order.
TEST(HelperTables, LenientParsingAndSplitting) {
    using namespace EnumerableExtensions;
    EXPECT_EQ(Parse_Int("x"), -1);
    EXPECT_EQ(Parse_Int("42"), 42);
    // A number followed by other text is refused as a whole and gives the fallback, not the
    // leading 4.
    EXPECT_EQ(Parse_Int("4x", 7), 7);
    EXPECT_EQ(Parse_Float("2.5", 0), 2.5f);
    EXPECT_EQ(Parse_Float("2,5", 0), 0.0f);
    // Four colons are two separators in a row, and the empty piece between them is kept.
    EXPECT_EQ(SplitString("a::b::::c", "::"), (std::vector<std::string>{"a", "b", "", "c"}));
}

TEST(HelperTables, RandomItemOfAnEmptyListSaysSo) {
    std::vector<int> none;
    try {
        EnumerableExtensions::RandomItem(none);
        // Reached only if nothing was thrown. The exception is caught by hand so that its message
        // can be checked too.
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Cannot select a random item from an empty list");
    }
}

TEST(HelperTables, ShuffleKeepsTheElementsAndTheBagEmptiesWithoutRepeats) {
    std::vector<int> items{1, 2, 3, 4, 5, 6};
    EnumerableExtensions::Shuffle(items);
    std::vector<int> sorted = items;
    // The order after a shuffle is random, so only a sorted copy can be compared.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    std::vector<int> marbles{1, 2, 3};
    MarbleBag<int> bag(marbles);
    std::vector<int> picked{bag.PickRandom(), bag.PickRandom(), bag.PickRandom()};
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, (std::vector<int>{1, 2, 3}));
    // The bag draws from the caller's own list, which is empty after three picks; one more pick
    // gives the default value, 0 for int.
    EXPECT_TRUE(marbles.empty());
    EXPECT_EQ(bag.PickRandom(), 0);
}

TEST(HelperTables, PositionListsAroundAndAlongAnAxis) {
    using namespace UsefulFunctions;
    const auto ring = GetPositionListAround(glm::vec3(0), 1, 7);
    ASSERT_EQ(ring.size(), 7u);
    EXPECT_NEAR(ring[0].y, 1, 1e-5);
    const float step = std::acos(glm::dot(ring[0], ring[1])) * 57.29578f;
    EXPECT_NEAR(step, 51, 1e-3);
    // The step is a whole number of degrees: 360 / 7 is cut to 51, six steps make 306, and the
    // last gap takes the remaining 54.
    const float gap = std::acos(glm::dot(ring[6], ring[0])) * 57.29578f;
    EXPECT_NEAR(gap, 54, 1e-3);

    const glm::vec3 a(0), b(4, 0, 0);
    // With the start included, four points leave three gaps of 4 / 3. Without it there are four
    // gaps of 1, giving 1, 2, 3 and 4.
    const auto with = GetPositionListAlongAxis(a, b, 4, true);
    ASSERT_EQ(with.size(), 4u);
    EXPECT_EQ(with.front(), a);
    EXPECT_NEAR(with[1].x, 4.0f / 3, 1e-5);
    EXPECT_NEAR(with.back().x, 4, 1e-5);
    const auto without = GetPositionListAlongAxis(a, b, 4, false);
    ASSERT_EQ(without.size(), 4u);
    EXPECT_NEAR(without.front().x, 1, 1e-5);
    EXPECT_NEAR(without.back().x, 4, 1e-5);
}

TEST(HelperTables, WeightedPickNeverTakesZeroWeights) {
    const std::vector<char> items{'a', 'b', 'c'};
    // Repeated because the pick is random; with no weight on the others, each draw must give 'c'.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomExtensions::GetWeightedRandomItem(items, {0, 0, 5}), 'c');
    EXPECT_EQ(RandomExtensions::GetWeightedRandomItem(items, {0, 0, 0}), 'a');
}

TEST(HelperTables, AnglesMonthsColoursAndPercentages) {
    using namespace VectorExtensions;
    struct Case {
        glm::vec3 dir;
        float angle;
        int angle180;
    };
    // Downwards is 270 in the full-circle form and -90 in the signed one, while 180 keeps its
    // sign. The length of 2 in the last case must not matter.
    for (const Case& c : {Case{{1, 0, 0}, 0, 0}, Case{{0, 1, 0}, 90, 90}, Case{{-1, 0, 0}, 180, 180},
                          Case{{0, -2, 0}, 270, -90}}) {
        EXPECT_NEAR(GetAngleFromVectorFloat(c.dir), c.angle, 1e-4);
        EXPECT_EQ(GetAngleFromVector180(c.dir), c.angle180);
    }
    const glm::vec3 turned = ApplyRotationToVector(glm::vec3(1, 0, 0), 90.0f);
    EXPECT_NEAR(turned.y, 1, 1e-5);
    EXPECT_EQ(ManhattanDistance({1, 2, 3}, {0, 0, 0}), 6);
    using namespace UsefulFunctions;
    EXPECT_EQ(GetMonthName(11), "December");
    // Months count from 0, so 12 is one past December and gives January.
    EXPECT_EQ(GetMonthName(12), "January");
    EXPECT_EQ(GetMonthNameShort(1), "Feb");
    EXPECT_EQ(GetPercentString(0.256f), "26%");
    EXPECT_EQ(GetPercentString(0.256f, false), "26");
    // Below one half red stays full and green is twice the value, 0.5 here; above it green is full
    // and red falls, to 2 * (1 - 0.75) = 0.5.
    EXPECT_EQ(GetRedGreenColor(0.25f), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(GetRedGreenColor(0.75f), engine::Color(0.5f, 1, 0, 1));
    EXPECT_TRUE(Is01(0.5f));
    EXPECT_FALSE(Is01(1));
}

TEST(HelperTables, NameTablesHaveTheirSizesAndEnds) {
    using namespace RandomExtensions;
    EXPECT_EQ(MaleFirstNames().size(), 77u);
    EXPECT_EQ(FemaleFirstNames().size(), 140u);
    // Asserted, not just expected, because the first and last entries are read next and an empty
    // list has neither.
    ASSERT_EQ(PlaceNames().size(), 126u);
    EXPECT_EQ(PlaceNames().front(), "Alabama");
    EXPECT_EQ(PlaceNames().back(), "New Clayton");
    const std::string name = GetRandomName(true, false, true);
    // The name must end in a space, one character and a dot. At least four characters leave room
    // for something before them and keep the index below in range.
    ASSERT_GE(name.size(), 4u);
    EXPECT_EQ(name[name.size() - 3], ' ');
    EXPECT_EQ(name.back(), '.');
}

}  // namespace
