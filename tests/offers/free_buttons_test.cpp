// The three FREE buttons of the upgrade panel through the real gateway, ad manager and a scripted package.
#include "ads/ad_manager.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/buy_button.h"
#include "economy/income_button.h"
#include "economy/merge_button.h"
#include "economy/upgrade_ui.h"
#include "offers/rw_manager.h"
#include "offers/spinner_btn.h"
#include "platform/input.h"
#include "platform/scripted_ads.h"
#include "platform/ui.h"
#include "support/game_world.h"
#include "train/cart_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using engine::AdFormat;

namespace {

// The game screen on a scripted package, with the ad manager and the gateway made as the first scene makes
// them: before the buttons subscribe.
class FreeWorld {
public:
    // Both `ads` and the manager must exist before StartAndRestore(): the backend goes in first,
    // then the manager and the gateway, and only then the scene that holds the buttons. With
    // `fill` false the script delivers no video, which is how a test gets buttons with nothing to
    // show.
    explicit FreeWorld(bool fill = true) {
        auto backend = std::make_unique<engine::ScriptedAds>();
        // Taken before the move below hands the backend over, so tests can go on scripting it and
        // counting its calls. The pointer is usable only while this backend stays installed.
        ads = backend.get();
        ads->script.fill = fill;
        engine::Ads::SetBackend(std::move(backend));
        auto& manager = engine::GameObject::Create("ADManager").AddComponent<ADManager>();
        manager.VideoADUnit = "video";
        manager.BannerADUnit = "banner";
        manager.InterstitialADUnit = "inter";
        engine::GameObject::Create("RWManager").AddComponent<RWManager>();
        w.StartAndRestore();
        w.RunFor(0.5f);  // the preload arrives and the spinners open their buttons
    }
    // The backend is global and would otherwise carry over into the next test. This body runs
    // before the members are destroyed, so the world `w` is torn down with the scripted package
    // already gone.
    ~FreeWorld() { engine::Ads::SetBackend(nullptr); }

    // Aims at the centre of the button's rect on screen instead of calling its handler, so the tap
    // takes the same way through input as a player's. The step afterwards lets the frame process
    // it.
    void Tap(engine::Button* button) {
        engine::Input::Tap(button->GetComponent<engine::RectTransform>()->screenRect().center());
        w.Step();
    }
    UpgradeUI& panel() { return *Orvix::UI::UIManager::Instance()->GetUpgradeUI(); }

    GameWorld w;
    engine::ScriptedAds* ads = nullptr;
};

// One row per button, so each test runs the same script on all three. The functions take the panel
// or the world as an argument because every row gets a new FreeWorld; a stored button pointer
// would outlive its scene. `prepare` sets up what the button needs, and `granted` reads the
// upgrade from the game's own state, not from the button.
struct Free {
    const char* name;
    std::function<engine::Button*(UpgradeUI&)> button;
    std::function<bool(UpgradeUI&)> clicked;
    std::function<void(FreeWorld&)> prepare;
    std::function<bool(FreeWorld&)> granted;
};

const std::vector<Free>& All() {
    // The expected results start from a fresh game: buying turns an empty train into {0}, merging
    // turns {0, 0, 0} into {1}, and income goes to level 1. `granted` compares exact values, so an
    // upgrade granted twice fails as well.
    static const std::vector<Free> all = {
        {"buy", [](UpgradeUI& p) { return p.buyButton->rewardedButton.get(); },
         [](UpgradeUI& p) { return p.buyButton->rwClicked; }, [](FreeWorld&) {},
         [](FreeWorld& f) { return f.w.TrainLevels() == std::vector<int>{0}; }},
        {"merge", [](UpgradeUI& p) { return p.mergeButton->rewardedButton.get(); },
         [](UpgradeUI& p) { return p.mergeButton->rwClicked; },
         [](FreeWorld& f) {
             // A merge needs three carts of one level. The train is changed directly here, so the
             // panel is told to check its buttons again.
             f.w.Train({0, 0, 0});
             f.panel().CheckButtons();
         },
         [](FreeWorld& f) { return f.w.TrainLevels() == std::vector<int>{1}; }},
        {"income", [](UpgradeUI& p) { return p.incomeButton->rewardedButton.get(); },
         [](UpgradeUI& p) { return p.incomeButton->rwClicked; }, [](FreeWorld&) {},
         [](FreeWorld&) { return PrefKey::IncomeLv.Get() == 1; }},
    };
    return all;
}

TEST(FreeButtons, AWatchedVideoGrantsTheFreeUpgradeOnce) {
    for (const Free& free : All()) {
        SCOPED_TRACE(free.name);
        FreeWorld f;
        free.prepare(f);
        engine::Button* button = free.button(f.panel());
        ASSERT_TRUE(button->interactable()) << "a video is ready";
        // The count is cumulative, so the test compares it with this starting value.
        const int shows = f.ads->Count("Show", AdFormat::Rewarded);
        f.ads->script.finishShows = false;  // the video plays until the test ends it
        f.Tap(button);
        f.Tap(button);  // a second tap before the result starts nothing
        EXPECT_EQ(f.ads->Count("Show", AdFormat::Rewarded), shows + 1);
        f.w.RunFor(1);
        EXPECT_FALSE(free.granted(f)) << "not before the video ends";
        f.ads->Finish(AdFormat::Rewarded);
        // Long enough for the upgrade to land and for the next video to load, which the last check
        // relies on.
        f.w.RunFor(2);
        EXPECT_TRUE(free.granted(f));
        EXPECT_FALSE(free.clicked(f.panel()));
        EXPECT_TRUE(button->interactable()) << "the next video is loaded";
    }
}

TEST(FreeButtons, ClosingTheVideoEarlyGrantsNothingAndTheButtonWorksAgain) {
    for (const Free& free : All()) {
        SCOPED_TRACE(free.name);
        FreeWorld f;
        free.prepare(f);
        engine::Button* button = free.button(f.panel());
        // The video now closes without its reward, so the gateway reports a failure.
        f.ads->script.closeBeforeReward = true;
        f.Tap(button);
        f.w.RunFor(0.1f);
        EXPECT_FALSE(free.granted(f));
        EXPECT_FALSE(free.clicked(f.panel())) << "the request ended";
        // Gives the next video time to load; the button has to be usable again before the second
        // attempt.
        f.w.RunFor(0.5f);
        f.ads->script.closeBeforeReward = false;
        ASSERT_TRUE(button->interactable());
        f.Tap(button);
        f.w.RunFor(2);
        EXPECT_TRUE(free.granted(f));
    }
}

TEST(FreeButtons, WithoutAVideoTheButtonSpinsAndARequestEndsInARefusal) {
    FreeWorld f(/*fill=*/false);
    EXPECT_TRUE(f.panel().incomeButton->spinner->gameObject().activeSelf());
    EXPECT_FALSE(f.panel().incomeButton->rewardedButton->interactable());
    // The buy button's room rule opens it anyway; a request then ends in a refusal, not a dead button.
    engine::Button* buy = f.panel().buyButton->rewardedButton.get();
    ASSERT_TRUE(buy->interactable());
    f.Tap(buy);
    f.w.RunFor(0.2f);
    // A flag left set would mean the request is still waiting for a result. The refusal has to
    // clear it without giving a cart.
    EXPECT_FALSE(f.panel().buyButton->rwClicked);
    EXPECT_TRUE(f.w.TrainLevels().empty());
}

}  // namespace
