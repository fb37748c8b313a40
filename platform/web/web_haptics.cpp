// A vibration motor has only on and off: each preset becomes a short pattern, intensity a length.
#include "platform/web/web_haptics.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

// clang-format off (JavaScript: the formatter would split its operators)
EM_JS(void, loopline_vibrate, (const int* pattern, int count), {
    try {
        if (!navigator.vibrate) return;
        var steps = [];
        for (var i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
        navigator.vibrate(steps.length ? steps : 0);
    } catch (e) {
    }
});
// clang-format on

namespace engine {
namespace {
constexpr std::size_t kMaxCalls = 256;
}

std::vector<int> WebHaptics::PresetPattern(int preset) {
    switch (preset) {
        case 0:
            return {8};  // selection
        case 1:
            return {15, 60, 25};  // success
        case 2:
            return {25, 80, 25};  // warning
        case 3:
            return {40, 60, 40, 60, 40};  // failure
        case 4:
            return {12};  // light impact
        case 5:
            return {22};  // medium impact
        case 6:
            return {35};  // heavy impact
        case 7:
            return {18};  // rigid impact
        case 8:
            return {28};  // soft impact
        default:
            return {};
    }
}

void WebHaptics::PlayPreset(int preset) {
    RecordingHaptics::PlayPreset(preset);
    Trim();
    const std::vector<int> pattern = PresetPattern(preset);
    if (!pattern.empty()) loopline_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

void WebHaptics::StartContinuous(float intensity, float sharpness, float duration) {
    RecordingHaptics::StartContinuous(intensity, sharpness, duration);
    Trim();
    if (!(duration > 0) || !(intensity > 0)) return;
    // A weak buzz pulses: on for a share of every 50 ms that grows with the intensity.
    const int total = static_cast<int>(std::min(duration, 10.0f) * 1000);
    const int on = std::clamp(static_cast<int>(std::lround(50 * std::min(intensity, 1.0f))), 5, 50);
    std::vector<int> pattern;
    if (on >= 50) {
        pattern.push_back(total);
    } else {
        for (int t = 0; t < total; t += 50) {
            pattern.push_back(on);
            pattern.push_back(50 - on);
        }
    }
    loopline_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

void WebHaptics::StopContinuous() {
    RecordingHaptics::StopContinuous();
    Trim();
    loopline_vibrate(nullptr, 0);
}

void WebHaptics::Trim() {
    if (calls.size() > kMaxCalls) calls.erase(calls.begin(), calls.begin() + (calls.size() - kMaxCalls));
}

}  // namespace engine
