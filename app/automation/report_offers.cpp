// The offers' section of the headless report: what each offer showed, was asked, refused and granted, and
// the rocket boost now.
#include "app/automation/report.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "offers/auto_click_button.h"
#include "offers/auto_click_prompt_controller.h"
#include "offers/epic_gate_prompt_controller.h"
#include "offers/low_tier_prompt_controller.h"
#include "offers/mini_low_tier_button.h"
#include "offers/mini_rocket_boost_button.h"
#include "offers/rocket_boost_prompt_controller.h"
#include "platform/world.h"
#include "train/cart_manager.h"
#include "train/rocket.h"

#include <algorithm>

namespace {

// A panel and its side button count as one offer: the side button asks again for the same reward.
nlohmann::json Offer(const OfferStats* panel, const OfferStats* side) {
    const OfferStats none;
    const OfferStats& p = panel ? *panel : none;
    const OfferStats& s = side ? *side : none;
    return {{"shown", p.shown},
            {"accepted", p.accepted + s.accepted},
            {"refused", p.refused},
            {"granted", p.granted + s.granted}};
}

template <class T>
const OfferStats* StatsOf(T* component) {
    return component ? &component->stats : nullptr;
}

void OffersSection(nlohmann::json& report, engine::World& world) {
    auto* ui = Orvix::UI::UIManager::Instance();
    nlohmann::json offers;
    offers["rocketBoost"] = Offer(StatsOf(RocketBoostPromptController::Instance()),
                                  StatsOf(ui ? ui->miniRocketBoostButton.get() : nullptr));
    offers["autoClick"] = Offer(StatsOf(AutoClickPromptController::Instance()),
                                StatsOf(ui ? ui->AutoClickButton.get() : nullptr));
    offers["lowTier"] = Offer(StatsOf(LowTierPromptController::Instance()),
                              StatsOf(ui ? ui->miniLowTierButton.get() : nullptr));
    offers["epicGate"] = Offer(StatsOf(world.FindFirstObjectOfType<EPICGatePromptController>()), nullptr);
    report["offers"] = std::move(offers);

    CartManager* carts = CartManager::Instance();
    const bool active = PrefKey::hasRocket.Get() == 1;
    const Rocket* rocket = carts ? carts->GetRocket() : nullptr;
    report["rocket"] = {
        {"active", active},
        {"remainingSeconds", active && rocket ? std::max(0.0f, rocket->CurrentRocketDuration) : 0.0f},
        {"boosts", PrefKey::rocketCount.Get()}};
}

const bool registered = (AddReportSection(OffersSection), true);

}  // namespace
