// Shared pieces of the upgrade buttons.
#include "economy/upgrade_button_kit.h"

#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/game_economy.h"
#include "economy/money_formatter.h"
#include "feedback/haptic_manager.h"
#include "feedback/sound_ctrl.h"
#include "offers/spinner_btn.h"
#include "platform/localization.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "platform/ui.h"

#include <algorithm>

namespace upgrade_kit {

// Tests a child before descending into it, so the first match in depth-first order wins when parts
// share a name. A later sibling is reached only after the earlier child's whole subtree.
engine::GameObject* FindPart(const engine::GameObject& root, std::string_view name) {
    for (auto& child : root.children()) {
        if (child->name == name) return child.get();
        if (engine::GameObject* found = FindPart(*child, name)) return found;
    }
    return nullptr;
}

// Each lookup goes through WirePart, which leaves a field alone if it is already set, so
// references assigned beforehand win over the part names.
void WireCurrencyParts(const engine::GameObject& root, engine::Ref<engine::Button>& button,
                       engine::Ref<engine::Transform>& background, engine::Ref<engine::Text>& price,
                       engine::Ref<engine::GameObject>& deactive) {
    WirePart(button, root, kCurrencyButton);
    WirePart(background, root, kCurrencyBG);
    WirePart(price, root, kPrice);
    WirePart(deactive, root, kDeactiveButton);
}

void WireRewardedParts(const engine::GameObject& root, engine::Ref<engine::Button>& button,
                       engine::Ref<engine::Transform>& background,
                       engine::Ref<Orvix::Utilities::SpinnerBtn>& spinner) {
    WirePart(button, root, kRewardedButton);
    WirePart(background, root, kRewardedBG);
    WirePart(spinner, root, kSpinner);
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Keeps one token per subscription so that Unbind can remove exactly these. An empty onRewarded
// ends the work after the paid click and leaves the other two tokens as they were. Tokens are
// overwritten, so each call needs an Unbind before the next one.
void ButtonWiring::Subscribe(const engine::Ref<engine::Button>& paid, std::function<void()> onPaid,
                             const engine::Ref<engine::Button>& rewarded, std::function<void()> onRewarded,
                             std::function<void(RWCallback, std::string, bool)> onResult) {
    if (engine::Button* button = paid.get()) _paidToken = button->onClick.Add(std::move(onPaid));
    if (!onRewarded) return;
    if (engine::Button* button = rewarded.get()) _rewardedToken = button->onClick.Add(std::move(onRewarded));
    if (RWManager* rw = RWManager::Instance())
        _resultToken = rw->OnRewardedAdResultCallback.Add(std::move(onResult));
}

void ButtonWiring::Unbind(const engine::Ref<engine::Button>& paid,
                          const engine::Ref<engine::Button>& rewarded) {
    if (engine::Button* button = paid.get()) button->onClick.Remove(_paidToken);
    if (engine::Button* button = rewarded.get()) button->onClick.Remove(_rewardedToken);
    // Only a rewarded binding subscribed to the ad results.
    if (_resultToken)
        if (RWManager* rw = RWManager::Instance()) rw->OnRewardedAdResultCallback.Remove(_resultToken);
    // With the tokens back at 0, a repeated Unbind skips the ad-result removal and the wiring is
    // ready to bind again.
    _paidToken = _rewardedToken = _resultToken = 0;
}

void ShowPriceProgress(const engine::Ref<engine::GameObject>& overlay, int price) {
    engine::GameObject* cover = overlay.get();
    engine::Image* image = cover ? cover->GetComponent<engine::Image>() : nullptr;
    if (!image) return;
    image->type = engine::ImageType::Filled;
    image->fillMethod = engine::FillMethod::Vertical;
    image->fillOrigin = 1;  // the cover hangs from the top and shrinks as the balance grows
    double held = 0;
    if (price == 0)
        held = 1;
    else if (price > 0)
        held = Orvix::Economy::GameEconomy::PlayerMoney() / static_cast<double>(price);
    // The clamp keeps a balance above the price, or below zero, from pushing the fill outside 0 to
    // 1.
    image->SetFillAmount(1.0f - static_cast<float>(std::clamp(held, 0.0, 1.0)));
}

void SetPriceLabel(const engine::Ref<engine::Text>& label, int price) {
    // Nothing to pay reads as a gift, not as "$0".
    if (engine::Text* text = label.get())
        text->SetText(price <= 0
                          ? (engine::Localization::Has("Free") ? engine::Localization::Get("Free") : "FREE")
                          : Orvix::UI::Currency::MoneyFormatter::FormatMoney(price));
}

// The flag is raised before the video is requested, so further presses only play the click until
// RewardedResult lowers it.
void RewardedPress(bool& rwClicked, const std::string& key) {
    PlayClick();
    if (rwClicked) return;
    rwClicked = true;
    if (RWManager* rw = RWManager::Instance()) rw->ShowRewarded(key, false);
}

// Shows the spinner and lowers the flag for any result, whichever key it carries; the key and the
// success matter only for the returned answer.
bool RewardedResult(const engine::Ref<Orvix::Utilities::SpinnerBtn>& spinner, bool& rwClicked,
                    RWCallback result, const std::string& rewardType, const std::string& key) {
    SetShown(spinner, true);
    rwClicked = false;
    return result == RWCallback::Success && rewardType == key;
}

void PlayClick() {
    if (auto* sound = SoundCtrl::Instance()) sound->playAudio(AudioItemType::CLICK);
}

void LightHaptic() {
    Orvix::Haptic::HapticManager::Haptic(Orvix::Haptic::HapticType::LightImpact);
}

namespace {
// Null when the UI manager or its currency display does not exist. CanPay and Pay both turn that
// into a refusal.
Orvix::UI::Currency::CurrencyUI* Display() {
    auto* ui = Orvix::UI::UIManager::Instance();
    return ui ? ui->GetCurrencyUI() : nullptr;
}
}  // namespace

bool CanPay(int price) {
    return Display() && Orvix::Economy::GameEconomy::HasPlayerEnoughMoney(price);
}

bool Pay(int price, bool animated) {
    auto* display = Display();
    return display && display->SpendMoney(price, animated);
}

// Scales to 0.9 in 0.2 seconds and then back to 1 in 0.1. The transform's address serves as the
// tween id, which is how a later press finds the animation still running on it; Leave does not
// touch that one.
void ClickAnim(engine::Transform* tr, Previous previous, bool identifyReturn) {
    if (!tr) return;
    const void* id = tr;
    if (previous == Previous::Finish) engine::tween::Complete(id);
    if (previous == Previous::Stop) engine::tween::Kill(id);
    engine::Ref<engine::Transform> target(tr);
    engine::tween::Scale(*tr, glm::vec3(0.9f), 0.2f)
        .SetId(id)
        .SetLink(tr->gameObject())
        .OnComplete([target, id, identifyReturn] {
            // The reference is resolved again here because the transform may be gone by the time
            // the shrink ends.
            engine::Transform* t = target.get();
            if (!t) return;
            engine::Tween back = engine::tween::Scale(*t, glm::vec3(1), 0.1f).SetLink(t->gameObject());
            // Without the id a later Finish or Stop cannot find the return half and acts on the
            // shrink half alone.
            if (identifyReturn) back.SetId(id);
        });
}

}  // namespace upgrade_kit
