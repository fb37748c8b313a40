// SizeUpButton: the upgrade button that moves the train to the next rail.
#pragma once

#include "economy/upgrade_button_kit.h"
#include "platform/object.h"

// Ties a paid button to the rail manager: the wiring binds SizeUp while the component is enabled,
// and IsMax, SetPriceText and SizeUp treat a missing rail manager like the last rail, with nothing
// left to buy.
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
    upgrade_kit::ButtonWiring _wiring;
};
