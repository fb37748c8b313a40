// RWManager: the one gateway for rewarded videos. A request carries its reward key; its one result goes
// to every listener with that key.
#pragma once

#include "core/singleton.h"
#include "platform/event.h"
#include "platform/routine.h"

#include <string>

enum class RWCallback { Success = 0, Fail = 1 };

class RWManager : public Orvix::Utilities::Singleton<RWManager> {
public:
    // (result, rewardType, flag), raised for every result of every request; flag is always true.
    engine::Event<RWCallback, std::string, bool> OnRewardedAdResultCallback;

    // Starts a rewarded video and returns at once; the second argument is ignored.
    void ShowRewarded(const std::string& rewardType, bool isRewardExist);
    bool IsRewardedVideoAvailable() const;

protected:
    void Awake() override;

private:
    void Broadcast(bool isSuccess, const std::string& rewardType);
};
