// SocialSdkController: starts the social SDK, reports the app activation, stops play under its screens.
#pragma once

#include "platform/object.h"

namespace Orvix::Analytics {

class SocialSdkController : public engine::Behaviour {
protected:
    void Awake() override;

private:
    void InitCallback();
    static void OnHideUnity(bool isGameShown);
};

}  // namespace Orvix::Analytics
