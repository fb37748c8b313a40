// GameManager: level scene selection and the polled background load, with or without a loading scene.
#include "core/game_manager.h"

#include "core/player_pref_keys.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/world.h"

namespace Orvix::SceneManagement {

// Turns the stored current level into an entry of LevelNameList and loads that scene from a
// coroutine. Both public loads meet in LoadCurrentLevelScene, which picks the name and starts
// LoadProcess through one of two thin wrappers. The object is kept across scene loads, so the
// coroutine it runs can outlast the scene that asked for it. The sceneLoaded subscription taken in
// Awake is held by its token until OnDestroy gives it back.
void GameManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
    engine::Time::SetTargetFrameRate(60);
    _sceneLoadedToken = world().sceneLoaded.Add([](engine::Scene& scene) {
        if (scene.name().find("GameScene") != std::string::npos && OnGameSceneLoaded.HasHandlers())
            OnGameSceneLoaded.Invoke();
    });
}

void GameManager::OnDestroy() {
    world().sceneLoaded.Remove(_sceneLoadedToken);
}

int GameManager::LevelSceneIndex(int level, int count) {
    if (count <= 0) return -1;
    // The remainder takes the sign of the level: with five scenes, level -1 gives -1 here, becomes
    // 4 below and loads entry 3.
    int r = level % count;
    // A damaged store can hold a level below 1; wrap it like a positive one instead of indexing before
    // the list.
    if (r < 0) r += count;
    return r == 0 ? 0 : r - 1;
}

void GameManager::LoadCurrentLevelScene(bool showLoadingScene) {
    // Tweens are ended before the level is looked up, so this happens even when the list is empty
    // and no load follows.
    engine::tween::CompleteAll(false);
    engine::tween::KillAll();
    const int level = Utilities::PlayerPrefKeys::CurrentLevel();
    const int index = LevelSceneIndex(level, static_cast<int>(LevelNameList.size()));
    if (index < 0) return;
    const std::string& sceneName = LevelNameList[static_cast<std::size_t>(index)];
    if (showLoadingScene)
        StartCoroutine(StartLoadSceneProcessWithLoadingScene(sceneName));
    else
        StartCoroutine(StartLoadSceneProcess(sceneName));
}

void GameManager::LoadLevelSceneByLevelNo(int levelNo, bool showLoadingScene) {
    // Stored first because the call below reads the level back from the store.
    Utilities::PlayerPrefKeys::SetCurrentLevel(levelNo);
    LoadCurrentLevelScene(showLoadingScene);
}

engine::Routine GameManager::StartLoadSceneProcess(std::string sceneName) {
    return LoadProcess(std::move(sceneName), false);
}

engine::Routine GameManager::StartLoadSceneProcessWithLoadingScene(std::string sceneName) {
    return LoadProcess(std::move(sceneName), true);
}

engine::Routine GameManager::LoadProcess(std::string sceneName, bool withLoadingScene) {
    co_await engine::NextFrame();
    float minimumTime = 0;
    engine::World& w = world();
    if (withLoadingScene) w.LoadSceneAsync(LoadingSceneName);
    _asyncOperation = w.LoadSceneAsync(sceneName);
    // An unknown name has been reported by the engine; there is nothing to wait for.
    if (!_asyncOperation) co_return;
    // A handle of its own keeps this load's operation alive even if a later load replaces
    // _asyncOperation during the wait.
    std::shared_ptr<engine::AsyncOperation> operation = _asyncOperation;
    // Activation is held back until the loop sees progress reach 0.9. minimumTime starts at 0, so
    // it adds no delay.
    operation->allowSceneActivation = false;
    while (!operation->isDone() || minimumTime > 0) {
        minimumTime -= engine::Time::deltaTime();
        if (operation->progress() >= 0.9f && minimumTime <= 0) {
            operation->allowSceneActivation = true;
            if (withLoadingScene) w.UnloadSceneAsync(LoadingSceneName);
        }
        co_await engine::NextFrame();
    }
}

}  // namespace Orvix::SceneManagement
