// Audio clips, audio sources and the listener, over a swappable playback backend.
#pragma once

#include "platform/object.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Sampled sound in memory: interleaved mono or stereo frames of 16-bit samples at a sample rate, what
// the players take (half the memory of floats: the music alone is megabytes). Immutable once made.
class AudioClip {
public:
    // nullptr, with an error logged, when the data cannot be a clip (channels not 1 or 2, rate not
    // positive, a partial frame, a sample that is not finite). Samples are clamped to -1..1.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             const std::vector<float>& interleaved);
    static std::shared_ptr<AudioClip> CreatePcm16(std::string name, int channels, int frequency,
                                                  std::vector<std::int16_t> interleaved);
    // A clip of `frames` frames that holds no samples, for a backend that never sounds (see
    // AudioBackend::NeedsSamples): it keeps time by the length alone. Real backends refuse to play it.
    static std::shared_ptr<AudioClip> CreateSilent(std::string name, int channels, int frequency,
                                                   std::size_t frames);

    const std::string& name() const { return _name; }
    int channels() const { return _channels; }
    int frequency() const { return _frequency; }
    int samples() const { return static_cast<int>(_frames); }
    float length() const { return static_cast<float>(samples()) / static_cast<float>(_frequency); }
    const std::vector<std::int16_t>& pcm() const { return _pcm; }  // empty for a silent clip
    bool silent() const { return _pcm.empty(); }
    std::vector<float> ToFloat() const;       // in -1..1
    std::uint64_t id() const { return _id; }  // unique per clip for the process, never reused

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<std::int16_t> pcm);
    std::string _name;
    int _channels;
    int _frequency;
    std::vector<std::int16_t> _pcm;
    std::size_t _frames;
    std::uint64_t _id;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

// One playing instance of a clip inside a backend. 0 is no voice. Ids are unique across backends.
using VoiceId = std::uint64_t;
VoiceId NextVoiceId();

struct VoiceSettings {
    float gain = 1;
    float pitch = 1;
    bool loop = false;
};

// Where sound is made. Voices that ended on their own are forgotten: they read as not playing, at 0.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Starts the clip `offset` seconds in; 0 when it cannot be played.
    virtual VoiceId Play(const ClipPtr& clip, float offset, const VoiceSettings& settings) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
    virtual void Apply(VoiceId voice, const VoiceSettings& settings) = 0;
    virtual void Seek(VoiceId voice, float seconds) = 0;
    // Sounding now: false once ended or stopped, and while paused.
    virtual bool IsPlaying(VoiceId voice) const = 0;
    virtual float Position(VoiceId voice) const = 0;
    virtual void SetListenerGain(float gain) = 0;
    // False when nothing this backend plays is ever heard: clips can then be made silent (CreateSilent),
    // without synthesising or holding their samples.
    virtual bool NeedsSamples() const { return true; }
};

// Silent playback that keeps time on the current world's unscaled clock, so clips end when they should;
// it also records what was asked of it, for tests and reports.
class NullAudioBackend : public AudioBackend {
public:
    struct Call {
        enum Kind { Play, Stop, Pause, Resume, Seek } kind;
        VoiceId voice;
        std::string clip;
        float gain;
    };

    // `needsSamples` false is for a process with no sound output at all; tests keep what they play.
    explicit NullAudioBackend(bool needsSamples = true) : _needsSamples(needsSamples) {}

    const char* name() const override { return "null"; }
    VoiceId Play(const ClipPtr& clip, float offset, const VoiceSettings& settings) override;
    void Stop(VoiceId voice) override;
    void SetPaused(VoiceId voice, bool paused) override;
    void Apply(VoiceId voice, const VoiceSettings& settings) override;
    void Seek(VoiceId voice, float seconds) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetListenerGain(float gain) override { listenerGain = gain; }
    bool NeedsSamples() const override { return _needsSamples; }

    std::vector<Call> calls;  // the newest `maxCalls`, so a long headless run stays small
    std::size_t maxCalls = 4096;
    float listenerGain = 1;
    int PlayCount() const;
    std::vector<std::string> PlayedClips() const;

private:
    struct Voice {
        ClipPtr clip;
        VoiceSettings settings;
        double startClock;    // clock reading at which `basePosition` held
        double basePosition;  // seconds into the clip (unwrapped)
        bool paused = false;
    };
    static double Clock();
    double Unwrapped(const Voice& v) const;
    bool Ended(const Voice& v) const;
    void Rebase(Voice& v) const;
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    void Record(Call call);
    std::vector<std::pair<VoiceId, Voice>> _voices;
    bool _needsSamples;
};

// The process-wide backend. A NullAudioBackend until a front end installs a real one.
class Audio {
public:
    static AudioBackend& Backend();
    static void SetBackend(std::unique_ptr<AudioBackend> backend);  // nullptr restores a fresh null backend
};

// Plays clips on its object: one main clip (Play, Pause, loop) and any number of overlapping one-shots.
// Changes to the public fields reach a playing voice at the end of the frame, or at the next Play.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    ClipPtr clip;
    bool loop = false;
    float volume = 1;  // 0..1
    float pitch = 1;   // playback speed, above 0
    bool mute = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes enabled

    void Play();  // from the start, cutting off the main clip if it was still playing
    void Stop();  // the main clip and every one-shot
    void Pause();
    void UnPause();
    void PlayOneShot(const ClipPtr& oneShot, float volumeScale = 1);

    bool isPlaying() const;  // the main clip or a one-shot is sounding
    float time() const;      // seconds into the main clip
    void SetTime(float seconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    VoiceSettings Settings(float scale = 1) const;
    void StopAll();
    VoiceId _voice = 0;
    bool _paused = false;
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    mutable std::vector<OneShot> _oneShots;
};

// The ear of the scene: holds the master volume of all playback.
class AudioListener : public Behaviour {
public:
    static float volume();
    static void SetVolume(float volume);  // 0..1
};

}  // namespace engine
