// Synthesis recipes of the game's clips and their shared cache.
#include "feedback/sound_clips.h"

#include "platform/audio_synth.h"
#include "platform/startup_trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <future>
#include <map>
#include <mutex>

#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace engine::synth;

namespace {
float Midi(int note) {
    return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f);
}

// A struck bell-like note: a sine and two inharmonic partials, each dying away faster than the last.
Signal Bell(float hz, float seconds, float gain) {
    Envelope strike{0.002f, 0.0f, 1.0f, 0.0f};
    Signal s = Tone(SoundClips::kRate, Wave::Sine, hz, seconds, strike, gain);
    Decay(s, seconds * 0.35f);
    Signal p2 = Tone(SoundClips::kRate, Wave::Sine, hz * 2.76f, seconds, strike, gain * 0.35f);
    Decay(p2, seconds * 0.15f);
    Signal p3 = Tone(SoundClips::kRate, Wave::Sine, hz * 5.40f, seconds, strike, gain * 0.12f);
    Decay(p3, seconds * 0.07f);
    Mix(s, p2, 0);
    Mix(s, p3, 0);
    return s;
}

// Filters start from rest; cutting off the first second leaves them in their steady state.
void DropHead(Signal& s, float seconds) {
    const auto n = std::min(s.samples.size(),
                            static_cast<std::size_t>(std::lround(seconds * static_cast<float>(s.rate))));
    s.samples.erase(s.samples.begin(), s.samples.begin() + static_cast<std::ptrdiff_t>(n));
}
}  // namespace

engine::ClipPtr SoundClips::MakeClick() {
    Signal s(kRate, 0.045f);
    Signal body = Sweep(kRate, Wave::Sine, 1500, 900, s.seconds(), Envelope{0.001f, 0, 1, 0});
    Decay(body, 0.008f);
    Signal tick = Noise(kRate, 0.01f, 0.5f, 7);
    LowPass(tick, 3500);
    Decay(tick, 0.002f);
    Mix(s, body, 0);
    Mix(s, tick, 0);
    Normalize(s, 0.45f);
    Fade(s, 0.001f, 0.01f);
    return ToClip("click", s);
}

engine::ClipPtr SoundClips::MakeMerge() {
    Signal s(kRate, 0.9f);
    const std::array<int, 4> notes{76, 80, 83, 88};  // E major arpeggio up to the octave
    for (std::size_t i = 0; i < notes.size(); ++i)
        Mix(s, Bell(Midi(notes[i]), 0.8f, 1.0f), 0.055f * static_cast<float>(i));
    Normalize(s, 0.6f);
    Fade(s, 0.001f, 0.08f);
    return ToClip("merge", s);
}

engine::ClipPtr SoundClips::MakeRocketLoop() {
    constexpr float kLength = 2.0f;
    constexpr float kCrossfade = 0.3f;
    Envelope flat{0, 0, 1, 0};
    // The tones repeat a whole number of times in the loop, so only the noise needs a crossfade.
    constexpr float kSettle = 1.0f;  // whole cycles of every tone, so phases still line up after the cut
    Signal s = Tone(kRate, Wave::Saw, 55, kSettle + kLength, flat, 0.5f);
    LowPass(s, 500);
    DropHead(s, kSettle);
    Mix(s, Tone(kRate, Wave::Sine, 110, kLength, flat, 0.35f), 0);
    Signal roar = Noise(kRate, kSettle + kLength + kCrossfade, 1.0f, 42);
    LowPass(roar, 900);
    HighPass(roar, 80);
    DropHead(roar, kSettle);
    for (std::size_t i = 0; i < roar.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        roar.samples[i] *= static_cast<float>(0.8 + 0.2 * std::sin(2 * 3.14159265358979 * 4.0 * t));
    }
    MakeLoop(roar, kCrossfade);
    Mix(s, roar, 0, 1.2f);
    Normalize(s, 0.5f);
    return ToClip("rocket", s);
}

engine::ClipPtr SoundClips::MakeMusic() {
    constexpr float kBeat = 0.6f;  // 100 beats a minute
    constexpr int kBars = 8;
    // Megabytes of samples and a tenth of a second of synthesis that nobody would hear.
    if (!engine::Audio::Backend().NeedsSamples())
        return engine::AudioClip::CreateSilent("music", 1, kRate, SampleCount(kRate, kBeat * 4 * kBars));
    Signal s(kRate, kBeat * 4 * kBars);
    // C, A minor, F, G twice: root notes, chord tones as MIDI numbers.
    const std::array<std::array<int, 3>, 4> chords{{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}}};
    const std::array<int, 16> melody{72, 76, 79, 76, 69, 72, 76, 72, 65, 69, 72, 77, 67, 71, 74, 79};
    Envelope pad{0.5f, 0.6f, 0.7f, 0.9f};
    Envelope pluck{0.004f, 0.0f, 1.0f, 0.0f};
    for (int bar = 0; bar < kBars; ++bar) {
        const auto& chord = chords[static_cast<std::size_t>(bar % 4)];
        const float at = kBeat * 4 * static_cast<float>(bar);
        for (int note : chord) {
            Signal tone = Tone(kRate, Wave::Triangle, Midi(note), kBeat * 4 + pad.release, pad, 0.12f);
            LowPass(tone, 1200);
            Mix(s, tone, at, 1, true);
        }
        for (int beat : {0, 2}) {
            Signal bass = Tone(kRate, Wave::Sine, Midi(chord[0] - 24), kBeat * 1.8f,
                               Envelope{0.01f, 0.3f, 0.5f, 0.3f}, 0.25f);
            Mix(s, bass, at + kBeat * static_cast<float>(beat), 1, true);
        }
        // Melody: four notes a bar, the second half of the piece an octave-down echo answers each.
        for (int step = 0; step < 4; ++step) {
            const int note = melody[static_cast<std::size_t>((bar % 4) * 4 + step)];
            Signal key = Tone(kRate, Wave::Sine, Midi(note), 1.2f, pluck, 0.16f);
            Decay(key, 0.35f);
            Fade(key, 0, 0.2f);
            Mix(s, key, at + kBeat * static_cast<float>(step), 1, true);
            if (bar >= 4) {
                Signal echo = Tone(kRate, Wave::Sine, Midi(note - 12), 1.0f, pluck, 0.08f);
                Decay(echo, 0.3f);
                Fade(echo, 0, 0.2f);
                Mix(s, echo, at + kBeat * (static_cast<float>(step) + 0.5f), 1, true);
            }
        }
    }
    Normalize(s, 0.4f);
    return ToClip("music", s);
}

namespace {

using ClipTable = std::map<std::string, engine::ClipPtr>;

std::mutex clipsLock;
ClipTable madeClips;
std::shared_future<ClipTable> preparedClips;
bool prepareHeld = false, prepareAsked = false;

engine::ClipPtr Make(const std::string& name) {
    if (name == "click") return SoundClips::MakeClick();
    if (name == "merge") return SoundClips::MakeMerge();
    if (name == "rocket") return SoundClips::MakeRocketLoop();
    if (name == "music") return SoundClips::MakeMusic();
    return nullptr;
}

// Under clipsLock.
void StartPreparing() {
    if (preparedClips.valid() || !madeClips.empty()) return;
    preparedClips = std::async(std::launch::async, [] {
                        engine::StartupTrace::Mark("synth begin");
                        ClipTable clips;
                        for (const std::string& name : SoundClips::Names()) clips[name] = Make(name);
#ifdef __GLIBC__
                        // The float signals behind the clips, several times their size, go back to the
                        // system rather than stay with this thread's heap.
                        malloc_trim(0);
#endif
                        engine::StartupTrace::Mark("synth end");
                        return clips;
                    }).share();
}

}  // namespace

void SoundClips::Prepare() {
#ifdef __EMSCRIPTEN__
    return;  // the page has one thread, and a wait on a worker would freeze it: clips are made on first use
#endif
    std::lock_guard guard(clipsLock);
    prepareAsked = true;
    if (!prepareHeld) StartPreparing();
}

void SoundClips::HoldPrepare(bool hold) {
    std::lock_guard guard(clipsLock);
    prepareHeld = hold;
    if (!hold && prepareAsked) StartPreparing();
}

engine::ClipPtr SoundClips::Get(const std::string& name) {
    std::lock_guard guard(clipsLock);
    if (preparedClips.valid()) {
        for (const auto& [key, clip] : preparedClips.get()) madeClips.emplace(key, clip);
        preparedClips = {};
    }
    if (auto it = madeClips.find(name); it != madeClips.end()) return it->second;
    engine::ClipPtr clip = Make(name);
    if (clip) madeClips[name] = clip;
    return clip;
}

std::vector<std::string> SoundClips::Names() {
    return {"click", "merge", "rocket", "music"};
}

std::vector<AudioItem> SoundClips::AudioItems() {
    return {{AudioItemType::BGM, Get("music")},
            {AudioItemType::CLICK, Get("click")},
            {AudioItemType::MEARGE, Get("merge")},
            {AudioItemType::ROCKET, Get("rocket")}};
}
