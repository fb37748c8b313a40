// RestartScene: wires the button on its object to reload the current level through the game manager.
#include "core/restart_scene.h"

#include "core/game_manager.h"
#include "platform/ui.h"

#include <functional>

namespace Orvix::SceneManagement {

namespace {

// One handler for every restart button.
const std::function<void()>& RestartHandler() {
    static const std::function<void()> handler = [] {
        if (auto* game = GameManager::Instance()) game->LoadCurrentLevelScene(false);
    };
    return handler;
}

}  // namespace

void RestartScene::Awake() {
    if (auto* button = GetComponent<engine::Button>()) button->onClick.Add(RestartHandler());
}

}  // namespace Orvix::SceneManagement
