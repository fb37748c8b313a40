// SizeUpButton: the upgrade button that moves the train to the next rail.
#pragma once

#include "platform/event.h"
#include "platform/object.h"

namespace engine {
class Text;
class Button;
}  // namespace engine

class SizeUpButton : public engine::Behaviour {
public:
    engine::Ref<engine::Text> _price;
    engine::Ref<engine::Text> _level;
    engine::Ref<engine::Transform> _currencyBG;
    engine::Ref<engine::GameObject> _deactiveButton;
    engine::Ref<engine::GameObject> _maxText;
    engine::Ref<engine::Button> button;

    void SetPriceText(int price, int level);
    void SetLevelText(int level);
    bool IsMax() const;
    void SetInteractable(bool b);
    void SizeUp();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Event<>::Token _clickToken = 0;
};
