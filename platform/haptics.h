// The haptics facility: preset taps by number and a continuous vibration, over a swappable backend.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void PlayPreset(int preset) = 0;
    // Intensity and sharpness 0..1 (how hard and how high the motor buzzes), duration in seconds.
    virtual void StartContinuous(float intensity, float sharpness, float duration) = 0;
    virtual void StopContinuous() = 0;
};

// Remembers every request, in order. Base of the desktop backend and what tests install.
class RecordingHaptics : public HapticsBackend {
public:
    struct Call {
        enum Kind { Preset, StartContinuous, StopContinuous } kind;
        int preset = -1;
        float intensity = 0, sharpness = 0, duration = 0;
    };
    void PlayPreset(int preset) override;
    void StartContinuous(float intensity, float sharpness, float duration) override;
    void StopContinuous() override;

    std::vector<Call> calls;
    std::vector<int> Presets() const;
};

// A desktop has no motor: what would play goes to the debug log. Keeps only the newest `maxCalls`.
class DesktopHaptics : public RecordingHaptics {
public:
    std::size_t maxCalls = 256;
    void PlayPreset(int preset) override;
    void StartContinuous(float intensity, float sharpness, float duration) override;
    void StopContinuous() override;

private:
    void Trim();
};

// Plays and logs nothing: a run with no one to feel it (headless simulations).
class SilentHaptics : public HapticsBackend {
public:
    void PlayPreset(int) override {}
    void StartContinuous(float, float, float) override {}
    void StopContinuous() override {}
};

class Haptics {
public:
    // Which kind of device runs the game; phones' motors differ in which presets they can play.
    enum class Platform { Desktop, Web, Android, IPhone };

    static HapticsBackend& Backend();  // a DesktopHaptics until another is installed
    static void SetBackend(std::unique_ptr<HapticsBackend> backend);  // nullptr restores the default
    static Platform platform();
    static void SetPlatform(Platform platform);

    static void PlayPreset(int preset) { Backend().PlayPreset(preset); }
    static void StartContinuous(float intensity, float sharpness, float duration) {
        Backend().StartContinuous(intensity, sharpness, duration);
    }
    static void StopContinuous() { Backend().StopContinuous(); }
};

}  // namespace engine
