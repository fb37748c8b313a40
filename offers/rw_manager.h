// RWManager: the one gateway for rewarded videos; the video requests themselves come with the offers.
#pragma once

#include "core/singleton.h"
#include "platform/event.h"

#include <string>

enum class RWCallback { Success = 0, Fail = 1 };

class RWManager : public Orvix::Utilities::Singleton<RWManager> {
public:
    // (result, rewardType, flag), raised for every result of every request.
    engine::Event<RWCallback, std::string, bool> OnRewardedAdResultCallback;

    void ShowRewarded(const std::string& rewardType, bool flag);
};
