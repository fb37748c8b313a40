// The upgrade buttons' feedback: every press clicks before any other sound, every grant taps lightly.
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/game_economy.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/size_up_button.h"
#include "economy/upgrade_ui.h"
#include "feedback/haptic_manager.h"
#include "platform/audio.h"
#include "platform/haptics.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Orvix::Economy::GameEconomy;
using Orvix::Haptic::HapticManager;
using Orvix::Haptic::HapticType;

namespace {
// Runs a table of upgrade-button actions through one game world and checks the clips and haptic
// presets each one leaves behind. The fixture puts a recording audio backend in place before the
// world starts, and the test installs a new haptics recorder for each case. Money, carts and the
// clip list carry over from case to case, so each case prepares its own state and looks only at
// the clips added by its own action.
class UpgradeFeedback : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<engine::NullAudioBackend>();
        // The raw pointer has to be taken before the move empties the unique_ptr; the test reads
        // the clips through it until TearDown replaces the backend.
        audio = backend.get();
        engine::Audio::SetBackend(std::move(backend));
        engine::Haptics::SetPlatform(engine::Haptics::Platform::IPhone);
        w.StartAndRestore();
    }
    void TearDown() override {
        engine::Audio::SetBackend(nullptr);
        engine::Haptics::SetBackend(nullptr);
        engine::Haptics::SetPlatform(engine::Haptics::Platform::Desktop);
        // The platform, the backends and this flag are static state that outlives the fixture, so
        // they are reset for the next test.
        HapticManager::isLocked = false;
    }

    UpgradeUI& panel() { return *Orvix::UI::UIManager::Instance()->GetUpgradeUI(); }

    GameWorld w;
    engine::NullAudioBackend* audio = nullptr;
};
}  // namespace

TEST_F(UpgradeFeedback, PressesClickFirstAndOnlyGrantsTapLightly) {
    const auto rich = [] { PrefKey::PlayerMoney.Set(1e7f); };
    const auto poor = [] { PrefKey::PlayerMoney.Set(0); };
    const auto triple = [&] {
        rich();
        w.Train({0, 0, 0});
        w.carts().currentCartCounts[0] = 3;
    };
    struct Case {
        const char* name;
        std::function<void()> prepare, act;
        // A granted video calls the reward callback directly, with no button pressed, so it
        // expects a tap but no sound at all.
        bool press, grant;
    };
    const std::vector<Case> cases = {
        {"paid buy", rich, [&] { panel().buyButton->BuyCart(); }, true, true},
        {"refused buy", poor, [&] { panel().buyButton->BuyCart(); }, true, false},
        {"video buy press", rich, [&] { panel().buyButton->RewardedClick(); }, true, false},
        {"video buy granted", rich,
         [&] { panel().buyButton->GiveRewarded(RWCallback::Success, "buy", false); }, false, true},
        {"paid merge", triple, [&] { panel().mergeButton->MergeCarts(); }, true, true},
        {"refused merge", poor, [&] { panel().mergeButton->MergeCarts(); }, true, false},
        {"video merge granted", triple,
         [&] { panel().mergeButton->GiveRewarded(RWCallback::Success, "merge", false); }, false, true},
        {"paid income", rich, [&] { panel().incomeButton->IncomeClick(); }, true, true},
        {"refused income", poor, [&] { panel().incomeButton->IncomeClick(); }, true, false},
        {"video income granted", rich,
         [&] { panel().incomeButton->GiveRewarded(RWCallback::Success, "income", false); }, false, true},
        {"paid size-up", rich, [&] { panel().sizeButton->SizeUp(); }, true, true},
        {"refused size-up", poor, [&] { panel().sizeButton->SizeUp(); }, true, false},
    };
    for (const Case& c : cases) {
        c.prepare();
        panel().CheckButtons();
        w.Step(2);
        // Installed after the preparation and the two steps, so the recorder holds only presets
        // caused by the action.
        auto backend = std::make_unique<engine::RecordingHaptics>();
        engine::RecordingHaptics* haptics = backend.get();
        engine::Haptics::SetBackend(std::move(backend));
        HapticManager::isLocked = false;
        // The clip list keeps growing across cases: with 5 clips before the action and 7 after it,
        // only the last two are judged.
        const std::size_t soundsBefore = audio->PlayedClips().size();

        c.act();

        const std::vector<std::string> all = audio->PlayedClips();
        const std::vector<std::string> sounds(all.begin() + static_cast<std::ptrdiff_t>(soundsBefore),
                                              all.end());
        if (c.press) {
            // Must be an ASSERT, because front() on an empty vector is undefined.
            ASSERT_FALSE(sounds.empty()) << c.name;
            EXPECT_EQ(sounds.front(), "click") << c.name;
        } else {
            EXPECT_TRUE(sounds.empty()) << c.name;
        }
        // The whole list is compared, so a second tap or a different preset fails a grant, and any
        // preset fails a refusal.
        const std::vector<int> expected =
            c.grant ? std::vector<int>{static_cast<int>(HapticType::LightImpact)} : std::vector<int>{};
        EXPECT_EQ(haptics->Presets(), expected) << c.name;
        w.RunFor(1.0f);  // let a merge or a rail change finish before the next case
    }
}
