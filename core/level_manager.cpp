// LevelManager: raises the level notifications and moves CurrentLevel and ReachedLevel on a win.
#include "core/level_manager.h"

#include "analytics/analytics_manager.h"
#include "core/player_pref_keys.h"

namespace Orvix::SceneManagement {

using Utilities::PlayerPrefKeys;

void LevelManager::StartLevel() {
    Analytics::AnalyticsManager::LogLevelStartEvent(PlayerPrefKeys::ReachedLevel());
    LevelStart.Invoke();
    IsLevelPlaying = true;
}

void LevelManager::InitLevelComplete(std::int64_t score) {
    IsLevelPlaying = false;
    const int completed = PlayerPrefKeys::CurrentLevel();
    Analytics::AnalyticsManager::LogLevelCompleteEvent(completed, score);
    LevelComplete.Invoke();
    // Read again: a handler may have moved the current level.
    if (PlayerPrefKeys::CurrentLevel() >= PlayerPrefKeys::ReachedLevel())
        PlayerPrefKeys::SetReachedLevel(completed + 1);
    PlayerPrefKeys::SetCurrentLevel(completed + 1);
}

void LevelManager::InitLevelFail(std::int64_t score) {
    IsLevelPlaying = false;
    Analytics::AnalyticsManager::LogLevelFailEvent(PlayerPrefKeys::ReachedLevel(), score);
    LevelFail.Invoke();
}

}  // namespace Orvix::SceneManagement
