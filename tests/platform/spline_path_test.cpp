// The closed spline path: wrapping, constant speed by arc length, closure, rotation and bad input.
#include "platform/spline_path.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// A rounded, unevenly spaced loop, about 60 units long, so the curve's own parameter speed varies a lot.
const std::vector<glm::vec3> kLoop = {{0, 0, 0},   {2, 0, 0},  {12, 0, 1},    {18, 1, 6},
                                      {17, 0, 14}, {6, 0, 16}, {0.5f, 0, 12}, {-1, 0, 5}};

// Compares by straight-line distance, so one tolerance covers all three axes together. A NaN in
// either vector fails too, because NaN is never less than the tolerance.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_LT(glm::length(a - b), tolerance)
        << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// Members initialise in declaration order, so the world exists before the rail object is created
// in the next initialiser. GoogleTest builds a new fixture for each test, so moving the rail in
// one test cannot affect another.
struct PathFixture : ::testing::Test {
    World world;
    SplinePath& path = GameObject::Create("rail").AddComponent<SplinePath>();
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a path without
    // its points.
    void SetUp() override { ASSERT_TRUE(path.SetControlPoints(kLoop)); }
};

}  // namespace

TEST_F(PathFixture, PassesThroughItsPointsAndCloses) {
    ASSERT_GT(path.length(), 50);
    ExpectNear(path.GetPointAtDistance(0), kLoop[0], 1e-5f);
    ExpectNear(path.GetPointAtDistance(path.lengthAsDouble()), path.GetPointAtDistance(0), 1e-5f);
    // Just short of the end runs back into the start without a jump.
    ExpectNear(path.GetPointAtDistance(path.lengthAsDouble() - 1e-4), kLoop[0], 1e-3f);
    // The two samples lie 2e-3 apart across the seam, so a corner where the loop closes would show
    // up as differing directions.
    ExpectNear(path.GetDirectionAtDistance(path.lengthAsDouble() - 1e-3), path.GetDirectionAtDistance(1e-3),
               1e-2f);
}

TEST_F(PathFixture, WrapsNegativeAndHugeDistances) {
    const double length = path.lengthAsDouble();
    // These distances already lie within one lap, so each is its own expected result once whole
    // laps are added or taken off.
    for (double d : {0.0, 3.25, 17.5, length - 0.01}) {
        SCOPED_TRACE(d);
        const glm::vec3 expected = path.GetPointAtDistance(d);
        ExpectNear(path.GetPointAtDistance(d - length), expected, 1e-4f);
        ExpectNear(path.GetPointAtDistance(d - 7 * length), expected, 1e-4f);
        // Days of travel at a brisk speed.
        ExpectNear(path.GetPointAtDistance(d + 1e6 * length), expected, 1e-3f);
        // The wrapped range is half-open: 0 is allowed, the length itself is not. A plain fmod
        // would fail the lower bound here, since it keeps the sign of a negative distance.
        EXPECT_GE(path.WrapDistance(d - 1e6 * length), 0);
        EXPECT_LT(path.WrapDistance(d - 1e6 * length), length);
    }
    // Doubles near 60 are about 7e-15 apart, so adding the length to -1e-18 gives exactly the
    // length, which is outside the range.
    EXPECT_EQ(path.WrapDistance(-1e-18), 0) << "rounds up to the length: wraps to the start";
    // Exactly the remainder, next to whole laps too, where taking laps off is most easily one off.
    for (double laps : {1.0, 2.0, 3.0, 1e3, 12345.0, 1e6, 1e9}) {
        const double whole = laps * length;
        // The product is rounded, so it may fall just below a true multiple of the length, where
        // the remainder is almost a full lap instead of 0. The neighbouring doubles on both sides
        // probe that jump.
        for (double d : {whole, std::nextafter(whole, 0.0), std::nextafter(whole, INFINITY), whole + 0.5,
                         whole - 0.5, whole + length / 3}) {
            SCOPED_TRACE(d);
            // Equality is exact because fmod has no rounding error, and every distance here is
            // positive, so its result needs no sign correction.
            EXPECT_EQ(path.WrapDistance(d), std::fmod(d, length));
        }
    }
    // A distance that is not finite has no remainder, so it is answered as distance 0.
    ExpectNear(path.GetPointAtDistance(std::nan("")), path.GetPointAtDistance(0), 1e-6f);
    ExpectNear(path.GetPointAtDistance(INFINITY), path.GetPointAtDistance(0), 1e-6f);
}

TEST_F(PathFixture, EqualDistanceStepsCoverEqualArcs) {
    // Chords of short equal steps are equal to within a tenth of a millimetre, curves included.
    const double step = 0.05;
    glm::vec3 previous = path.GetPointAtDistance(0);
    float shortest = 1e9f, longest = 0;
    for (double d = step; d < path.lengthAsDouble(); d += step) {
        const glm::vec3 p = path.GetPointAtDistance(d);
        shortest = std::min(shortest, glm::length(p - previous));
        longest = std::max(longest, glm::length(p - previous));
        previous = p;
    }
    // A chord is shorter than its arc by roughly step³/(24r²). For a bend of radius 1 that is
    // about 5e-6, so the 1e-4 margin leaves room for curvature but not for uneven speed.
    EXPECT_GT(shortest, step - 1e-4);
    EXPECT_LT(longest, step + 1e-4);
}

TEST_F(PathFixture, RotationFacesAlongTheCurveWithUpOnTop) {
    for (double d = 0; d < path.lengthAsDouble(); d += 1.37) {
        SCOPED_TRACE(d);
        // A central difference gives the direction independently of the path's own answer. At d =
        // 0 the rear sample is negative and relies on wrapping. Float coordinates near 18 are
        // about 2e-6 apart, which over a 2e-3 span is an error near 1e-3, hence the 2e-3 tolerance
        // below.
        const glm::vec3 ahead =
            glm::normalize(path.GetPointAtDistance(d + 1e-3) - path.GetPointAtDistance(d - 1e-3));
        ExpectNear(path.GetDirectionAtDistance(d), ahead, 2e-3f);
        const glm::quat r = path.GetRotationAtDistance(d);
        ExpectNear(r * glm::vec3(0, 0, 1), ahead, 2e-3f);
        // Up may tilt with the slope, but by no more than about 25 degrees.
        EXPECT_GT((r * glm::vec3(0, 1, 0)).y, 0.9f);
        EXPECT_NEAR((r * glm::vec3(1, 0, 0)).y, 0, 1e-4);  // level: no roll
    }
}

TEST_F(PathFixture, AnswersInWorldSpaceThroughItsObject) {
    // Taken before the object is moved, so these serve as the local values for the comparisons
    // below.
    const glm::vec3 local = path.GetPointAtDistance(9.5);
    const glm::vec3 localDir = path.GetDirectionAtDistance(9.5);
    path.transform().SetPosition({100, 0, -3});
    path.transform().SetEulerAngles({0, 90, 0});
    ExpectNear(path.GetPointAtDistance(9.5), path.transform().TransformPoint(local), 1e-4f);
    ExpectNear(path.GetDirectionAtDistance(9.5), path.transform().TransformDirection(localDir), 1e-5f);
    ExpectNear(path.GetLocalPointAtDistance(9.5), local, 1e-6f);
}

TEST_F(PathFixture, FollowerPoseMatchesTheSeparateQueriesExactly) {
    path.transform().SetPositionAndRotation({3, 1, -2}, glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
    const double length = path.lengthAsDouble();
    // Small steps, a lap's wrap, jumps both ways, a reversing path, and a cursor from another path.
    const std::vector<std::pair<double, EndOfPathInstruction>> route = {
        {0, EndOfPathInstruction::Loop},
        {0.013, EndOfPathInstruction::Loop},
        {0.2, EndOfPathInstruction::Loop},
        {length - 0.05, EndOfPathInstruction::Loop},
        {length + 0.07, EndOfPathInstruction::Loop},
        {25, EndOfPathInstruction::Loop},
        {3, EndOfPathInstruction::Loop},
        {-7.5, EndOfPathInstruction::Loop},
        {length * 1.5, EndOfPathInstruction::Reverse},
        {length * 1.6, EndOfPathInstruction::Reverse},
        {length + 5, EndOfPathInstruction::Stop},
        {1e9, EndOfPathInstruction::Loop}};
    // One cursor serves the whole route, starting at a value far beyond an eight-point path, so a
    // stale cursor must never change an answer.
    SplinePath::Cursor cursor{1u << 30};
    for (const auto& [d, end] : route) {
        const SplinePath::Pose pose = path.GetPoseAtDistance(d, end, cursor);
        EXPECT_EQ(pose.point, path.GetPointAtDistance(d, end)) << d;
        EXPECT_EQ(pose.rotation, path.GetRotationAtDistance(d, end)) << d;
    }
}

TEST(SplinePath, StraightLoopMeasuresExactly) {
    World world;
    auto& path = GameObject::Create("rail").AddComponent<SplinePath>();
    // Two points still close into a loop: 100 out and 100 back. Distance 137.5 is therefore 37.5
    // into the return leg, at x = 62.5, heading towards -x.
    ASSERT_TRUE(path.SetControlPoints({{0, 0, 0}, {100, 0, 0}}));
    EXPECT_NEAR(path.lengthAsDouble(), 200, 1e-9);
    ExpectNear(path.GetPointAtDistance(37.5), {37.5f, 0, 0}, 1e-4f);
    ExpectNear(path.GetPointAtDistance(137.5), {62.5f, 0, 0}, 1e-4f);
    ExpectNear(path.GetDirectionAtDistance(137.5), {-1, 0, 0}, 1e-5f);
}

TEST(SplinePath, EndInstructionsOtherThanLoop) {
    World world;
    auto& path = GameObject::Create("guide").AddComponent<SplinePath>();
    ASSERT_TRUE(path.SetControlPoints({{0, 0, 0}, {10, 0, 0}}));  // length 20
    // Stop clamps to the ends and can return the full length, which Loop never does.
    EXPECT_NEAR(path.WrapDistance(25, EndOfPathInstruction::Stop), 20, 1e-9);
    EXPECT_NEAR(path.WrapDistance(-5, EndOfPathInstruction::Stop), 0, 1e-9);
    // Reverse mirrors at the ends: 25 is 5 past the end, so it comes back to 15, and -5 reflects
    // to 5.
    EXPECT_NEAR(path.WrapDistance(25, EndOfPathInstruction::Reverse), 15, 1e-9);
    EXPECT_NEAR(path.WrapDistance(-5, EndOfPathInstruction::Reverse), 5, 1e-9);
}

TEST(SplinePath, BadOrTooFewPointsAreSafe) {
    World world;
    auto& path = GameObject::Create("rail").AddComponent<SplinePath>();
    EXPECT_FALSE(path.IsValid());
    ExpectNear(path.GetPointAtDistance(5), {0, 0, 0}, 1e-6f);
    EXPECT_EQ(path.WrapDistance(5), 0);

    ASSERT_TRUE(path.SetControlPoints(kLoop));
    const float length = path.length();
    // One NaN coordinate refuses the whole list, including its good points.
    EXPECT_FALSE(path.SetControlPoints({{0, 0, 0}, {NAN, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(path.length(), length) << "a refused update keeps the old path";

    // The call succeeds although no curve results, so callers need IsValid to tell the two apart.
    // The old loop is gone, and every distance now gives the single point.
    ASSERT_TRUE(path.SetControlPoints({{3, 4, 5}, {3, 4, 5}}));  // one distinct point
    EXPECT_FALSE(path.IsValid());
    ExpectNear(path.GetPointAtDistance(12), {3, 4, 5}, 1e-6f);
    // With no length there is no direction to face, yet the rotation must not pick up NaN from
    // normalising a zero vector.
    const glm::quat r = path.GetRotationAtDistance(12);
    EXPECT_TRUE(std::isfinite(r.w) && std::isfinite(r.x));
}
