// Window and screenshot runs of the game: the same data, store and registered scenes as the headless run.
#include "app/game_front_end.h"

#include "app/desktop.h"
#include "app/headless.h"
#include "app/play_session.h"
#include "app/prefs_cli.h"
#include "platform/audio.h"
#include "platform/gl/screenshot.h"
#include "platform/localization.h"
#include "platform/native/openal_audio.h"
#include "platform/paths.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/world.h"
#include "scenes/first_scene.h"
#include "scenes/game_data.h"

#include <iostream>
#include <optional>

namespace {

// Both runs hold this outside the world's block, so it outlives the scenes registered from it.
struct LoadedGame {
    std::filesystem::path folder;
    GameData data;
    SceneFlowData flow;
};

// Broken data stops the run before a window or the store is opened; the exit code is then 2.
std::optional<LoadedGame> LoadGame(const CommandLine& options) {
    std::optional<std::filesystem::path> folder =
        engine::Paths::FindDataFolder(options.data ? *options.data : "");
    // A given folder that fails gets its own message, ahead of the one for a search that found
    // nothing.
    if (options.data && !folder) {
        std::cerr << "loopline: --data " << options.data->string() << " is not a folder\n";
        return std::nullopt;
    }
    if (!folder) {
        std::cerr << "loopline: cannot find the game data folder; pass --data DIR\n";
        return std::nullopt;
    }
    LoadedGame game;
    game.folder = *folder;
    try {
        game.data = LoadGameData(*folder);
        game.flow = LoadSceneFlow(*folder);
    } catch (const GameDataError& error) {
        std::cerr << "loopline: bad game data: " << error.what() << "\n";
        return std::nullopt;
    }
    return game;
}

// The run starts where the game does: the first scene, whose analytics manager loads the level's scene.
void StartGame(engine::World& world, const LoadedGame& game, int width, int height) {
    // The size is set before any scene loads, so it is already in place when the first scene is
    // built.
    engine::Screen::SetSize(width, height);
    // Missing strings are reported but do not stop the run, unlike broken game data.
    if (auto strings = engine::Localization::Load(game.folder.string(), "en"); !strings)
        std::cerr << "loopline: " << strings.error << "\n";
    RegisterScenes(world, game.data, game.flow);
    world.LoadScene(game.flow.firstScene);
}

}  // namespace

int RunDesktopGame(const CommandLine& options) {
    std::optional<LoadedGame> game = LoadGame(options);
    if (!game) return 2;
    // Installed only after the data has loaded, and before the world, whose scenes may read saved
    // values as they load.
    InstallStore(options);
    engine::Audio::SetBackend(engine::OpenDefaultAudioBackend());
    int result = 0;
    {
        engine::World world;
        StartGame(world, *game, options.width, options.height);
        DesktopOptions window;
        window.width = options.width;
        window.height = options.height;
        window.dataFolder = game->folder;
        window.noWindowHint = "running the headless game instead";
        result = RunDesktop(world, window);
    }
    // The backends go only after the world's block has ended, because its teardown may still use
    // them. The headless fallback installs the store afresh.
    engine::Audio::SetBackend(nullptr);
    engine::PlayerPrefs::SetBackend(nullptr);
    if (result != kDesktopNoDisplay) return result;
    // RunDesktop has said why in its one line; the game still runs, without a window.
    CommandLine headless = options;
    // Only the mode changes; save path, data folder and run length carry over from the same
    // options.
    headless.mode = CommandLine::Mode::Headless;
    return RunHeadless(headless);
}

int RunGameScreenshot(const CommandLine& options) {
    std::optional<LoadedGame> game = LoadGame(options);
    if (!game) return 2;
    std::optional<PlaySession> play;
    try {
        // The script is read before the store is installed, so a bad one ends the run with the
        // save untouched. The optional lets the session be built inside the try and used after it.
        play.emplace(options);
    } catch (const ScriptError& error) {
        std::cerr << "loopline: bad script: " << error.what() << "\n";
        return 2;
    }
    InstallStore(options);
    int result = 0;
    {
        engine::World world;
        const float dt = static_cast<float>(options.frameSeconds);
        // Raises the engine's cap on frame time when --dt is longer. With --dt 1 a lower cap would
        // shorten the steps, and the run would cover less game time than asked.
        if (dt > world.time().maximumDeltaTime) world.time().maximumDeltaTime = dt;
        StartGame(world, *game, options.width, options.height);
        engine::gl::ScreenshotOptions shot;
        shot.file = options.screenshot;
        shot.seconds = static_cast<float>(options.seconds);
        shot.width = options.width;
        shot.height = options.height;
        shot.frameTime = dt;
        shot.shaderFolder = FindShaderFolder(game->folder);
        // Both hooks refer to the local play session, which outlives the render call that uses
        // them.
        shot.beforeFrame = [&play](engine::World& w, float frame) { play->BeforeStep(w, frame); };
        shot.afterFrame = [&play](engine::World& w) { play->AfterStep(w); };
        switch (engine::gl::RenderScreenshot(world, shot)) {
            case engine::gl::FrontEndResult::Ok:
                result = 0;
                break;
            case engine::gl::FrontEndResult::NoDisplay:
                result = kDesktopNoDisplay;
                break;
            default:
                result = 1;
        }
        // Quits after a failed render too, and while the store is still installed, so that quit
        // hooks can save.
        world.Quit();
    }
    engine::PlayerPrefs::SetBackend(nullptr);
    return result;
}
