// Audio playback through OpenAL: a real or silent device, or an in-memory loopback renderer.
#pragma once

#include "platform/audio.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class OpenALAudioBackend : public AudioBackend {
public:
    // The default output device; nullptr, with the reason in `error`, when none opens.
    static std::unique_ptr<OpenALAudioBackend> OpenDevice(std::string* error = nullptr);
    // A device that mixes only when Render is called, into memory; needs no sound card.
    static std::unique_ptr<OpenALAudioBackend> OpenLoopback(int frequency, std::string* error = nullptr);
    ~OpenALAudioBackend() override;

    const char* name() const override;
    VoiceId Play(const ClipPtr& clip, float offset, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Seek(VoiceId voice, float seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetListenerGain(float gain) override;

    const std::string& deviceName() const;
    bool isLoopback() const;
    // Loopback only: mixes the next `frames` stereo frames, interleaved; empty on a real device.
    std::vector<float> Render(int frames);

private:
    struct Impl;
    explicit OpenALAudioBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// What a front end installs: OpenAL when there is a sound output and a device opens on it, else the null
// backend, saying so in one log line.
std::unique_ptr<AudioBackend> OpenDefaultAudioBackend();

}  // namespace engine
