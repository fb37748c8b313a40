// The level counters over the preference store.
#include "core/player_pref_keys.h"

#include "core/pref_keys.h"
#include "platform/debug_log.h"

#include <string>

namespace Orvix::Utilities {
namespace {

// The message and the value joined by one space, as the two-value log writes them.
void LogAndStore(const PrefKey::IntKey& key, const char* message, int value) {
    engine::Debug::Log(std::string(message) + " " + std::to_string(value));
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
