// FlagRewarded: the pop-in, the video button and the swap to the unlocked model.
#include "train/flag_rewarded.h"

#include "core/pref_keys.h"
#include "offers/spinner_btn.h"
#include "platform/tween.h"
#include "platform/ui.h"

// Keeps a flag's look in step with its stored unlock state and changes that state when a rewarded
// video succeeds. A click asks the gateway for a video under this flag's key, the result comes
// back through the callback registered in OnEnable, and a matching success stores the unlock and
// swaps the models. Results are heard only while the component is enabled.
bool FlagRewarded::IsUnlocked() const {
    return PrefKey::WatchedFlag.Get(flagID) == 1;
}

void FlagRewarded::Awake() {
    engine::Ref<FlagRewarded> self(this);
    if (engine::Button* button = rewardedButton.get())
        button->onClick.Add([self] {
            if (self) self->ShowRewarded();
        });
}

void FlagRewarded::ShowModels(bool unlocked) {
    if (engine::GameObject* before = beforeRewardedModel.get()) before->SetActive(!unlocked);
    if (engine::GameObject* after = afterRewardedModel.get()) after->SetActive(unlocked);
    // Nothing left to buy once unlocked: the button goes with the locked model.
    if (engine::Button* button = rewardedButton.get()) button->gameObject().SetActive(!unlocked);
}

void FlagRewarded::OnEnable() {
    ShowModels(IsUnlocked());
    if (RWManager* gateway = RWManager::Instance()) {
        engine::Ref<FlagRewarded> self(this);
        _gateway = gateway;
        _resultToken =
            gateway->OnRewardedAdResultCallback.Add([self](RWCallback result, std::string type, bool flag) {
                // The Ref is tested first because the callback can be called without this
                // component being there any more.
                if (self) self->GiveRewarded(result, type, flag);
            });
    }
}

void FlagRewarded::OnDisable() {
    if (RWManager* gateway = _gateway.get()) gateway->OnRewardedAdResultCallback.Remove(_resultToken);
    _gateway.reset();
    _resultToken = 0;
}

void FlagRewarded::ShowRewarded() {
    // Further clicks are ignored until GiveRewarded clears rwClicked.
    if (rwClicked) return;
    rwClicked = true;
    if (RWManager* gateway = RWManager::Instance()) gateway->ShowRewarded(RewardKey(), false);
}

void FlagRewarded::GiveRewarded(RWCallback result, const std::string& rewardType, bool) {
    if (Orvix::Utilities::SpinnerBtn* spinner = spinnerBtn.get()) spinner->gameObject().SetActive(true);
    // Cleared for every result, not just success, so the player can try again after a failed
    // video.
    rwClicked = false;
    // The callback also carries results for other rewards, so the type must match: the flag with
    // ID 3 and the default key accepts only "flag3".
    if (result == RWCallback::Success && rewardType == RewardKey()) FlagReward();
}

void FlagRewarded::FlagReward() {
    // Stored before the animation, so a swap that is cut short still shows as unlocked at the next
    // OnEnable.
    PrefKey::WatchedFlag.Set(flagID, 1);
    if (engine::Button* button = rewardedButton.get()) button->gameObject().SetActive(false);
    engine::GameObject* before = beforeRewardedModel.get();
    if (!before) {
        ShowModels(true);
        return;
    }
    engine::Ref<engine::GameObject> beforeRef(before);
    engine::Ref<engine::GameObject> after(afterRewardedModel);
    // The models change in turn: the locked one shrinks for 0.5 s and is switched off, then the
    // other grows from zero for 0.5 s, about one second in all.
    engine::tween::Scale(before->transform(), glm::vec3(0), 0.5f)
        .SetLink(*before)
        .OnComplete([beforeRef, after] {
            if (engine::GameObject* b = beforeRef.get()) b->SetActive(false);
            engine::GameObject* a = after.get();
            if (!a) return;
            a->SetActive(true);
            a->transform().SetLocalScale(glm::vec3(0));
            engine::tween::Scale(a->transform(), glm::vec3(1), 0.5f).SetLink(*a).OnComplete([after] {
                if (engine::GameObject* done = after.get()) done->transform().SetLocalScale(glm::vec3(1));
            });
        });
}

void FlagRewarded::StartAnim(float delayTime) {
    engine::GameObject* b = body.get();
    if (!b) return;
    engine::Transform& t = b->transform();
    engine::tween::NewSequence()
        .Append(engine::tween::Scale(t, glm::vec3(0), delayTime).SetLink(*b))
        .Append(engine::tween::Scale(t, glm::vec3(1.3f), 0.3f).SetLink(*b))
        .Append(engine::tween::Scale(t, glm::vec3(1), 0.2f).SetLink(*b))
        .SetLink(*b);
}
