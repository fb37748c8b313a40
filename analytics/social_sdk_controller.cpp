// SocialSdkController: activation once the SDK is up; a failed start only logs.
#include "analytics/social_sdk_controller.h"

#include "core/helper.h"
#include "platform/social.h"
#include "platform/time.h"

namespace Orvix::Analytics {

// Activates the app at once if the social SDK is already up, otherwise starts it and leaves
// activation to InitCallback.
void SocialSdkController::Awake() {
    if (engine::Social::IsInitialized()) {
        engine::Social::ActivateApp();
        return;
    }
    // The callback can run after this controller is gone, so it asks the Ref again instead of
    // capturing a bare this.
    engine::Ref<SocialSdkController> self(this);
    engine::Social::Init(
        [self] {
            if (SocialSdkController* c = self.get()) c->InitCallback();
        },
        &SocialSdkController::OnHideUnity);
}

void SocialSdkController::InitCallback() {
    // The callback running does not prove success, so the state is checked again.
    if (engine::Social::IsInitialized())
        engine::Social::ActivateApp();
    else
        Utilities::Helper::Log("Failed to Initialize the social platform SDK");
}

void SocialSdkController::OnHideUnity(bool isGameShown) {
    engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}

}  // namespace Orvix::Analytics
