// Sound synthesis primitives.
#include "platform/audio_synth.h"

#include "platform/debug_log.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {
// Builds sounds as float sample buffers and turns them into clips. Tone, Sweep and Noise produce a
// Signal, the functions after them filter, shape, mix or loop it in place, and ToClip passes the
// result to AudioClip::Create for checking and 16-bit conversion. Samples may go beyond 1 in
// between, since clamping happens only in Create; Normalize rescales a finished mix to a chosen
// peak. No state is kept between calls, so equal arguments give equal sound.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
}  // namespace

std::size_t SampleCount(int rate, float seconds) {
    if (rate <= 0 || !std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<std::size_t>(std::llround(static_cast<double>(seconds) * rate));
}

float WaveAt(Wave wave, double phase) {
    // Keeps the fractional part, also for negative phases: -0.25 becomes 0.75.
    phase -= std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return static_cast<float>(std::sin(kTwoPi * phase));
        case Wave::Triangle:
            if (phase < 0.25) return static_cast<float>(4 * phase);
            if (phase < 0.75) return static_cast<float>(2 - 4 * phase);
            return static_cast<float>(4 * phase - 4);
        case Wave::Square:
            return phase < 0.5 ? 1.0f : -1.0f;
        case Wave::Saw:
            // Starts at 0 and jumps from 1 to -1 in mid-cycle, so like the sine and triangle it
            // begins without a step.
            return static_cast<float>(phase < 0.5 ? 2 * phase : 2 * phase - 2);
    }
    return 0;
}

float Envelope::At(float t, float held) const {
    if (t < 0) return 0;
    auto holdLevel = [this](float u) {
        if (u < attack) return attack > 0 ? u / attack : 1.0f;
        u -= attack;
        if (u < decay) return 1.0f + (sustain - 1.0f) * (decay > 0 ? u / decay : 1.0f);
        return sustain;
    };
    if (t < held) return holdLevel(t);
    // The release falls from the level actually reached, not from sustain. With an attack of 0.1
    // and held 0.05, the fade starts at 0.5, which avoids a jump.
    const float atRelease = holdLevel(held);
    if (release <= 0) return 0;
    const float r = (t - held) / release;
    return r >= 1 ? 0.0f : atRelease * (1 - r);
}

Signal::Signal(int sampleRate, float seconds)
    : rate(sampleRate > 0 ? sampleRate : 44100), samples(SampleCount(rate, seconds), 0.0f) {}

Signal Tone(int rate, Wave wave, float hz, float seconds, const Envelope& env, float gain) {
    return Sweep(rate, wave, hz, hz, seconds, env, gain);
}

Signal Sweep(int rate, Wave wave, float fromHz, float toHz, float seconds, const Envelope& env, float gain) {
    Signal s(rate, seconds);
    if (s.samples.empty() || fromHz <= 0 || toHz <= 0) return s;
    // The release is placed to finish with the buffer, inside the requested length.
    const float held = std::max(0.0f, seconds - env.release);
    // The glide is even in pitch, not in hertz: from 200 to 800 it passes 400 halfway. The
    // logarithm is why both frequencies must be positive.
    const double ratio = std::log(static_cast<double>(toHz) / fromHz);
    double phase = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(s.rate);
        // A steady tone (most of the music) skips the exponential: the same value, a fraction of the time.
        const double hz = ratio == 0 ? fromHz : fromHz * std::exp(ratio * t / seconds);
        s.samples[i] = gain * env.At(t, held) * WaveAt(wave, phase);
        // Phase is accumulated step by step so that the wave stays continuous while the frequency
        // changes.
        phase += hz / s.rate;
        if (phase >= 1) phase -= 1;
    }
    return s;
}

Signal Noise(int rate, float seconds, float gain, std::uint32_t seed) {
    Signal s(rate, seconds);
    // Xorshift never leaves a state of 0, which would give a constant signal. Seeds 0 and 1
    // therefore sound the same.
    std::uint32_t state = seed ? seed : 1;
    for (float& x : s.samples) {
        state ^= state << 13;  // xorshift32: cheap and the same on every platform
        state ^= state >> 17;
        state ^= state << 5;
        x = gain * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return s;
}

void LowPass(Signal& s, float hz) {
    if (hz <= 0 || s.samples.empty()) return;
    // The share of the gap to the input that the output closes per sample: about 0.13 for 1000 Hz
    // at a rate of 44100.
    const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / static_cast<float>(s.rate));
    float y = 0;
    for (float& x : s.samples) x = y += a * (x - y);
}

void HighPass(Signal& s, float hz) {
    if (hz <= 0 || s.samples.empty()) return;
    const float a = 1.0f - std::exp(static_cast<float>(-kTwoPi) * hz / static_cast<float>(s.rate));
    float low = 0;
    for (float& x : s.samples) {
        low += a * (x - low);
        // What a low-pass of the same cutoff would keep is subtracted, leaving the high part.
        x -= low;
    }
}

void Decay(Signal& s, float seconds) {
    if (seconds <= 0) return;
    // `seconds` is the time to fall to 1/e, about 0.37, not to silence; after twice as long 0.14
    // remains.
    const float k = std::exp(-1.0f / (seconds * static_cast<float>(s.rate)));
    float g = 1;
    for (float& x : s.samples) {
        x *= g;
        g *= k;
    }
}

// Adds src sample for sample without resampling, so both should share a rate. Without wrap,
// whatever falls outside dst is dropped. With wrap, 20 samples placed at index 90 of 100 fill 90
// to 99 and then 0 to 9.
void Mix(Signal& dst, const Signal& src, float atSeconds, float gain, bool wrap) {
    if (dst.samples.empty()) return;
    const long long start = std::llround(static_cast<double>(atSeconds) * dst.rate);
    const long long n = static_cast<long long>(dst.size());
    // The target index steps along with the source, wrapping by hand: a division a sample was most of
    // the cost of mixing the music.
    long long j = start;
    if (wrap) {
        j %= n;
        // The remainder of a negative start is negative: -10 in 100 samples becomes 90.
        if (j < 0) j += n;
    }
    for (std::size_t i = 0; i < src.size(); ++i, ++j) {
        if (wrap && j == n) j = 0;
        if (j < 0 || j >= n) continue;
        dst.samples[static_cast<std::size_t>(j)] += gain * src.samples[i];
    }
}

void Normalize(Signal& s, float peak) {
    float loudest = 0;
    for (float x : s.samples) loudest = std::max(loudest, std::abs(x));
    // Silence has no peak to scale by and stays as it is.
    if (loudest <= 0) return;
    const float k = peak / loudest;
    for (float& x : s.samples) x *= k;
}

void Fade(Signal& s, float inSeconds, float outSeconds) {
    const std::size_t n = s.size();
    const std::size_t in = std::min(n, SampleCount(s.rate, inSeconds));
    const std::size_t out = std::min(n, SampleCount(s.rate, outSeconds));
    for (std::size_t i = 0; i < in; ++i) s.samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    // Counts back from the end, so the very last sample becomes exactly 0.
    for (std::size_t i = 0; i < out; ++i)
        s.samples[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void MakeLoop(Signal& s, float crossfadeSeconds) {
    // Capped at half the signal so that the head and tail being blended never overlap. The result
    // is shorter by this amount: 1000 samples with a crossfade of 200 leave 800.
    const std::size_t c = std::min(s.size() / 2, SampleCount(s.rate, crossfadeSeconds));
    if (c == 0) return;
    const std::size_t body = s.size() - c;
    // The head fades in while the tail that follows the body's end fades out over it, so the sample
    // after the last kept one is the old sample `body`: the new first sample.
    for (std::size_t i = 0; i < c; ++i) {
        const double t = (static_cast<double>(i) + 0.5) / static_cast<double>(c);
        // Sine and cosine weights have squares that sum to 1, which holds the power steady when
        // head and tail are unrelated.
        const double in = std::sin(t * std::numbers::pi / 2);
        const double out = std::cos(t * std::numbers::pi / 2);
        s.samples[i] = static_cast<float>(s.samples[i] * in + s.samples[body + i] * out);
    }
    s.samples.resize(body);
}

ClipPtr ToClip(const std::string& name, const Signal& mono) {
    return AudioClip::Create(name, 1, mono.rate, mono.samples);
}

ClipPtr ToClip(const std::string& name, const Signal& left, const Signal& right) {
    // The loop below indexes both channels by the left one's size, so equal lengths are required.
    if (left.rate != right.rate || left.size() != right.size()) {
        Debug::LogError("AudioClip \"" + name +
                        "\" rejected: left and right channels differ in rate or length");
        return nullptr;
    }
    std::vector<float> data(left.size() * 2);
    for (std::size_t i = 0; i < left.size(); ++i) {
        data[2 * i] = left.samples[i];
        data[2 * i + 1] = right.samples[i];
    }
    return AudioClip::Create(name, 2, left.rate, data);
}

}  // namespace engine::synth
