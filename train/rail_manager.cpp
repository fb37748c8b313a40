// RailManager: builds the rail at the stored index, swaps it on a size-up and answers the gate queries.
#include "train/rail_manager.h"

#include "control/touch_controls.h"
#include "core/pref_keys.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/game_economy.h"
#include "economy/size_up_button.h"
#include "economy/upgrade_ui.h"
#include "offers/auto_click_prompt_controller.h"
#include "offers/rocket_boost_prompt_controller.h"
#include "platform/camera.h"
#include "platform/debug_log.h"
#include "platform/tween.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/flag_rewarded.h"
#include "train/specail_flag.h"

namespace {
// Keeps the stored rail index and the built rail in step. LoadRail reads that index, instantiates
// the matching template, starts shrinking the previous rail, then refreshes carts, gates, price
// and buttons around the new one. NextRail pays, raises the index and calls LoadRail, so the index
// must be stored first. LoadAnim grows the new rail and, once it is full size, starts its rewarded
// flags. The gate queries share the flag list that LoadRail gathers.
UpgradeUI* Upgrades() {
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->GetUpgradeUI() : nullptr;
}
}  // namespace

int RailManager::RailIndex() const {
    return PrefKey::RailIndex.Get();
}
// Writes the store and nothing else; the rail on screen changes when LoadRail next runs.
void RailManager::SetRailIndex(int index) {
    PrefKey::RailIndex.Set(index);
}

void RailManager::Awake() {
    mainCamera = engine::Camera::main();
    // Cleared at startup, before the first rail loads, so a value left from an earlier session
    // does not count as a running rocket.
    PrefKey::hasRocket.Set(0);
    LoadRail();
    if (PrefKey::isRocketBoostPromptShown.Get() == 0) {
        PrefKey::rocketTimerStart.Set(0);
        CartManager* carts = CartManager::Instance();
        auto* prompt = RocketBoostPromptController::Instance();
        // The delay is read from rocketSpeed, so without it no prompt is scheduled.
        if (prompt && carts && carts->rocketSpeed)
            StartCoroutine(prompt->DisplayPromptDelayed(carts->rocketSpeed->RocketPromptDelayTime));
    }
    if (PrefKey::isAutoClickPromptShown.Get() == 0) {
        PrefKey::autoClickTimerStart.Set(0);
        if (auto* prompt = AutoClickPromptController::Instance())
            StartCoroutine(prompt->DisplayPromptDelayed(140));
    }
}

// Builds the rail for the stored index and retires the one before it. With an empty list it
// returns before touching the camera, the carts or the current rail.
void RailManager::LoadRail() {
    const int count = GetRailCount();
    if (count == 0) {
        engine::Debug::LogError("RailManager: no rails to load", this);
        return;
    }
    int index = RailIndex();
    if (index < 0 || index >= count) {
        // Only a damaged store holds such an index; play the nearest real rail and keep the store truthful.
        index = index < 0 ? 0 : count - 1;
        engine::Debug::LogWarning("RailIndex " + std::to_string(RailIndex()) +
                                      " is outside the rail list; using " + std::to_string(index),
                                  this);
        SetRailIndex(index);
    }
    const engine::Template& railTemplate = _railList.rails[static_cast<std::size_t>(index)];
    CartManager* carts = CartManager::Instance();

    // Built before the camera move, which reads its placement from the new rail's camPos.
    engine::GameObject& next = engine::Instantiate(railTemplate, glm::vec3(0), glm::quat(1, 0, 0, 0));
    Rail* nextRail = next.GetComponent<Rail>();
    if (engine::Camera* camera = mainCamera.get(); camera && nextRail && nextRail->camPos) {
        engine::tween::Move(camera->transform(), nextRail->camPos->position(), camSpeed)
            .SetEase(engine::Ease::InSine)
            .SetLink(camera->gameObject());
        engine::tween::Rotate(camera->transform(), nextRail->camPos->rotation(), camSpeed)
            .SetEase(engine::Ease::InSine)
            .SetLink(camera->gameObject());
    }

    // _currentRail still points at the previous rail here; on the first load it is null and this
    // whole step is skipped.
    if (Rail* old = _currentRail.get()) {
        if (carts) carts->CartsScaleDown(camSpeed * 0.5f);
        engine::Ref<engine::GameObject> oldObject(old->gameObject());
        // Runs about half a second later, so it holds a Ref and checks it instead of trusting a
        // raw pointer.
        auto removeOld = [oldObject] {
            if (engine::GameObject* o = oldObject.get()) engine::Destroy(o);
            if (auto* touch = TouchControls::Instance()) touch->SpeedDown();
        };
        if (engine::GameObject* holder = old->meshHolder.get())
            engine::tween::Scale(holder->transform(), glm::vec3(0), 0.5f)
                .SetLink(*holder)
                .OnComplete(removeOld);
        else
            engine::tween::DelayedCall(0.5f, removeOld);
    }

    // Must come before LoadAnim, which works on _currentRail. If the template has no Rail this
    // becomes null, and CheckRailHasSpace then answers false.
    _currentRail = nextRail;
    if (!nextRail) {
        engine::Debug::LogError("RailManager: rail template " + std::to_string(index) + " has no Rail", this);
        return;
    }
    if (auto* touch = TouchControls::Instance()) touch->SetSpeedLimits();
    if (carts) {
        carts->UpdatePath();
        carts->SetSpeed(nextRail->properties.minSpeed);
        carts->CartsScaleUp(camSpeed * 0.5f);
    }
    LoadAnim();

    // The entries belong to the previous rail, so the list is emptied before the new rail's gates
    // are added.
    _specailFlags.clear();
    for (SpecailFlag* flag : next.GetComponentsInChildren<SpecailFlag>(true))
        _specailFlags.emplace_back(flag);

    // The price takes the zero-based index while the label counts from one: index 0 shows level 1.
    Orvix::Economy::GameEconomy::SetSizeUpPrice(sizeUpPrice.CalcultePrice(index));
    if (UpgradeUI* upgrades = Upgrades()) {
        if (SizeUpButton* button = upgrades->sizeButton.get()) button->SetLevelText(index + 1);
        upgrades->CheckButtons();
    }
}

// Sets the rail to zero scale and grows it over half of camSpeed, 0.5 s at the default of 1. The
// manager and the rail are captured as separate Refs because either may be gone when the growth
// ends.
void RailManager::LoadAnim() {
    Rail* rail = _currentRail.get();
    if (!rail) return;
    rail->transform().SetLocalScale(glm::vec3(0));
    engine::Ref<RailManager> self(this);
    engine::Ref<Rail> grown(rail);
    engine::tween::Scale(rail->transform(), glm::vec3(1), camSpeed * 0.5f)
        .SetLink(rail->gameObject())
        .OnComplete([self, grown] {
            Rail* r = grown.get();
            if (!r) return;
            // On index 0 the rewarded flags wait 5 s, on later rails 0.5 s. A missing manager
            // counts as index 0.
            const float delay = (self ? self->RailIndex() : 0) == 0 ? 5.0f : 0.5f;
            for (auto& flag : r->rewardedFlags)
                if (flag) flag->StartAnim(delay);
            if (!self) return;
            // While confettiOn is false, a finished growth only switches it on, so by default the
            // first rail appears without particles and later ones play them.
            if (self->confettiOn)
                r->PlayParticls();
            else
                self->confettiOn = true;
        });
}

// Moves to the next rail. With 5 rails, index 4 gives 4 + 1 >= 5 and stops before any payment.
void RailManager::NextRail() {
    // On the last rail there is nothing to buy: taking the price would lose the player's money.
    if (RailIndex() + 1 >= GetRailCount()) {
        engine::Debug::LogWarning("NextRail: already on the last rail", this);
        return;
    }
    // Stays in scope until the function returns, so the payment, the new index and the work of
    // LoadRail all happen during the batch.
    engine::PrefsBatch batch;
    // A refused payment buys nothing; a free rail would be a wrong result too.
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (auto* currency = ui->GetCurrencyUI())
            if (!currency->SpendMoney(Orvix::Economy::GameEconomy::SizeUpPrice(), true)) return;
    SetRailIndex(RailIndex() + 1);
    LoadRail();
}

// The comparison is strict: with a maximum of 6, five carts leave space and six do not.
bool RailManager::CheckRailHasSpace() const {
    CartManager* carts = CartManager::Instance();
    Rail* rail = _currentRail.get();
    if (!carts || !rail) return false;
    return static_cast<int>(carts->carts.size()) < rail->properties.maxCartCount;
}

// Returns the first gate of the type that is still locked, despite the name, or null when none is
// left. Destroyed gates are skipped.
SpecailFlag* RailManager::getUnlockEpicGate(SpecailFlagType type) {
    for (auto& ref : _specailFlags) {
        SpecailFlag* flag = ref.get();
        if (flag && flag->FlagType == type && !flag->GetFlagIDToWatched()) return flag;
    }
    return nullptr;
}

// Unlocks at most one gate per call; the stored unlock makes the next search pass over it.
void RailManager::AddEpicGate(SpecailFlagType type) {
    if (SpecailFlag* flag = getUnlockEpicGate(type)) flag->FlagReward();
}

bool RailManager::HasUnlockSharkGate() {
    return getUnlockEpicGate(SpecailFlagType::Shark) != nullptr;
}
bool RailManager::HasUnlockDragonGate() {
    return getUnlockEpicGate(SpecailFlagType::Dragon) != nullptr;
}
