// GamePlayTimeStat: counted in game time, stored as locale-independent text.
#include "analytics/game_play_time_stat.h"

#include "core/pref_keys.h"
#include "platform/time.h"

#include <charconv>
#include <cmath>

namespace Orvix::Analytics {

std::string GamePlayTimeStat::FormatPlayTime(double seconds) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

double GamePlayTimeStat::ParsePlayTime(const std::string& text) {
    double value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || !std::isfinite(value) || value < 0) return 0;
    return value;
}

void GamePlayTimeStat::Save() {
    PrefKey::GamePlayTime.Set(FormatPlayTime(GamePlayTime));
    _savedAt = GamePlayTime;
}

void GamePlayTimeStat::OnEnable() {
    GamePlayTime = ParsePlayTime(PrefKey::GamePlayTime.Get());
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
