// What showing a frame costs: the swap against copying the whole frame or a few rects of it to the window,
// and hashing a frame's UI vertices to find what it damaged.
// Run under a virtual display: xvfb-run -a -s "-screen 0 1280x1400x24" build/release/bench/present_bench
#include "platform/gl/gl_window.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720, kHeight = 1280;

enum Show { kSwap, kWhole, kFewRects, kNothing, kRowRuns };
enum Content { kEmpty, kFullClear };

// Four 64x64 rects, about the share of the screen a moving cart and a changing label take.
std::vector<engine::gl::PixelRect> FewRects() {
    return {{64, 64, 128, 128}, {320, 600, 384, 664}, {500, 900, 564, 964}, {96, 1100, 160, 1164}};
}

// A loop of damage down the screen as a train on a closed rail leaves it: two runs of three tiles on each of
// 25 tile rows, 50 rects.
std::vector<engine::gl::PixelRect> RowRuns() {
    std::vector<engine::gl::PixelRect> rects;
    for (int row = 8; row < 33; ++row) {
        const int y = row * 32, shift = (row % 5) * 32;
        rects.push_back({64 + shift, y, 160 + shift, y + 32});
        rects.push_back({480 - shift, y, 576 - shift, y + 32});
    }
    return rects;
}

// One window for every case: a virtual display resets when its last client leaves and refuses the next one
// for a moment.
engine::gl::Window* SharedWindow(std::string& error) {
    static std::unique_ptr<engine::gl::Window> window;
    static std::string why;
    if (!window && why.empty()) {
        if (!glfwInit()) {
            const char* glfw = nullptr;
            glfwGetError(&glfw);
            why = glfw ? glfw : "no display (run under xvfb-run)";
        } else if (!(window = engine::gl::Window::Open({kWidth, kHeight, "present bench"}, why))) {
            if (why.empty()) why = "no window";
        }
    }
    error = why;
    return window.get();
}

void BM_Present(benchmark::State& state) {
    const auto show = static_cast<Show>(state.range(0));
    const auto content = static_cast<Content>(state.range(1));
    std::string error;
    engine::gl::Window* window = SharedWindow(error);
    if (!window || (show != kSwap && !window->KeepsPixels())) {
        state.SkipWithError(window ? "the window cannot present rects" : error.c_str());
        return;
    }
    window->SetSwapInterval(0);
    const std::vector<engine::gl::PixelRect> whole = {{0, 0, kWidth, kHeight}}, few = FewRects(),
                                             runs = RowRuns(), none;
    const std::vector<engine::gl::PixelRect>& rects = show == kWhole      ? whole
                                                      : show == kFewRects ? few
                                                      : show == kRowRuns  ? runs
                                                                          : none;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    long long frame = 0;
    auto draw = [&] {
        if (content == kFullClear) {
            glClearColor(static_cast<float>(frame++ % 2), 0.5f, 0.25f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        if (show == kSwap)
            window->Swap();
        else
            window->Present(rects);
        window->CompletePresent();
        glFinish();
    };
    for (int i = 0; i < 10; ++i) draw();
    for (auto _ : state) draw();
}
BENCHMARK(BM_Present)
    ->ArgNames({"show", "content"})
    ->ArgsProduct({{kSwap, kWhole, kFewRects, kNothing, kRowRuns}, {kEmpty, kFullClear}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// The game's UI lays out about 170 elements in 260 KB of vertices a frame, each hashed for the damage.
void BM_HashUiVertices(benchmark::State& state) {
    std::vector<float> vertices(260 * 1024 / sizeof(float));
    for (size_t i = 0; i < vertices.size(); ++i) vertices[i] = static_cast<float>(i % 977) * 0.37f;
    const size_t perElement = vertices.size() / 170;
    for (auto _ : state) {
        std::uint64_t all = 0;
        for (size_t at = 0; at + perElement <= vertices.size(); at += perElement)
            all ^= engine::gl::TileDamage::Hash(&vertices[at], perElement * sizeof(float), at);
        benchmark::DoNotOptimize(all);
    }
}
BENCHMARK(BM_HashUiVertices)->Unit(benchmark::kMicrosecond);

}  // namespace
