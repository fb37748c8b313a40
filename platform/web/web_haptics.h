// Haptics in the browser through the page's vibration API, where the device has one (most Android
// phones); elsewhere the calls do nothing. What was asked is recorded as on the desktop.
#pragma once

#include "platform/haptics.h"

namespace engine {

class WebHaptics : public RecordingHaptics {
public:
    void PlayPreset(int preset) override;
    void StartContinuous(float intensity, float sharpness, float duration) override;
    void StopContinuous() override;

    // The on/off pattern in milliseconds that stands for a preset; empty for none.
    static std::vector<int> PresetPattern(int preset);

private:
    void Trim();
};

}  // namespace engine
