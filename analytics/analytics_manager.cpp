// AnalyticsManager: survives scene loads; its start moves the game from the first scene to the game scene.
#include "analytics/analytics_manager.h"

#include "core/game_manager.h"
#include "platform/world.h"

namespace Orvix::Analytics {

void AnalyticsManager::LogLevelStartEvent(int) {}
void AnalyticsManager::LogLevelFailEvent(int, std::int64_t) {}
void AnalyticsManager::LogLevelCompleteEvent(int, std::int64_t) {}
void AnalyticsManager::LogStoreClickedEvent() {}
void AnalyticsManager::LogRandomSkinUnlockEvent(const std::string&, int) {}
void AnalyticsManager::LogMoneyRewardedEvent() {}

void AnalyticsManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

void AnalyticsManager::Start() {
    if (auto* game = SceneManagement::GameManager::Instance()) game->LoadCurrentLevelScene(false);
}

}  // namespace Orvix::Analytics
