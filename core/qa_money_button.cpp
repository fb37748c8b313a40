// QAMoneyButton: 10000 at the press; held past 0.8 s, 10000^p every 0.3 s with p growing to about 1.55.
#include "core/qa_money_button.h"

#include "core/better_wait_for_seconds.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "platform/input.h"
#include "platform/time.h"

#include <cmath>

namespace QA {

// Grants money from pointer events in two stages. A press pays at once and starts HoldRoutine,
// which starts ContinuousRoutine if the button is still down after the hold time; a release stops
// both through their stored handles. Each payment goes through the UI manager to the currency
// display and is dropped when either is absent. Repeat amounts are powers cut down to whole
// numbers.
int QAMoneyButton::RepeatGrant(float p) {
    return static_cast<int>(std::pow(static_cast<float>(kPressGrant), p));
}

void QAMoneyButton::Awake() {
    if (!moneyButton) moneyButton = GetComponent<engine::Button>();
}

void QAMoneyButton::Grant(int amount) {
    auto* ui = Orvix::UI::UIManager::Instance();
    if (auto* currency = ui ? ui->GetCurrencyUI() : nullptr) currency->AddMoney(amount, false);
}

void QAMoneyButton::OnPointerDown(engine::PointerEventData&) {
    Grant(kPressGrant);
    // Ends the wait of an earlier press, so that two hold routines do not run side by side.
    world().routines().Stop(_hold);
    _hold = StartCoroutine(HoldRoutine());
}

void QAMoneyButton::OnPointerUp(engine::PointerEventData&) {
    world().routines().Stop(_hold);
    world().routines().Stop(_continuous);
    _hold = _continuous = {};
}

engine::Routine QAMoneyButton::HoldRoutine() {
    const double pressed = engine::Time::timeAsDouble();
    while (engine::Input::GetMouseButton(0) && engine::Time::timeAsDouble() - pressed < kHoldBeforeRepeat)
        co_await engine::NextFrame();
    if (engine::Input::GetMouseButton(0)) _continuous = StartCoroutine(ContinuousRoutine());
}

engine::Routine QAMoneyButton::ContinuousRoutine() {
    float p = 1;
    while (engine::Input::GetMouseButton(0)) {
        Grant(RepeatGrant(p));
        // The first repeat pays 10000 and the second 10000^1.05, about 15848. The limit is tested
        // before the step, so the last step may carry p past 1.5.
        if (p < 1.5f) p += 0.05f;
        co_await Orvix::Utilities::BetterWaitForSeconds::Wait(kRepeatEvery);
    }
}

}  // namespace QA
