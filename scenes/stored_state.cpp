// Clamping the stored state to the game data.
#include "scenes/stored_state.h"

#include "core/pref_keys.h"
#include "platform/debug_log.h"
#include "platform/prefs.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

class Clamper {
public:
    void Int(const PrefKey::IntKey& key, int min, int max) {
        const std::string name(key.name);
        if (!engine::PlayerPrefs::HasKey(name)) return;
        const int value = key.Get();
        const int clamped = std::clamp(value, min, max);
        if (clamped != value)
            Change(name, std::to_string(value), std::to_string(clamped), [&] { key.Set(clamped); });
    }
    void Float(const PrefKey::FloatKey& key, float min, float max, float ifNotANumber) {
        const std::string name(key.name);
        if (!engine::PlayerPrefs::HasKey(name)) return;
        const float value = key.Get();
        const float clamped = std::isnan(value) ? ifNotANumber : std::clamp(value, min, max);
        if (clamped != value || std::isnan(value))
            Change(name, engine::ToText(value), engine::ToText(clamped), [&] { key.Set(clamped); });
    }
    template <typename Write>
    void Change(const std::string& name, const std::string& from, const std::string& to, Write write) {
        write();
        changes.push_back(name + " " + from + " -> " + to);
    }
    std::vector<std::string> changes;
};

constexpr int kIntMax = std::numeric_limits<int>::max();
// Far past any player's count, and far enough below the int limit that the next actions cannot overflow.
constexpr int kCounterMax = 1'000'000'000;
constexpr float kFloatMax = std::numeric_limits<float>::max();

}  // namespace

std::vector<std::string> ClampStoredState(const GameData& data) {
    engine::PrefsBatch batch;
    Clamper c;
    const int rails = static_cast<int>(data.rails.size());
    if (rails > 0) c.Int(PrefKey::RailIndex, 0, rails - 1);
    c.Int(PrefKey::CurrentLevel, 1, kIntMax);
    c.Int(PrefKey::ReachedLevel, 1, kIntMax);
    c.Int(PrefKey::CurrentLeague, 0, kIntMax);
    for (const PrefKey::IntKey* counter : {&PrefKey::Lv0CartCount, &PrefKey::MergeCount, &PrefKey::IncomeLv,
                                           &PrefKey::rocketCount, &PrefKey::autoCount})
        c.Int(*counter, 0, kCounterMax);
    c.Int(PrefKey::lowTierCartLv, 0, PrefKey::kCartLevels - 1);
    c.Float(PrefKey::PlayerMoney, 0, kFloatMax, 0);
    // Income starts at x1 and upgrades only raise it; below that the train would earn little or nothing.
    c.Float(PrefKey::IncomeX, 1, kFloatMax, 1);
    c.Float(PrefKey::totalPlayTime, 0, kFloatMax, 0);

    // The train: no negative counts, and no more carts than the rail holds. The cheapest carts go first,
    // so what is kept is the most the player could have had.
    if (rails > 0) {
        const int rail = std::clamp(PrefKey::RailIndex.Get(), 0, rails - 1);
        int room = data.rails[static_cast<std::size_t>(rail)].properties.maxCartCount;
        std::vector<int> kept(PrefKey::kCartLevels, 0);
        for (int lv = PrefKey::kCartLevels - 1; lv >= 0; --lv) {
            const int stored = PrefKey::CurrentCart.Get(lv);
            kept[static_cast<std::size_t>(lv)] = std::clamp(stored, 0, room);
            room -= kept[static_cast<std::size_t>(lv)];
        }
        for (int lv = 0; lv < PrefKey::kCartLevels; ++lv) {
            const int stored = PrefKey::CurrentCart.Get(lv);
            const int clamped = kept[static_cast<std::size_t>(lv)];
            if (stored != clamped)
                c.Change(PrefKey::CurrentCart.Name(lv), std::to_string(stored), std::to_string(clamped),
                         [&] { PrefKey::CurrentCart.Set(lv, clamped); });
        }
    }

    if (!c.changes.empty()) {
        std::string line = "stored values out of range, clamped to what the game allows:";
        for (std::size_t i = 0; i < c.changes.size(); ++i) line += (i ? ", " : " ") + c.changes[i];
        engine::Debug::LogWarning(line);
    }
    return c.changes;
}
