// OptionCtrl: the settings panel with the sound and vibration toggles.
#pragma once

#include "platform/object.h"

class OptionCtrl : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> soundIcon;  // shown while sound is on
    engine::Ref<engine::GameObject> vibeIcon;   // shown while vibration is on

    // Bound to the panel's controls.
    void OnSound();
    void OnVibe();
    void ShowUI();
    void CloseUI();

    bool hasAudio() const;
    void SetHasAudio(bool on);
    bool IsHaptic() const;
    void SetIsHaptic(bool on);

protected:
    void OnEnable() override;

private:
    void Refresh();
};
