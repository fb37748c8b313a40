// OfferPromptBase: a modal offer panel with a backdrop, an accept and a refuse button, whose actions the
// offer's controller installs each time it opens the panel.
#pragma once

#include "platform/event.h"
#include "platform/object.h"

#include <functional>

namespace engine {
class Button;
}

class OfferPromptBase : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> promptPanel;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::Button> acceptButton;
    std::function<void()> _onAcceptOffer;
    engine::Ref<engine::Button> refuseButton;
    std::function<void()> _onRefuseOffer;

    virtual void OpenPanel();
    virtual void ClosePanel();
    // The click handlers of the two buttons: run the stored action, which stays stored.
    virtual void Accept();
    virtual void Refuse();
    // Store the action (replacing any earlier one) and return this panel, so the calls chain.
    virtual OfferPromptBase& OnAccept(std::function<void()> onAcceptOffer);
    virtual OfferPromptBase& OnRefuse(std::function<void()> onRefuseOffer);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Event<>::Token _acceptToken = 0, _refuseToken = 0;
};
