// AnalyticsManager: lives for the whole run, starts the first game-scene load, and holds the analytics hooks.
#pragma once

#include "platform/object.h"

#include <cstdint>
#include <string>

namespace Orvix::Analytics {

class AnalyticsManager : public engine::Behaviour {
public:
    // The game's analytics hooks; this build sends nothing from them.
    static void LogLevelStartEvent(int level);
    static void LogLevelFailEvent(int level, std::int64_t score);
    static void LogLevelCompleteEvent(int level, std::int64_t score);
    static void LogStoreClickedEvent();
    static void LogRandomSkinUnlockEvent(const std::string& unlockableClusterID, int unlockPrice);
    static void LogMoneyRewardedEvent();

protected:
    void Awake() override;
    void Start() override;
};

}  // namespace Orvix::Analytics
