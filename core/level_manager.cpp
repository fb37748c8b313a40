// LevelManager: raises the level notifications and moves CurrentLevel and ReachedLevel on a win.
#include "core/level_manager.h"

#include "analytics/analytics_manager.h"
#include "core/player_pref_keys.h"

#include <limits>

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
    // A damaged store can hold the largest level already; stay there rather than wrap below zero.
    const int next = completed == std::numeric_limits<int>::max() ? completed : completed + 1;
    // Read again: a handler may have moved the current level.
    if (PlayerPrefKeys::CurrentLevel() >= PlayerPrefKeys::ReachedLevel())
        PlayerPrefKeys::SetReachedLevel(next);
    PlayerPrefKeys::SetCurrentLevel(next);
}

void LevelManager::InitLevelFail(std::int64_t score) {
    IsLevelPlaying = false;
    Analytics::AnalyticsManager::LogLevelFailEvent(PlayerPrefKeys::ReachedLevel(), score);
    LevelFail.Invoke();
}

}  // namespace Orvix::SceneManagement
