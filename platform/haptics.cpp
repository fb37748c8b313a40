// Haptics backends and the process-wide facility.
#include "platform/haptics.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {
namespace {
// Haptic requests go to one process-wide backend, built on first use. The recording backend
// appends each request to a list; the desktop one then trims that list and logs the request.
// Backend and platform are plain globals without locking, and replacing the backend destroys the
// old one, so references from Backend() must not be kept across SetBackend.
std::unique_ptr<HapticsBackend> g_backend;

Haptics::Platform BuildPlatform() {
#if defined(__ANDROID__)
    return Haptics::Platform::Android;
#elif defined(__EMSCRIPTEN__)
    return Haptics::Platform::Web;
#else
    // No branch yields IPhone, so that value has to come through SetPlatform.
    return Haptics::Platform::Desktop;
#endif
}
Haptics::Platform g_platform = BuildPlatform();

// NaN would pass through clamp unchanged, hence the finite test first; 1.7 becomes 1, but infinity
// becomes 0.
float Unit(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
float Seconds(float v) {
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

// Two decimals, so 0.456 gives "0.46"; snprintf cuts longer text to 31 characters.
std::string Fixed(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}
}  // namespace

void RecordingHaptics::PlayPreset(int preset) {
    calls.push_back({Call::Preset, preset});
}

void RecordingHaptics::StartContinuous(float intensity, float sharpness, float duration) {
    calls.push_back({Call::StartContinuous, -1, Unit(intensity), Unit(sharpness), Seconds(duration)});
}

void RecordingHaptics::StopContinuous() {
    calls.push_back({Call::StopContinuous});
}

std::vector<int> RecordingHaptics::Presets() const {
    std::vector<int> out;
    for (const Call& c : calls)
        if (c.kind == Call::Preset) out.push_back(c.preset);
    return out;
}

// Drops the oldest entries: 257 calls with a limit of 256 lose the first one.
void DesktopHaptics::Trim() {
    if (calls.size() > maxCalls)
        calls.erase(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(calls.size() - maxCalls));
}

void DesktopHaptics::PlayPreset(int preset) {
    RecordingHaptics::PlayPreset(preset);
    Trim();
    Debug::Log("Haptic preset " + std::to_string(preset));
}

void DesktopHaptics::StartContinuous(float intensity, float sharpness, float duration) {
    RecordingHaptics::StartContinuous(intensity, sharpness, duration);
    Trim();
    // Trimming works from the front, so with maxCalls at least 1 this is the call just recorded,
    // and the log shows its limited values.
    const Call& c = calls.back();
    Debug::Log("Haptic continuous start intensity " + Fixed(c.intensity) + " sharpness " +
               Fixed(c.sharpness) + " duration " + Fixed(c.duration) + " s");
}

void DesktopHaptics::StopContinuous() {
    RecordingHaptics::StopContinuous();
    Trim();
    Debug::Log("Haptic continuous stop");
}

HapticsBackend& Haptics::Backend() {
    if (!g_backend) g_backend = std::make_unique<DesktopHaptics>();
    return *g_backend;
}

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> backend) {
    g_backend = backend ? std::move(backend) : std::make_unique<DesktopHaptics>();
}

Haptics::Platform Haptics::platform() {
    return g_platform;
}
void Haptics::SetPlatform(Platform platform) {
    g_platform = platform;
}

}  // namespace engine
