// CurrencyUI: the on-screen balance, the one path by which money enters or leaves the store.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/tween.h"

#include <glm/glm.hpp>

#include <functional>

namespace engine {
class Text;
}

namespace Orvix::UI::Currency {

class MoneyIconGroup;

class CurrencyUI : public engine::Behaviour {
public:
    engine::Ref<MoneyIconGroup> moneyIconGroup;
    engine::Ref<engine::Text> moneyText;
    bool isMoneyCounting = false;
    engine::Ref<engine::Transform> target;
    engine::Template moneyIconTemplate;
    float moneyAnimationDuration = 1.5f;
    float currentMoney = 0;
    float nextMoney = 0;

    // Credits an earning at once, always. While an add or a spend is being shown the label is left to that
    // animation, which ends on the true balance.
    void AddMoney(int amount, bool isAnimated);
    // Credits an amount and flies up to ten icons from a world position to the balance.
    void AddMoney(int amount, const glm::vec3& from, bool multiple);
    // Flies `count` coins from a world point to the balance's icon, each bumping it as it lands. For show
    // only: the money is already in. Returns how many coins took off (none when the point is off screen).
    int ShowCoinsFrom(const glm::vec3& worldFrom, int count, float seconds);
    // Debits a price and counts the label down. Returns false, changing nothing, when the balance is short
    // (the warning "Not enough money" is logged); callers cancel their action then.
    bool SpendMoney(int amount, bool isAnimated);

    // The amount the label shows now.
    double shownMoney() const { return _shownMoney; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    engine::Routine AnimatedAdd();
    engine::Routine FlyIcons(int amount, glm::vec3 from, bool multiple, float next);
    // An icon from the pool "MoneyIcon" flying from a screen point to `target`; switched off on arrival.
    engine::GameObject* LaunchIcon(const glm::vec3& screenFrom, float seconds, engine::Ease ease,
                                   std::function<void()> arrived);
    void FinishAdd();
    void PunchScale(engine::Transform& what, float amount);
    void ShowMoney(double value);

    double _shownMoney = 0;
    bool _addShowing = false;  // an animated add's routine is waiting to write the label
};

}  // namespace Orvix::UI::Currency
