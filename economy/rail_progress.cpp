// RailProgress: rail number and size-up share, refreshed when they change.
#include "economy/rail_progress.h"

#include "core/pref_keys.h"
#include "economy/game_economy.h"
#include "economy/upgrade_button_kit.h"
#include "platform/localization.h"
#include "platform/ui.h"
#include "train/rail_manager.h"

#include <algorithm>
#include <string>

// Polls the saved rail index and the balance each frame and turns them into a label and a
// horizontal fill. Awake has to find the image and the text parameters before Update can show
// anything. Update derives a one-based rail number, passes it to ShowRail, which skips unchanged
// values, and sets the fill from SizeUpShare.
float RailProgress::SizeUpShare(double balance, int price, bool lastRail) {
    if (lastRail || price <= 0) return 1;
    // Written as a negation so that a NaN balance also gives 0, as zero and negative ones do.
    if (!(balance > 0)) return 0;
    return static_cast<float>(std::min(1.0, balance / price));
}

void RailProgress::Awake() {
    upgrade_kit::WirePart(fill, gameObject(), "Fill");
    if (engine::Image* image = fill.get()) {
        image->type = engine::ImageType::Filled;
        image->fillMethod = engine::FillMethod::Horizontal;
        image->fillOrigin = 0;
        image->SetFillAmount(0);
    }
    _params = GetComponent<engine::LocalizationParams>();
    if (!_params) _params = &gameObject().AddComponent<engine::LocalizationParams>();
}

void RailProgress::ShowRail(int rail, int rails) {
    if (rail == _shownRail && rails == _shownRails) return;
    _shownRail = rail;
    _shownRails = rails;
    if (engine::LocalizationParams* params = _params.get()) {
        params->SetParameterValue("Rail", std::to_string(rail), false);
        params->SetParameterValue("Rails", std::to_string(rails));
    }
}

void RailProgress::Update() {
    RailManager* rails = RailManager::Instance();
    const int count = rails ? std::max(1, rails->GetRailCount()) : 1;
    // The count is at least 1, so the upper bound cannot fall below the lower one, as std::clamp
    // requires. With 4 rails a saved 7 becomes 3, shown as rail 4.
    const int index = std::clamp(PrefKey::RailIndex.Get(), 0, count - 1);
    ShowRail(index + 1, count);
    if (engine::Image* image = fill.get())
        image->SetFillAmount(SizeUpShare(Orvix::Economy::GameEconomy::PlayerMoney(),
                                         Orvix::Economy::GameEconomy::SizeUpPrice(), index + 1 >= count));
}
