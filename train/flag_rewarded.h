// FlagRewarded: a flag beside the track that a rewarded video unlocks; it pops in with its rail.
#pragma once

#include "platform/object.h"

class FlagRewarded : public engine::Behaviour {
public:
    int flagID = 0;
    std::string flagKey = "flag";
    engine::Ref<engine::GameObject> body;
    float lastStartAnimDelay = -1;  // what the rail asked for, until the pop-in animates

    void StartAnim(float delayTime);
};
