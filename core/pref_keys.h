// Every persisted key of the game, each defined once with its type and the default read when it is absent.
#pragma once

#include "platform/prefs.h"

#include <optional>
#include <string>
#include <string_view>

namespace PrefKey {

struct IntKey {
    std::string_view name;
    int defaultValue;
    int Get() const { return engine::PlayerPrefs::GetInt(std::string(name), defaultValue); }
    void Set(int value) const { engine::PlayerPrefs::SetInt(std::string(name), value); }
    bool IsOn() const { return Get() == 1; }  // the flags' own reading: on only when exactly 1
    void SetOn(bool on) const { Set(on ? 1 : 0); }
};

struct FloatKey {
    std::string_view name;
    float defaultValue;
    float Get() const { return engine::PlayerPrefs::GetFloat(std::string(name), defaultValue); }
    void Set(float value) const { engine::PlayerPrefs::SetFloat(std::string(name), value); }
};

struct StringKey {
    std::string_view name;
    std::string_view defaultValue;
    std::string Get() const {
        return engine::PlayerPrefs::GetString(std::string(name), std::string(defaultValue));
    }
    void Set(const std::string& value) const { engine::PlayerPrefs::SetString(std::string(name), value); }
};

// An int key whose text is prefix + id + suffix; the id is a number or a text depending on the key.
struct ComposedIntKey {
    std::string_view prefix;
    std::string_view suffix;
    int defaultValue;
    std::string Name(int id) const { return Name(std::string_view(std::to_string(id))); }
    std::string Name(std::string_view id) const { return std::string(prefix).append(id).append(suffix); }
    int Get(int id) const { return engine::PlayerPrefs::GetInt(Name(id), defaultValue); }
    int Get(std::string_view id) const { return engine::PlayerPrefs::GetInt(Name(id), defaultValue); }
    void Set(int id, int value) const { engine::PlayerPrefs::SetInt(Name(id), value); }
    void Set(std::string_view id, int value) const { engine::PlayerPrefs::SetInt(Name(id), value); }
};

inline constexpr IntKey CurrentLevel{"CurrentLevel", 1};
inline constexpr IntKey ReachedLevel{"ReachedLevel", 1};
inline constexpr IntKey CurrentLeague{"CurrentLeague", 0};
inline constexpr FloatKey PlayerMoney{"PlayerMoney", 0.0f};
inline constexpr IntKey CartPrice{"CartPrice", 0};
inline constexpr IntKey IncomePrice{"IncomePrice", 0};
inline constexpr IntKey MergePrice{"MergePrice", 0};
inline constexpr IntKey SizeUpPrice{"SizeUpPrice", 0};
inline constexpr FloatKey IncomeX{"IncomeX", 1.0f};
inline constexpr IntKey IncomeLv{"IncomeLv", 0};
inline constexpr IntKey MergeCount{"MergeCount", 0};
inline constexpr IntKey Lv0CartCount{"Lv0CartCount", 0};
inline constexpr IntKey RailIndex{"RailIndex", 0};
inline constexpr IntKey TutorialLv{"TutorialLv", 1};
inline constexpr IntKey hasRocket{"hasRocket", 0};
inline constexpr IntKey rocketCount{"rocketCount", 0};
inline constexpr IntKey rocketTimerStart{"rocketTimerStart", 0};
inline constexpr IntKey isRocketBoostPromptShown{"isRocketBoostPromptShown", 0};
inline constexpr IntKey autoCount{"autoCount", 0};
inline constexpr IntKey HasAutoClick{"HasAutoClick", 0};
inline constexpr IntKey autoClickTimerStart{"autoClickTimerStart", 0};
inline constexpr IntKey isAutoClickPromptShown{"isAutoClickPromptShown", 0};
inline constexpr IntKey isLowTierPromptShown{"isLowTierPromptShown", 0};
inline constexpr IntKey miniLowTierOpen{"miniLowTierOpen", 0};
inline constexpr IntKey lowTierCartLv{"lowTierCartLv", 0};
// Sound and haptics read as on when greater than 0, unlike the other flags.
inline constexpr IntKey HasAudio{"HasAudio", 1};
inline constexpr IntKey IsHaptic{"IsHaptic", 1};
inline constexpr IntKey IsRateShow{"IsRateShow", 0};
inline constexpr FloatKey totalPlayTime{"totalPlayTime", 0.0f};
inline constexpr StringKey GamePlayTime{"GamePlayTime", "0"};
// Offline earnings: the wall-clock second (since 1970) the game was last seen running, and the amount
// earned away that the player has not collected yet.
inline constexpr StringKey LastSeenTime{"LastSeenTime", "0"};
inline constexpr IntKey OfflinePending{"OfflinePending", 0};

// The train's per-level cart counts: "lv" + i + "currentCart". The loader reads exactly levels 0..6.
inline constexpr ComposedIntKey CurrentCart{"lv", "currentCart", 0};
inline constexpr int kCartLevels = 7;
// "firstlv" + n + "Cart": 1 once a cart of 1-based level n has been made by a merge.
inline constexpr ComposedIntKey FirstLvCart{"firstlv", "Cart", 0};
// "watched_flag_" + flagID: a rewarded gate unlocked.
inline constexpr ComposedIntKey WatchedFlag{"watched_flag_", "", 0};
// "SpecailFlag_watched_flag_" + FlagID: a special gate unlocked.
inline constexpr ComposedIntKey SpecailFlagWatched{"SpecailFlag_watched_flag_", "", 0};

// The value the game reads for `key` when it is absent, for every key above (composed ones included);
// nothing for keys the game does not know.
std::optional<engine::PrefValue> DefaultOf(std::string_view key);

}  // namespace PrefKey
