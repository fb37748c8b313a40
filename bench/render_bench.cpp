// Frames of the real game scene in a window: a full train on the longest rail, drawn by the GL renderer.
// Run under a virtual display: xvfb-run -a -s "-screen 0 1280x1400x24" build/release/bench/render_bench
#include "feedback/sound_clips.h"
#include "platform/audio.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_window.h"
#include "platform/gl/present_rects.h"
#include "platform/gl/screenshot.h"
#include "platform/gl/ui_pass.h"
#include "platform/localization.h"
#include "platform/native/openal_audio.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/render.h"
#include "platform/screen.h"
#include "platform/startup_trace.h"
#include "platform/texture_library.h"
#include "platform/world.h"
#include "scenes/first_scene.h"
#include "scenes/game_data.h"
#include "scenes/game_scene.h"
#include "train/cart_manager.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double CpuMs(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Milliseconds since the kernel started this process (its start tick in /proc against the boot clock),
// so the time to the first frame includes loading the program and its libraries. 0 when unreadable.
double MillisecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');  // the command name may hold spaces
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && fields >> field; ++i) {
    }
    unsigned long long startTicks = 0;
    if (!(fields >> startTicks)) return 0;
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
    return nowMs - static_cast<double>(startTicks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The scene's active meshes by part (object name and mesh name): objects, triangles and corners, to see
// where the vertex stage's work goes.
void PrintMeshCounts(const engine::World& world) {
    std::map<std::string, std::array<long, 3>> parts;
    for (const engine::MeshFilter* filter : world.FindObjectsOfType<engine::MeshFilter>()) {
        if (!filter->sharedMesh || !filter->gameObject().activeInHierarchy()) continue;
        auto& part = parts[filter->gameObject().name + " [" + filter->sharedMesh->name + "]"];
        part[0] += 1;
        part[1] += filter->sharedMesh->triangleCount();
        part[2] += filter->sharedMesh->vertexCount();
    }
    for (const auto& [name, part] : parts)
        std::printf("%-32s objects %4ld  triangles %6ld  corners %6ld\n", name.c_str(), part[0], part[1],
                    part[2]);
}

constexpr int kWidth = 720, kHeight = 1280;

// The UI pass, timed: its layout and its draws are main-thread work the frame waits for.
struct TimedOverlay : engine::gl::Renderer::Overlay {
    std::unique_ptr<engine::gl::Renderer::Overlay> inner;
    double prepareMs = 0, drawMs = 0, triangles = 0;

    explicit TimedOverlay(std::unique_ptr<engine::gl::Renderer::Overlay> overlay)
        : inner(std::move(overlay)) {}
    static double Since(Clock::time_point start) {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }
    const std::vector<glm::vec4>& Prepare(engine::World& world, int width, int height) override {
        const auto start = Clock::now();
        const auto& covered = inner->Prepare(world, width, height);
        prepareMs += Since(start);
        return covered;
    }
    void Draw(engine::World& world, int width, int height, engine::gl::RenderStats& stats,
              const std::vector<engine::gl::PixelRect>* within) override {
        const auto start = Clock::now();
        const int before = stats.triangles;
        inner->Draw(world, width, height, stats, within);
        drawMs += Since(start);
        triangles += stats.triangles - before;
    }
    void AddDamage(engine::gl::TileDamage& damage, int width, int height) override {
        const auto start = Clock::now();
        inner->AddDamage(damage, width, height);
        prepareMs += Since(start);
    }
};
constexpr int kWarmUpFrames = 60;

void BM_GameSceneFrame(benchmark::State& state) {
    // LOOPLINE_BENCH_DATA=dir measures another copy of the data (shaders under trial, say).
    const char* dataOverride = std::getenv("LOOPLINE_BENCH_DATA");
    const auto folder = engine::Paths::FindDataFolder(dataOverride ? dataOverride : LOOPLINE_BENCH_ASSETS);
    if (!folder) {
        state.SkipWithError("no data folder");
        return;
    }
    // As the game's window; LOOPLINE_SAMPLES=n measures another multisampling than the game's.
    engine::gl::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.title = "render bench";
    const char* samples = std::getenv("LOOPLINE_SAMPLES");
    settings.samples = samples ? std::atoi(samples) : engine::gl::kWindowSamples;
    // As the game starts: the driver loads on a worker while the scene is built here.
    std::optional<engine::gl::DriverPreload> driver(std::in_place, settings.samples);
    engine::TextureLibrary::EnablePaintAhead(true);
    {
        // The longest rail with as many carts as it takes, of mixed levels.
        const GameData data = LoadGameData(*folder);
        const SceneFlowData flow = LoadSceneFlow(*folder);
        engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
        // The sound the game would have here: silent where there is no output, as on a virtual display.
        engine::Audio::SetBackend(engine::OpenDefaultAudioBackend());
        const int last = static_cast<int>(data.rails.size()) - 1;
        const int capacity = data.rails.back().properties.maxCartCount;
        engine::PlayerPrefs::SetInt("RailIndex", last);
        // A player with a full train on the last rail finished the tutorial long ago;
        // LOOPLINE_BENCH_TUTORIAL=1 measures the frame with its first step's screen over everything.
        const char* tutorial = std::getenv("LOOPLINE_BENCH_TUTORIAL");
        engine::PlayerPrefs::SetInt("TutorialLv", tutorial && std::string(tutorial) == "1" ? 1 : 0);
        for (int level = 0; level < 7; ++level)
            engine::PlayerPrefs::SetInt("lv" + std::to_string(level) + "currentCart",
                                        capacity / 7 + (level < capacity % 7 ? 1 : 0));
        engine::World world;
        engine::Screen::SetSize(kWidth, kHeight);
        engine::Localization::Load(folder->string(), "en");
        // As the game does on few cores: the clips are made once the first frame is on screen.
        const bool fewCores = engine::UsableCores() < engine::kFewCores;
        if (fewCores) SoundClips::HoldPrepare(true);
        RegisterScenes(world, data, flow);
        world.LoadScene(flow.firstScene);

        std::unique_ptr<engine::gl::Window> window;
        std::string windowError = "no display (run under xvfb-run)";
        if (glfwInit()) window = engine::gl::Window::Open(settings, windowError, &*driver);
        driver.reset();
        if (!window) {
            world.Quit();
            engine::Audio::SetBackend(nullptr);
            engine::PlayerPrefs::SetBackend(nullptr);
            glfwTerminate();
            state.SkipWithError(("no OpenGL ES 3 window: " + windowError).c_str());
            return;
        }
        window->SetSwapInterval(0);
        state.SetLabel(window->apiName());
        // LOOPLINE_PARTIAL_PRESENT=0 measures swapping whole frames.
        const bool partial = window->KeepsPixels();
        engine::gl::Renderer renderer;
        std::string error;
        const auto shaders = *folder / "shaders";
        if (!renderer.Init(shaders, error)) {
            state.SkipWithError(error.c_str());
        } else {
            TimedOverlay* ui = nullptr;
            if (auto pass = engine::gl::MakeUIPass(renderer, shaders)) {
                auto timed = std::make_unique<TimedOverlay>(std::move(pass));
                ui = timed.get();
                renderer.SetOverlay(std::move(timed));
            }
            renderer.SetTargetKeepsPixels(partial);
            renderer.SetBeforeTargetDraw([&window] { window->CompletePresent(); });
            // An expose may have cleared some of the window.
            glfwSetWindowUserPointer(window->handle(), &renderer);
            glfwSetWindowRefreshCallback(window->handle(), [](GLFWwindow* handle) {
                static_cast<engine::gl::Renderer*>(glfwGetWindowUserPointer(handle))->DamageAll();
            });
            // LOOPLINE_EDGE_FILTER=0 measures the frame without the renderer's edge smoothing.
            if (const char* edge = std::getenv("LOOPLINE_EDGE_FILTER"); edge && std::string(edge) == "0")
                renderer.SetAntialiasing(engine::gl::Antialiasing::None);
            // LOOPLINE_STILL_LAYER=0 measures the frame drawing everything every time.
            if (const char* still = std::getenv("LOOPLINE_STILL_LAYER"); still && std::string(still) == "0")
                renderer.SetStillLayer(false);
            // LOOPLINE_KEPT_FILTER=0|1 measures the partial frame without or with the kept filtered frame.
            if (const char* kept = std::getenv("LOOPLINE_KEPT_FILTER"))
                renderer.SetKeepFilteredFrame(std::string(kept) == "1");
            // LOOPLINE_PLAIN_LIT=0 measures every lit mesh drawn with the full lit program.
            if (const char* plainLit = std::getenv("LOOPLINE_PLAIN_LIT");
                plainLit && std::string(plainLit) == "0")
                renderer.SetPlainLit(false);
            // LOOPLINE_SKIP_PASSES=opaque,overlay,... measures the frame without those passes.
            if (const char* skip = std::getenv("LOOPLINE_SKIP_PASSES")) {
                const std::string names = std::string(",") + skip + ",";
                const std::pair<const char*, engine::gl::Pass> passes[] = {
                    {"opaque", engine::gl::Pass::Opaque},   {"shadows", engine::gl::Pass::Shadows},
                    {"blended", engine::gl::Pass::Blended}, {"lines", engine::gl::Pass::Lines},
                    {"sprites", engine::gl::Pass::Sprites}, {"particles", engine::gl::Pass::Particles},
                    {"overlay", engine::gl::Pass::Overlay}};
                for (const auto& [name, pass] : passes)
                    if (names.find(std::string(",") + name + ",") != std::string::npos)
                        renderer.SetPassEnabled(pass, false);
            }
            const float dt = 1.0f / 60.0f;
            world.Step(dt);
            renderer.Render(world, kWidth, kHeight);
            window->Present(renderer.damage().Rects());
            glFinish();
            const double firstFrameMs = MillisecondsSinceProcessStart();
            if (fewCores) SoundClips::HoldPrepare(false);
            // Through the splash into the game scene, and until the saved train is back on the rail.
            world.StepFor(6, dt);

            // LOOPLINE_BENCH_EFFECTS=1 measures the busiest frames: the train at top speed (speed lines,
            // dust) and merging whenever it can (pull, flash, banner), with coins flying on big earnings.
            const bool effects = std::getenv("LOOPLINE_BENCH_EFFECTS") != nullptr;
            CartManager* carts = CartManager::Instance();
            if (effects && carts) carts->ApplyAutoClick();
            std::vector<double> frames;
            double most3dDraws = 0, mostTriangles = 0, damageShare = 0, copies = 0, presentMs = 0;
            double rectsIn = 0, copiedShare = 0, shared = 0;
            // LOOPLINE_BENCH_PRESENT_TIME=1 finishes each frame before presenting it, to time the present
            // alone.
            const bool timePresent = std::getenv("LOOPLINE_BENCH_PRESENT_TIME") != nullptr;
            long long drawn = 0;
            auto drawFrame = [&] {
                glfwPollEvents();
                if (effects && carts && drawn++ % 45 == 0 && carts->CheckHasMerge()) carts->MergeCar();
                world.Step(dt);
                renderer.Render(world, kWidth, kHeight);
                if (timePresent) {
                    glFinish();
                    const auto start = Clock::now();
                    window->Present(renderer.damage().Rects());
                    window->CompletePresent();
                    glFinish();
                    presentMs += TimedOverlay::Since(start);
                } else {
                    // As the game's loop with frames back to back: the window reads this frame out while
                    // the next one's 3D part is drawn, so a frame's time is the time between frames.
                    window->Present(renderer.damage().Rects());
                }
                const auto& stats = renderer.stats();
                most3dDraws =
                    std::max(most3dDraws, static_cast<double>(stats.drawCalls - stats.overlayDrawCalls));
                mostTriangles = std::max(mostTriangles, static_cast<double>(stats.triangles));
            };
            // Warm-up frames, as the peer's runner takes: the driver's first uses and the renderer's
            // settling are start-up, not the steady frame.
            for (int i = 0; i < kWarmUpFrames; ++i) drawFrame();
            // LOOPLINE_BENCH_COUNT=1 lists the meshes of the measured scene.
            if (std::getenv("LOOPLINE_BENCH_COUNT")) PrintMeshCounts(world);
            if (ui) ui->prepareMs = ui->drawMs = ui->triangles = 0;
            presentMs = 0;
            const double processCpuBefore = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
            const double mainCpuBefore = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            for (auto _ : state) {
                const auto start = Clock::now();
                drawFrame();
                frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
                damageShare += renderer.damage().Share();
                shared += window->PresentedThroughSharedMemory();
                const auto boxes = engine::gl::CopyRects(renderer.damage().Rects());
                copies += static_cast<double>(boxes.size());
                rectsIn += static_cast<double>(renderer.damage().Rects().size());
                for (const auto& box : boxes)
                    copiedShare += static_cast<double>(box.width()) * box.height() / (kWidth * kHeight);
            }
            const double otherCpuMs = (CpuMs(CLOCK_PROCESS_CPUTIME_ID) - processCpuBefore) -
                                      (CpuMs(CLOCK_THREAD_CPUTIME_ID) - mainCpuBefore);
            // LOOPLINE_BENCH_SHOT=file.png keeps the last frame, to see what was measured.
            if (const char* shot = std::getenv("LOOPLINE_BENCH_SHOT"))
                engine::gl::WritePng(shot, kWidth, kHeight, engine::gl::ReadPixels(kWidth, kHeight));
            std::sort(frames.begin(), frames.end());
            auto at = [&](double q) {
                return frames.empty()
                           ? 0.0
                           : frames[std::min(frames.size() - 1, static_cast<size_t>(q * frames.size()))];
            };
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            state.counters["median_ms"] = at(0.5);
            state.counters["p99_ms"] = at(0.99);
            state.counters["first_frame_ms"] = firstFrameMs;
            state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
            state.counters["draw_calls"] = renderer.stats().drawCalls;
            state.counters["ui_draw_calls"] = renderer.stats().overlayDrawCalls;
            state.counters["triangles"] = renderer.stats().triangles;
            state.counters["max_3d_draw_calls"] = most3dDraws;
            state.counters["max_triangles"] = mostTriangles;
            state.counters["kept_triangles"] = renderer.stats().keptTriangles;
            state.counters["damage_share"] =
                frames.empty() ? 0.0 : damageShare / static_cast<double>(frames.size());
            state.counters["partial_present"] = partial;
            state.counters["shared_present"] =
                frames.empty() ? 0.0 : shared / static_cast<double>(frames.size());
            state.counters["damage_rects"] =
                frames.empty() ? 0.0 : rectsIn / static_cast<double>(frames.size());
            state.counters["present_share"] =
                frames.empty() ? 0.0 : copiedShare / static_cast<double>(frames.size());
            state.counters["present_copies"] =
                frames.empty() ? 0.0 : copies / static_cast<double>(frames.size());
            const double measured = std::max<double>(1, static_cast<double>(frames.size()));
            // The driver's rasteriser threads (and any other worker), CPU a frame: steadier than wall time
            // on a shared machine.
            state.counters["other_threads_cpu_ms"] = otherCpuMs / measured;
            if (timePresent) state.counters["present_ms"] = presentMs / measured;
            state.counters["ui_layout_ms"] = ui ? ui->prepareMs / measured : 0;
            state.counters["ui_draw_ms"] = ui ? ui->drawMs / measured : 0;
            state.counters["ui_triangles"] = ui ? ui->triangles / measured : 0;
        }
        glfwSetWindowRefreshCallback(window->handle(), nullptr);
        world.Quit();
        engine::Audio::SetBackend(nullptr);
        engine::PlayerPrefs::SetBackend(nullptr);
    }
    glfwTerminate();
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond)->Iterations(600)->UseRealTime();

}  // namespace
