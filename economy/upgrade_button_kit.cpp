// Shared pieces of the upgrade buttons.
#include "economy/upgrade_button_kit.h"

#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/game_economy.h"
#include "feedback/haptic_manager.h"
#include "feedback/sound_ctrl.h"
#include "platform/tween.h"

namespace upgrade_kit {

engine::GameObject* FindPart(const engine::GameObject& root, std::string_view name) {
    for (auto& child : root.children()) {
        if (child->name == name) return child.get();
        if (engine::GameObject* found = FindPart(*child, name)) return found;
    }
    return nullptr;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void PlayClick() {
    if (auto* sound = SoundCtrl::Instance()) sound->playAudio(AudioItemType::CLICK);
}

void LightHaptic() {
    Orvix::Haptic::HapticManager::Haptic(Orvix::Haptic::HapticType::LightImpact);
}

namespace {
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
            engine::Transform* t = target.get();
            if (!t) return;
            engine::Tween back = engine::tween::Scale(*t, glm::vec3(1), 0.1f).SetLink(t->gameObject());
            if (identifyReturn) back.SetId(id);
        });
}

}  // namespace upgrade_kit
