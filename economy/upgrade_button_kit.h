// The pieces the four upgrade buttons share: finding their parts by name, their click and ad subscriptions,
// the price label, the rewarded offer, feedback, paying and the press animation.
#pragma once

#include "offers/rw_manager.h"
#include "platform/event.h"
#include "platform/object.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {
class Text;
class Button;
}  // namespace engine
namespace Orvix::Utilities {
class SpinnerBtn;
}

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

// The parts every button has: the paid button, its background, the price label and the cover shown while it
// cannot be bought.
void WireCurrencyParts(const engine::GameObject& root, engine::Ref<engine::Button>& button,
                       engine::Ref<engine::Transform>& background, engine::Ref<engine::Text>& price,
                       engine::Ref<engine::GameObject>& deactive);
// The parts of a video offer: its button, background and spinner.
void WireRewardedParts(const engine::GameObject& root, engine::Ref<engine::Button>& button,
                       engine::Ref<engine::Transform>& background,
                       engine::Ref<Orvix::Utilities::SpinnerBtn>& spinner);

// Switches an object only when its state differs; a missing object is skipped.
void SetShown(engine::GameObject* object, bool shown);
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (T* p = part.get()) SetShown(&p->gameObject(), shown);
}
inline void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
    SetShown(part.get(), shown);
}

// The subscriptions an upgrade button holds while enabled: its paid button's click and, for a button with a
// video offer, the rewarded button's click and the ad result. Handlers reach the button through a weak
// reference, so a destroyed button is never called.
class ButtonWiring {
public:
    template <class B>
    void Bind(B& owner, const engine::Ref<engine::Button>& paid, void (B::*onPaid)()) {
        Subscribe(paid, Call(engine::Ref<B>(owner), onPaid), nullptr, nullptr, nullptr);
    }
    // Also sends the rewarded button's click to the owner's RewardedClick and the ad result to GiveRewarded.
    template <class B>
    void BindRewarded(B& owner, const engine::Ref<engine::Button>& paid, void (B::*onPaid)(),
                      const engine::Ref<engine::Button>& rewarded) {
        engine::Ref<B> self(owner);
        Subscribe(paid, Call(self, onPaid), rewarded, Call(self, &B::RewardedClick),
                  [self](RWCallback result, std::string key, bool flag) {
                      if (self) self->GiveRewarded(result, std::move(key), flag);
                  });
    }
    // Takes the buttons as the owner's fields hold them now.
    void Unbind(const engine::Ref<engine::Button>& paid,
                const engine::Ref<engine::Button>& rewarded = nullptr);

private:
    template <class B>
    static std::function<void()> Call(engine::Ref<B> self, void (B::*handler)()) {
        return [self, handler] {
            if (B* owner = self.get()) (owner->*handler)();
        };
    }
    void Subscribe(const engine::Ref<engine::Button>& paid, std::function<void()> onPaid,
                   const engine::Ref<engine::Button>& rewarded, std::function<void()> onRewarded,
                   std::function<void(RWCallback, std::string, bool)> onResult);

    engine::Event<>::Token _paidToken = 0, _rewardedToken = 0;
    engine::Event<RWCallback, std::string, bool>::Token _resultToken = 0;
};

// Lets the button show through the lower part of its "not now" overlay in proportion to how much of
// `price` the balance holds; a price below 0 means money is not what blocks it, and covers it whole.
void ShowPriceProgress(const engine::Ref<engine::GameObject>& overlay, int price);

// The price in the money format; a missing label is skipped.
void SetPriceLabel(const engine::Ref<engine::Text>& label, int price);

// The rewarded button's press: one video per button until its result arrives.
void RewardedPress(bool& rwClicked, const std::string& key);
// Takes an ad result as a button with that key sees it and answers whether it is this button's reward.
bool RewardedResult(const engine::Ref<Orvix::Utilities::SpinnerBtn>& spinner, bool& rwClicked,
                    RWCallback result, const std::string& rewardType, const std::string& key);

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
