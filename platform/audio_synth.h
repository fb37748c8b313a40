// Small sound-synthesis kit: oscillators, envelopes, noise, filters, mixing and making clips.
#pragma once

#include "platform/audio.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::synth {

enum class Wave { Sine, Triangle, Square, Saw };

// One cycle of `wave` at phase 0..1, in -1..1. Phase 0 is a rising zero crossing for every wave.
float WaveAt(Wave wave, double phase);

// Attack, decay to sustain, hold, release: a gain 0..1 at `t` seconds into a note held `held` seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;
    float At(float t, float held) const;
    float Length(float held) const { return held + release; }
};

// How many samples `seconds` take at `rate` (0 for no time): the size of a Signal of that length.
std::size_t SampleCount(int rate, float seconds);

// Mono samples at a rate.
struct Signal {
    int rate = 44100;
    std::vector<float> samples;

    Signal() = default;
    Signal(int sampleRate, float seconds);
    std::size_t size() const { return samples.size(); }
    float seconds() const { return static_cast<float>(samples.size()) / static_cast<float>(rate); }
};

// A tone: `wave` at `hz` for `seconds`, shaped by `env` (held for all but its release), at `gain`.
Signal Tone(int rate, Wave wave, float hz, float seconds, const Envelope& env, float gain = 1);
// A tone whose pitch glides exponentially from `fromHz` to `toHz`.
Signal Sweep(int rate, Wave wave, float fromHz, float toHz, float seconds, const Envelope& env,
             float gain = 1);
// Reproducible white noise in -gain..gain.
Signal Noise(int rate, float seconds, float gain = 1, std::uint32_t seed = 1);

// One-pole filters; `hz` is the corner frequency.
void LowPass(Signal& s, float hz);
void HighPass(Signal& s, float hz);
// Multiplies sample i by an exponential decay reaching 1/e after `seconds`.
void Decay(Signal& s, float seconds);

// Adds `src` times `gain` into `dst` from `atSeconds` on; what runs past the end is dropped, or, with
// `wrap`, added at the start, which keeps note tails of a looping track.
void Mix(Signal& dst, const Signal& src, float atSeconds, float gain = 1, bool wrap = false);
// Scales so the loudest sample is `peak`; a silent signal is left as it is.
void Normalize(Signal& s, float peak);
// Linear fade in and out over the given lengths, so a one-shot starts and ends at silence.
void Fade(Signal& s, float inSeconds, float outSeconds);
// Folds the last `crossfadeSeconds` into the start with an equal-power crossfade and drops them, so
// the result repeats without a step at the seam.
void MakeLoop(Signal& s, float crossfadeSeconds);

// Clips from signals; nullptr (with an error logged) on bad data, as AudioClip::Create.
ClipPtr ToClip(const std::string& name, const Signal& mono);
ClipPtr ToClip(const std::string& name, const Signal& left, const Signal& right);

}  // namespace engine::synth
