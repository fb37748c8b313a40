// ADManager: the ad manager; only the gate-button play-time thresholds exist until the ads land.
#pragma once

#include "core/singleton.h"

class ADManager : public Orvix::Utilities::Singleton<ADManager> {
public:
    // Seconds of play before a gate button may show; "never" until a remote configuration arrives.
    static inline float showSharkTime = 2147483648.0f;
    static inline float showDragonTime = 2147483648.0f;
};
