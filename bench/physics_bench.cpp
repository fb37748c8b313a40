// Cost of a trigger step with a moving train among static flags, and of sampling the spline path.
#include "platform/physics.h"
#include "platform/spline_path.h"
#include "platform/world.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace engine;

namespace {

// Goes round an ellipse, `radius` on x and 0.7 of it on z, with three waves in height. The angle
// stops one step short of a full turn, so the first point isn't repeated: of 12 points the last is
// at 330 degrees.
std::vector<glm::vec3> Loop(int points, float radius) {
    std::vector<glm::vec3> out;
    for (int i = 0; i < points; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(points);
        out.push_back({radius * std::cos(a), 0.3f * std::sin(3 * a), radius * 0.7f * std::sin(a)});
    }
    return out;
}

}  // namespace

// 100 moving volumes, spaced like carts, follow a loop among 50 thin static flags.
static void BM_TriggerStep100Moving50Static(benchmark::State& state) {
    World world;
    auto& path = GameObject::Create("rail").AddComponent<SplinePath>();
    path.SetControlPoints(Loop(12, 30));
    const double length = path.lengthAsDouble();
    for (int i = 0; i < 50; ++i) {
        const double d = length * i / 50.0;
        GameObject& flag = GameObject::Create("flag");
        flag.tag = "Flag";
        flag.transform().SetPositionAndRotation(path.GetPointAtDistance(d), path.GetRotationAtDistance(d));
        flag.AddComponent<BoxCollider>().size = {3, 3, 0.2f};
    }
    std::vector<Transform*> carts;
    for (int i = 0; i < 100; ++i) {
        GameObject& cart = GameObject::Create("cart");
        cart.AddComponent<BoxCollider>().size = {1, 1, 1.5f};
        carts.push_back(&cart.transform());
    }
    double travelled = 0;
    const double speed = static_cast<double>(state.range(0));  // path units per second
    for (auto _ : state) {
        // Placing the carts samples the spline twice for each, so the clock is paused to time the
        // physics step alone.
        state.PauseTiming();
        travelled += speed * world.time().fixedDeltaTime;
        for (std::size_t i = 0; i < carts.size(); ++i) {
            // `travelled` is never wrapped, so distances run below zero and past the path's end:
            // the last cart starts about 168 units behind the first.
            const double d = travelled - 1.7 * static_cast<double>(i);
            carts[i]->SetPositionAndRotation(path.GetPointAtDistance(d), path.GetRotationAtDistance(d));
        }
        state.ResumeTiming();
        // Steps the physics directly, not the world, which keeps other frame work out of the
        // figure.
        world.physics().Step(world);
    }
    state.counters["contacts"] = static_cast<double>(world.physics().contactCount());
}
// 10 is about the train at rest speed; 100 is far beyond anything the game asks for.
BENCHMARK(BM_TriggerStep100Moving50Static)->Arg(10)->Arg(100);

static void BM_SplineSampleRotationAndPoint(benchmark::State& state) {
    World world;
    auto& path = GameObject::Create("rail").AddComponent<SplinePath>();
    path.SetControlPoints(Loop(16, 40));
    // Starts far past the end of the loop, so handling such a distance is part of the cost; the
    // small step below moves each sample to a new spot.
    double d = 123456.789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(path.GetPointAtDistance(d));
        benchmark::DoNotOptimize(path.GetRotationAtDistance(d));
        d += 0.173;
    }
}
BENCHMARK(BM_SplineSampleRotationAndPoint);

// The argument is the loop's radius; with 16 control points at either size, only the path's scale
// changes.
static void BM_SplineBuild(benchmark::State& state) {
    World world;
    auto& path = GameObject::Create("rail").AddComponent<SplinePath>();
    const auto points = Loop(16, static_cast<float>(state.range(0)));
    for (auto _ : state) path.SetControlPoints(points);
    state.counters["samples"] = static_cast<double>(path.sampleCount());
}
BENCHMARK(BM_SplineBuild)->Arg(5)->Arg(30);

static void BM_RaycastAmong150(benchmark::State& state) {
    World world;
    for (int i = 0; i < 150; ++i) {
        GameObject& o = GameObject::Create("v");
        // Rows of 15, 3 units apart: sphere 31 lands at x 3, z 6. The ray below runs along the row
        // at z 6, from 5 units before its first centre.
        o.transform().SetPosition({static_cast<float>(i % 15) * 3, 0, static_cast<float>(i / 15) * 3});
        o.AddComponent<SphereCollider>();
    }
    RaycastHit hit;
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast({-5, 0, 6}, {1, 0, 0}, hit));
}
BENCHMARK(BM_RaycastAmong150);
