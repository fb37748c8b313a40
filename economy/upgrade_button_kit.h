// The pieces the four upgrade buttons share: finding their parts by name, feedback, paying and the press
// animation.
#pragma once

#include "platform/object.h"

#include <string_view>
#include <type_traits>

namespace upgrade_kit {

// Part names inside an upgrade button, as the game screen layout names them.
inline constexpr std::string_view kCurrencyButton = "CurrencyButton";
inline constexpr std::string_view kCurrencyBG = "CurrencyBG";
inline constexpr std::string_view kPrice = "Price";
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kMax = "Max";
inline constexpr std::string_view kDeactiveButton = "DeactiveButton";
inline constexpr std::string_view kRewardedButton = "RewardedButton";
inline constexpr std::string_view kRewardedBG = "RewardedBG";
inline constexpr std::string_view kSpinner = "Spinner";
inline constexpr std::string_view kRewardedDeactiveButton = "RewardedDeactiveButton";

// Depth first below `root` (not root itself), inactive objects included.
engine::GameObject* FindPart(const engine::GameObject& root, std::string_view name);

template <class T>
void WirePart(engine::Ref<T>& field, const engine::GameObject& root, std::string_view name) {
    if (field) return;
    if (engine::GameObject* part = FindPart(root, name)) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            field = part;
        else if constexpr (std::is_same_v<T, engine::Transform>)
            field = &part->transform();
        else
            field = part->template GetComponent<T>();
    }
}

// Switches an object only when its state differs; a missing object is skipped.
void SetShown(engine::GameObject* object, bool shown);
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.get()) SetShown(&p->gameObject(), shown);
}
inline void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
    SetShown(part.get(), shown);
}

void PlayClick();
void LightHaptic();

// Spends through the currency display. False, with nothing spent, when there is no display or it refuses;
// the caller then cancels its whole action, so nothing is ever bought without payment.
bool Pay(int price, bool animated);
// Whether Pay would succeed now.
bool CanPay(int price);

// What a press does to a press animation still running on the same transform.
enum class Previous { Finish, Stop, Leave };
void ClickAnim(engine::Transform* tr, Previous previous, bool identifyReturn = true);

}  // namespace upgrade_kit
