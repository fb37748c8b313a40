// The common life of an offer: a controller opens its panel, asks the gateway for a video under its own key
// and grants only on its own success; a side button asks again from the screen edge; the two boost side
// buttons also count their boost down on a ring.
#pragma once

#include "offers/offer_prompt_base.h"
#include "offers/rw_manager.h"
#include "offers/spinner_btn.h"
#include "platform/localization.h"
#include "platform/object.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <functional>
#include <string>

// What one offer did this run, for reports.
struct OfferStats {
    int shown = 0;
    int accepted = 0;  // videos asked for
    int refused = 0;
    int granted = 0;
};

namespace offer_life {

void PlayClick();
void LightTap();
// Re-gates the button behind its spinner, which shows again and opens the button once a video is ready.
void ShowSpinner(Orvix::Utilities::SpinnerBtn* spinner);
// The next boost's whole seconds for `count` boosts granted so far (0 without boost settings).
int NextBoostSeconds(int count);
void SetParameter(engine::GameObject* holder, const std::string& token, int value);

using ResultHandler = std::function<void(RWCallback, const std::string&, bool)>;

// One registration with the gateway. Adding twice keeps one: a second handler for one request would
// grant its reward twice.
class GatewayListener {
public:
    void Add(ResultHandler handler);
    void Remove();
    bool registered() const { return _token != 0 && _gateway; }

private:
    engine::Ref<RWManager> _gateway;
    engine::Event<RWCallback, std::string, bool>::Token _token = 0;
};

// The countdown ring of a boost side button: the fill runs from its value to 0 over the boost, the counter
// shows the whole seconds left; `done` runs when it ends.
void StartCountdown(engine::GameObject& owner, engine::Image* fill, engine::Text* counter, float duration,
                    std::function<void()> done);

}  // namespace offer_life

template <class Base>
class OfferController : public Base {
public:
    bool _canWatchAd = true;
    bool rwClicked = false;
    engine::Ref<Orvix::Utilities::SpinnerBtn> spinner;
    engine::Ref<engine::GameObject> _noThanksButton;
    OfferStats stats;

    virtual std::string RewardKey() const = 0;
    virtual OfferPromptBase* Panel() const = 0;
    bool registered() const { return _listener.registered(); }

    void WatchSkinAd() {
        if (!_canWatchAd) return;
        _canWatchAd = false;
        rwClicked = true;
        ++stats.accepted;
        offer_life::LightTap();
        if (RWManager* gateway = RWManager::Instance()) gateway->ShowRewarded(RewardKey(), false);
    }

    void GiveRewarded(RWCallback result, const std::string& rewardType, bool) {
        rwClicked = false;
        _canWatchAd = true;
        offer_life::ShowSpinner(spinner.get());
        if (result != RWCallback::Success || rewardType != RewardKey()) return;
        Unregister();
        ++stats.granted;
        offer_life::LightTap();
        Grant();
        if (OfferPromptBase* panel = Panel()) panel->ClosePanel();
    }

protected:
    virtual void Grant() = 0;
    virtual void Refuse() {
        ++stats.refused;
        if (OfferPromptBase* panel = Panel()) panel->ClosePanel();
        Unregister();
    }

    void Register() {
        engine::Ref<OfferController> self(*this);
        _listener.Add([self](RWCallback r, const std::string& type, bool flag) {
            if (OfferController* c = self.get()) c->GiveRewarded(r, type, flag);
        });
    }
    void Unregister() { _listener.Remove(); }

    // The usual display: no-thanks at once, registered, the panel's token set, its actions installed, open.
    void ShowPanel(const std::string& token, int value) {
        if (engine::GameObject* no = _noThanksButton.get()) no->SetActive(true);
        ++stats.shown;
        Register();
        OfferPromptBase* panel = Panel();
        if (!panel) return;
        offer_life::SetParameter(&panel->gameObject(), token, value);
        InstallActions(*panel);
        panel->OpenPanel();
    }

    // The panel's two buttons act for this controller until another one installs its own.
    void InstallActions(OfferPromptBase& panel) {
        engine::Ref<OfferController> self(*this);
        panel
            .OnAccept([self] {
                offer_life::PlayClick();
                if (OfferController* c = self.get()) c->WatchSkinAd();
            })
            .OnRefuse([self] {
                offer_life::PlayClick();
                if (OfferController* c = self.get()) c->Refuse();
            });
    }

    void OnDestroy() override {
        Unregister();
        Base::OnDestroy();
    }

private:
    offer_life::GatewayListener _listener;
};

template <class Base>
class SideButton : public Base {
public:
    engine::Ref<engine::Button> button;
    engine::Ref<Orvix::Utilities::SpinnerBtn> spinner;
    bool rwClicked = false;
    OfferStats stats;

    virtual std::string RewardKey() const = 0;

    void OnClick() {
        if (ClickRefused()) return;
        offer_life::PlayClick();
        if (rwClicked) return;
        rwClicked = true;
        ++stats.accepted;
        if (RWManager* gateway = RWManager::Instance()) gateway->ShowRewarded(RewardKey(), RequestFlag());
    }

    void GiveRewarded(RWCallback result, const std::string& rewardType, bool) {
        offer_life::ShowSpinner(spinner.get());
        rwClicked = false;
        if (result != RWCallback::Success || rewardType != RewardKey()) return;
        ++stats.granted;
        offer_life::LightTap();
        Grant();
    }

protected:
    // A boost side button refuses clicks, silently, while its boost runs.
    virtual bool ClickRefused() const { return false; }
    virtual bool RequestFlag() const { return false; }
    virtual void Grant() = 0;

    void OnEnable() override {
        Base::OnEnable();
        engine::Ref<SideButton> self(*this);
        if (engine::Button* b = button.get()) {
            _clickedOn = b;
            _clickToken = b->onClick.Add([self] {
                if (SideButton* s = self.get()) s->OnClick();
            });
        }
        _listener.Add([self](RWCallback r, const std::string& type, bool flag) {
            if (SideButton* s = self.get()) s->GiveRewarded(r, type, flag);
        });
    }
    void OnDisable() override {
        if (engine::Button* b = _clickedOn.get()) b->onClick.Remove(_clickToken);
        _clickedOn.reset();
        _clickToken = 0;
        _listener.Remove();
        Base::OnDisable();
    }

private:
    offer_life::GatewayListener _listener;
    engine::Ref<engine::Button> _clickedOn;
    engine::Event<>::Token _clickToken = 0;
};

// A side button that grants a timed boost and shows its countdown while the boost runs.
template <class Base>
class BoostSideButton : public SideButton<Base> {
public:
    engine::Ref<engine::Image> timerFillBar;
    engine::Ref<engine::Text> counterText;
    engine::Ref<engine::GameObject> timer;
    bool slided = false;
    engine::Ref<engine::Text> _timeText;
    int RocketTime = 0;

    void SetRocketTime(int seconds) {
        RocketTime = seconds;
        offer_life::SetParameter(&this->gameObject(), "RocketTime", seconds);
    }

    void SetRocketTimerFillBar(float duration) {
        engine::Ref<BoostSideButton> self(*this);
        offer_life::StartCountdown(this->gameObject(), timerFillBar.get(), counterText.get(), duration,
                                   [self] {
                                       if (BoostSideButton* b = self.get()) b->OnCountdownEnd();
                                   });
    }

protected:
    virtual void OnCountdownEnd() = 0;
    virtual int BoostsSoFar() const = 0;

    void ShowCountdown() {
        if (engine::GameObject* t = timer.get()) t->SetActive(true);
        ShowCaption(false);
        if (engine::Button* b = this->button.get()) b->SetInteractable(false);
    }
    void HideCountdown() {
        if (engine::GameObject* t = timer.get()) t->SetActive(false);
        ShowCaption(true);
        // The grant closed the button after its spinner had opened it: gate it again so it opens once a
        // video is ready, rather than staying shut until some other video's result.
        if (Orvix::Utilities::SpinnerBtn* s = this->spinner.get())
            offer_life::ShowSpinner(s);
        else if (engine::Button* b = this->button.get())
            b->SetInteractable(true);
    }
    void ShowCaption(bool shown) {
        if (engine::Text* text = _timeText.get())
            if (engine::Transform* parent = text->transform().parent()) parent->gameObject().SetActive(shown);
    }

    void Awake() override {
        SideButton<Base>::Awake();
        const engine::GameObject* t = timer.get();
        if (engine::Button* b = this->button.get()) b->SetInteractable(!t || !t->activeSelf());
        SetRocketTime(offer_life::NextBoostSeconds(BoostsSoFar()));
    }
};
