// FlagRewarded: the pop-in and the video button come with the flags.
#include "train/flag_rewarded.h"

void FlagRewarded::StartAnim(float delayTime) {
    lastStartAnimDelay = delayTime;
}
