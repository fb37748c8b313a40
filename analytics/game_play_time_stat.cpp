// GamePlayTimeStat: counted in game time, stored as locale-independent text.
#include "analytics/game_play_time_stat.h"

#include "core/pref_keys.h"
#include "platform/float_text.h"
#include "platform/time.h"

#include <charconv>
#include <cmath>

namespace Orvix::Analytics {

// Keeps a running total of play seconds across sessions. OnEnable loads the stored total and has
// to run before Update, which adds each frame's delta and saves once 30 more seconds have
// gathered; pausing and quitting save as well.
std::string GamePlayTimeStat::FormatPlayTime(double seconds) {
    if (!std::isfinite(seconds)) return "0";
    return engine::ShortestText(seconds);
}

double GamePlayTimeStat::ParsePlayTime(const std::string& text) {
    const std::optional<double> value = engine::ParseDouble(text);
    // Unparsable text, NaN, infinity and negatives all restart the count at 0, so none of them can
    // enter the sum.
    if (!value || !std::isfinite(*value) || *value < 0) return 0;
    return *value;
}

void GamePlayTimeStat::Save() {
    PrefKey::GamePlayTime.Set(FormatPlayTime(GamePlayTime));
    _savedAt = GamePlayTime;
}

void GamePlayTimeStat::OnEnable() {
    GamePlayTime = ParsePlayTime(PrefKey::GamePlayTime.Get());
    // Without this, a loaded total of 500 would look like 500 unsaved seconds and trigger a save
    // on the first Update.
    _savedAt = GamePlayTime;
}

void GamePlayTimeStat::Update() {
    GamePlayTime += engine::Time::deltaTime();
    if (GamePlayTime - _savedAt >= kSaveEvery) Save();
}

void GamePlayTimeStat::OnApplicationPause(bool paused) {
    // The app may be killed in the background without a quit.
    if (paused) Save();
}

void GamePlayTimeStat::OnApplicationQuit() {
    Save();
}

}  // namespace Orvix::Analytics
