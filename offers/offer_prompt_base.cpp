// OfferPromptBase: the panel's buttons, its open and close, and the installed actions.
#include "offers/offer_prompt_base.h"

#include "platform/ui.h"

// Connects the panel's two buttons to the actions a controller installs, and shows or hides the
// panel with its backdrop. A click goes through the virtual Accept or Refuse to the stored action.
// Awake adds the click handlers and OnDestroy removes them by token, so only the stored actions
// change from one offer to the next.
void OfferPromptBase::Awake() {
    engine::Ref<OfferPromptBase> self(*this);
    // Through the virtual slots, so a panel's own Accept or Refuse is the one called.
    if (engine::Button* accept = acceptButton.get())
        _acceptToken = accept->onClick.Add([self] {
            if (self) self->Accept();
        });
    if (engine::Button* refuse = refuseButton.get())
        _refuseToken = refuse->onClick.Add([self] {
            if (self) self->Refuse();
        });
}

void OfferPromptBase::OnDestroy() {
    if (engine::Button* accept = acceptButton.get()) accept->onClick.Remove(_acceptToken);
    if (engine::Button* refuse = refuseButton.get()) refuse->onClick.Remove(_refuseToken);
}

void OfferPromptBase::OpenPanel() {
    if (engine::GameObject* panel = promptPanel.get()) panel->SetActive(true);
    if (engine::GameObject* backdrop = overlay.get()) backdrop->SetActive(true);
}

void OfferPromptBase::ClosePanel() {
    if (engine::GameObject* panel = promptPanel.get()) panel->SetActive(false);
    if (engine::GameObject* backdrop = overlay.get()) backdrop->SetActive(false);
}

// Does not close the panel itself: with the actions from OfferController, a successful video
// closes it and a failed one leaves it open for another try. With no action installed, the click
// does nothing.
void OfferPromptBase::Accept() {
    if (_onAcceptOffer) _onAcceptOffer();
}

void OfferPromptBase::Refuse() {
    if (_onRefuseOffer) _onRefuseOffer();
}

OfferPromptBase& OfferPromptBase::OnAccept(std::function<void()> onAcceptOffer) {
    _onAcceptOffer = std::move(onAcceptOffer);
    return *this;
}

OfferPromptBase& OfferPromptBase::OnRefuse(std::function<void()> onRefuseOffer) {
    _onRefuseOffer = std::move(onRefuseOffer);
    return *this;
}
