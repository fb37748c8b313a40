// Headless runner: store, world, scenes, a fixed number of frames, the report.
#include "app/headless.h"

#include "app/play_session.h"
#include "app/prefs_cli.h"
#include "app/report.h"
#include "platform/localization.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/world.h"
#include "scenes/first_scene.h"
#include "scenes/game_data.h"

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>

namespace {

// Writes through a temporary file so a failed write never leaves half a report behind.
bool WriteReport(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

}  // namespace

int RunHeadless(const CommandLine& options) {
    std::optional<std::filesystem::path> dataFolder =
        engine::Paths::FindDataFolder(options.data ? *options.data : "");
    if (options.data && !dataFolder) {
        std::cerr << "loopline: --data " << options.data->string() << " is not a folder\n";
        return 2;
    }
    if (!dataFolder) {
        std::cerr << "loopline: cannot find the game data folder; pass --data DIR\n";
        return 2;
    }
    // Broken data stops the run before the store is even opened.
    GameData gameData;
    SceneFlowData flow;
    try {
        gameData = LoadGameData(*dataFolder);
        flow = LoadSceneFlow(*dataFolder);
    } catch (const GameDataError& error) {
        std::cerr << "loopline: bad game data: " << error.what() << "\n";
        return 2;
    }
    // So does a bad input script.
    std::optional<PlaySession> play;
    try {
        play.emplace(options);
    } catch (const ScriptError& error) {
        std::cerr << "loopline: bad script: " << error.what() << "\n";
        return 2;
    }
    std::filesystem::path store = InstallStore(options);

    auto wallStart = std::chrono::steady_clock::now();
    long long frames = 0;
    nlohmann::json report;
    {
        engine::World world;
        const float dt = static_cast<float>(options.frameSeconds);
        if (dt > world.time().maximumDeltaTime) world.time().maximumDeltaTime = dt;
        if (auto strings = engine::Localization::Load(dataFolder->string(), "en"); !strings)
            std::cerr << "loopline: " << strings.error << "\n";
        // The run starts where the game does: the first scene's analytics manager loads the level's scene.
        RegisterScenes(world, gameData, flow);
        world.LoadScene(flow.firstScene);

        // Frames are counted up front so float drift in the clock cannot add or drop one.
        const long long total =
            static_cast<long long>(std::ceil(options.seconds / options.frameSeconds - 1e-9));
        for (; frames < total && !world.quitRequested(); ++frames) {
            play->BeforeStep(world, dt);
            world.Step(dt);
            play->AfterStep(world);
        }
        const double wallSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

        nlohmann::json base;
        base["frames"] = frames;
        base["gameSeconds"] = world.time().time;
        base["wallSeconds"] = wallSeconds;
        base["frameSeconds"] = options.frameSeconds;
        base["scene"] = world.activeScene() ? nlohmann::json(world.activeScene()->name()) : nlohmann::json();
        base["save"] = store.string();
        base["dataFolder"] = dataFolder ? nlohmann::json(dataFolder->string()) : nlohmann::json();
        play->AddToReport(base);
        report = BuildReport(std::move(base), world);
        world.Quit();
    }
    engine::PlayerPrefs::SetBackend(nullptr);

    const std::string text = report.dump(2) + "\n";
    if (!options.report) {
        std::cout << text;
        return 0;
    }
    if (!WriteReport(*options.report, text)) {
        std::cerr << "loopline: cannot write the report to " << options.report->string() << "\n";
        return 1;
    }
    return 0;
}
