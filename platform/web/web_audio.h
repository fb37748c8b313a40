// Sound in the browser: clips as Web Audio buffers, one buffer source per voice. Browsers keep audio
// silent until the player first touches the page; the context starts then.
#pragma once

#include "platform/audio.h"

#include <unordered_set>

namespace engine {

class WebAudioBackend : public AudioBackend {
public:
    WebAudioBackend();
    const char* name() const override { return "web audio"; }
    VoiceId Play(const ClipPtr& clip, float offset, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Seek(VoiceId voice, float seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetListenerGain(float gain) override;

private:
    std::unordered_set<std::uint64_t> _uploaded;  // clip ids the page already holds
};

}  // namespace engine
