// RWManager: rewarded requests through the ad manager, results to the listeners.
#include "offers/rw_manager.h"

#include "ads/ad_manager.h"
#include "platform/dispatcher.h"

void RWManager::Awake() {
    world().DontDestroyOnLoad(gameObject());
}

void RWManager::ShowRewarded(const std::string& rewardType, bool) {
    engine::Ref<RWManager> self(*this);
    auto done = [self, rewardType](bool isSuccess) {
        if (RWManager* rw = self.get()) rw->Broadcast(isSuccess, rewardType);
    };
    if (ADManager* ads = ADManager::inst.get()) {
        ads->ShowVideo(std::move(done));
        return;
    }
    // No ad manager: the request still ends, so no button waits for ever.
    world().dispatcher().Enqueue([done] { done(false); });
}

bool RWManager::IsRewardedVideoAvailable() const {
    return ADManager::IsRewardedVideoAvailable();
}

void RWManager::Broadcast(bool isSuccess, const std::string& rewardType) {
    if (!OnRewardedAdResultCallback.HasHandlers()) return;
    OnRewardedAdResultCallback.Invoke(isSuccess ? RWCallback::Success : RWCallback::Fail, rewardType, true);
}
