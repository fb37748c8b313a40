// The level counters over the preference store.
#include "core/player_pref_keys.h"

#include "core/helper.h"
#include "core/pref_keys.h"

namespace Orvix::Utilities {
namespace {

// Sends the three setters through one helper, which logs the value before storing it under the
// given key. The getters read the same PrefKey constants, so a counter that was never stored comes
// back as its key's default: 1 for the two levels, 0 for the league.
void LogAndStore(const PrefKey::IntKey& key, const char* message, int value) {
    Helper::Log(message, value);
    key.Set(value);
}

}  // namespace

int PlayerPrefKeys::CurrentLevel() {
    return PrefKey::CurrentLevel.Get();
}
void PlayerPrefKeys::SetCurrentLevel(int value) {
    LogAndStore(PrefKey::CurrentLevel, "-----> CurrentLevel Set : ", value);
}

int PlayerPrefKeys::ReachedLevel() {
    return PrefKey::ReachedLevel.Get();
}
void PlayerPrefKeys::SetReachedLevel(int value) {
    LogAndStore(PrefKey::ReachedLevel, "-----> ReachedLevel Set : ", value);
}

int PlayerPrefKeys::CurrentLeague() {
    return PrefKey::CurrentLeague.Get();
}
void PlayerPrefKeys::SetCurrentLeague(int value) {
    LogAndStore(PrefKey::CurrentLeague, "-----> CurrentLeague Set : ", value);
}

}  // namespace Orvix::Utilities
