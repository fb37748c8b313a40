// OptionCtrl: toggles stored in the preference store, icons refreshed from them, shown and hidden by scale.
#include "feedback/option_ctrl.h"

#include "core/pref_keys.h"
#include "feedback/sound_ctrl.h"

namespace {
void Click() {
    if (SoundCtrl* sound = SoundCtrl::Instance()) sound->playAudio(AudioItemType::CLICK);
}
}  // namespace

bool OptionCtrl::hasAudio() const {
    return PrefKey::HasAudio.Get() > 0;
}
void OptionCtrl::SetHasAudio(bool on) {
    PrefKey::HasAudio.Set(on ? 1 : 0);
}
bool OptionCtrl::IsHaptic() const {
    return PrefKey::IsHaptic.Get() > 0;
}
void OptionCtrl::SetIsHaptic(bool on) {
    PrefKey::IsHaptic.Set(on ? 1 : 0);
}

void OptionCtrl::OnEnable() {
    Refresh();
}

void OptionCtrl::Refresh() {
    if (soundIcon) soundIcon->SetActive(hasAudio());
    if (vibeIcon) vibeIcon->SetActive(IsHaptic());
}

// The click comes before the toggle: it sounds when sound is switched off, not when switched on.
void OptionCtrl::OnSound() {
    Click();
    SetHasAudio(!hasAudio());
    Refresh();
}

void OptionCtrl::OnVibe() {
    Click();
    SetIsHaptic(!IsHaptic());
    Refresh();
}

// The panel stays active while hidden; only its scale changes.
void OptionCtrl::ShowUI() {
    Click();
    transform().SetLocalScale(glm::vec3(1));
}

void OptionCtrl::CloseUI() {
    Click();
    transform().SetLocalScale(glm::vec3(0));
}
