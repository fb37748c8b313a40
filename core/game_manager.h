// GameManager: picks the scene of the current level and loads it in the background; survives scene loads.
#pragma once

#include "core/singleton.h"
#include "platform/event.h"
#include "platform/routine.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AsyncOperation;
}

namespace Orvix::SceneManagement {

class GameManager : public Utilities::Singleton<GameManager> {
public:
    std::shared_ptr<engine::AsyncOperation> _asyncOperation;
    // Raised after any scene whose name contains "GameScene" has loaded.
    static inline engine::Event<> OnGameSceneLoaded;
    std::vector<std::string> LevelNameList;
    std::string LoadingSceneName;

    void LoadCurrentLevelScene(bool showLoadingScene);
    void LoadLevelSceneByLevelNo(int levelNo, bool showLoadingScene);

    // The entry of a list of `count` scenes that `level` loads; -1 when the list is empty. Level 1 is the
    // first entry, and a level that is a multiple of the count goes back to it, so the last entry of a
    // longer list is never reached; stored saves rely on this mapping.
    static int LevelSceneIndex(int level, int count);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine StartLoadSceneProcess(std::string sceneName);
    engine::Routine StartLoadSceneProcessWithLoadingScene(std::string sceneName);
    engine::Routine LoadProcess(std::string sceneName, bool withLoadingScene);
    std::size_t _sceneLoadedToken = 0;
};

}  // namespace Orvix::SceneManagement
