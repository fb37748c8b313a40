// Look-up of a persisted key's default by its text.
#include "core/pref_keys.h"

#include <array>
#include <variant>

namespace PrefKey {
namespace {

using AnyKey = std::variant<IntKey, FloatKey, StringKey>;

// Finds the default for a key's text by scanning this table of fixed keys and then trying the four
// composed patterns. The variant lets int, float and string keys share one array, and std::visit
// brings back the concrete type for the comparison. The table repeats by hand the keys defined in
// the header: one left out would still work through its own Get, but DefaultOf would return
// nullopt for it.
constexpr std::array kFixedKeys = {
    AnyKey{CurrentLevel},
    AnyKey{ReachedLevel},
    AnyKey{CurrentLeague},
    AnyKey{PlayerMoney},
    AnyKey{CartPrice},
    AnyKey{IncomePrice},
    AnyKey{MergePrice},
    AnyKey{SizeUpPrice},
    AnyKey{IncomeX},
    AnyKey{IncomeLv},
    AnyKey{MergeCount},
    AnyKey{Lv0CartCount},
    AnyKey{RailIndex},
    AnyKey{TutorialLv},
    AnyKey{hasRocket},
    AnyKey{rocketCount},
    AnyKey{rocketTimerStart},
    AnyKey{isRocketBoostPromptShown},
    AnyKey{autoCount},
    AnyKey{HasAutoClick},
    AnyKey{autoClickTimerStart},
    AnyKey{isAutoClickPromptShown},
    AnyKey{isLowTierPromptShown},
    AnyKey{miniLowTierOpen},
    AnyKey{lowTierCartLv},
    AnyKey{HasAudio},
    AnyKey{IsHaptic},
    AnyKey{IsRateShow},
    AnyKey{totalPlayTime},
    AnyKey{GamePlayTime},
    AnyKey{LastSeenTime},
    AnyKey{OfflinePending},
};

// Takes one optional minus and then at least one digit: "-3" and "007" pass, while "", "-" and
// "+3" fail. The size of the number is not checked.
bool IsDecimal(std::string_view text) {
    if (text.starts_with('-')) text.remove_prefix(1);
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool Matches(const ComposedIntKey& composed, std::string_view key, bool numericId) {
    // Keeps prefix and suffix from overlapping in a short key, which would make the unsigned
    // subtraction below wrap around.
    if (key.size() < composed.prefix.size() + composed.suffix.size()) return false;
    if (!key.starts_with(composed.prefix) || !key.ends_with(composed.suffix)) return false;
    std::string_view id =
        key.substr(composed.prefix.size(), key.size() - composed.prefix.size() - composed.suffix.size());
    return numericId ? IsDecimal(id) : true;
}

}  // namespace

std::optional<engine::PrefValue> DefaultOf(std::string_view key) {
    for (const AnyKey& any : kFixedKeys) {
        std::optional<engine::PrefValue> found;
        std::visit(
            [&](const auto& k) {
                if (k.name == key) {
                    using Default = std::decay_t<decltype(k.defaultValue)>;
                    if constexpr (std::is_same_v<Default, std::string_view>)
                        found = std::string(k.defaultValue);
                    else
                        found = k.defaultValue;
                }
            },
            any);
        if (found) return found;
    }
    // "lv3currentCart" leaves the id "3" and matches; "lvXcurrentCart" does not, as its id must be
    // a number. The 0 returned here repeats the defaultValue of these four keys, so a change to
    // one of them has to be made here too.
    if (Matches(CurrentCart, key, true) || Matches(FirstLvCart, key, true) ||
        Matches(WatchedFlag, key, true) || Matches(SpecailFlagWatched, key, false))
        return engine::PrefValue{0};
    return std::nullopt;
}

}  // namespace PrefKey
