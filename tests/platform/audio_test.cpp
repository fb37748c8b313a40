// Tests of audio sources over the silent backend, the OpenAL backend without a sound card, and synthesis.
#include "platform/audio.h"
#include "feedback/sound_clips.h"
#include "platform/audio_synth.h"
#include "platform/debug_log.h"
#include "platform/native/openal_audio.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

// A mono clip of zeros. The low default rate keeps the data small while the length stays exact
// enough for timing: 0.5 s at 1000 Hz is 500 samples.
ClipPtr Silence(const std::string& name, float seconds, int rate = 1000) {
    return AudioClip::Create(name, 1, rate,
                             std::vector<float>(static_cast<std::size_t>(seconds * rate), 0.0f));
}

// Gives each test a speaker whose playback goes to a silent backend that records the calls made to
// it. Audio owns that backend, so the raw pointer is only good until TearDown replaces it.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<NullAudioBackend>();
        null = backend.get();
        Audio::SetBackend(std::move(backend));
        object = &GameObject::Create("speaker");
        source = &object->AddComponent<AudioSource>();
        // Turned off before the object's first frame, so nothing plays until a test asks for it.
        source->playOnAwake = false;
        world.Step(kFrame);
    }
    // Runs before the members are destroyed, so the world and its sources go away after the
    // recording backend has been taken out.
    void TearDown() override { Audio::SetBackend(nullptr); }

    World world;
    NullAudioBackend* null = nullptr;
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};
}  // namespace

TEST_F(AudioSourceTest, OneShotClipEndsOnTimeAndLoopKeepsPlaying) {
    source->clip = Silence("beep", 0.5f);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    world.StepFor(0.4f, kFrame);
    EXPECT_TRUE(source->isPlaying());
    // The tolerance of 0.02 s is a little more than one frame of about 0.0167 s, since time only
    // moves in whole frames.
    EXPECT_NEAR(source->time(), 0.4f, 0.02f);
    world.StepFor(0.2f, kFrame);
    EXPECT_FALSE(source->isPlaying());

    source->loop = true;
    source->Play();
    // In 2.25 s the half-second clip runs four full cycles and half of a fifth, so the position is
    // 0.25.
    world.StepFor(2.25f, kFrame);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25f, 0.03f);  // wrapped into the clip
}

TEST_F(AudioSourceTest, PauseHoldsPositionAndStopEndsEverything) {
    source->clip = Silence("tune", 1.0f);
    source->Play();
    world.StepFor(0.3f, kFrame);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // The pause lasts longer than the whole clip, so a position that kept running would have
    // reached the end and UnPause would find nothing to resume.
    world.StepFor(2.0f, kFrame);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.3f, 0.02f);

    // The one-shot would last 5 s, so the source can only fall silent here if Stop ends one-shots
    // as well as the main clip.
    source->PlayOneShot(Silence("blip", 5.0f));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayRestartsTheMainClipButOneShotsOverlap) {
    source->clip = Silence("a", 1.0f);
    source->Play();
    world.StepFor(0.5f, kFrame);
    // Playing again halfway through starts the main clip over, which is why "a" appears twice in
    // the recorded calls while the position is back at 0.
    source->Play();
    EXPECT_NEAR(source->time(), 0.0f, 1e-4f);

    const ClipPtr blip = Silence("blip", 0.2f);
    source->PlayOneShot(blip);
    // The second blip starts while the first is still sounding and has its own volume, which
    // reaches the backend as a gain of 0.5.
    source->PlayOneShot(blip, 0.5f);
    EXPECT_EQ(null->PlayedClips(), (std::vector<std::string>{"a", "a", "blip", "blip"}));
    EXPECT_FLOAT_EQ(null->calls.back().gain, 0.5f);
    // With no main clip and everything stopped, isPlaying now depends on the one-shot alone. It
    // lasts 0.2 s and the test waits 0.3 s.
    source->clip = nullptr;
    source->Stop();
    source->PlayOneShot(blip);
    world.StepFor(0.3f, kFrame);
    EXPECT_FALSE(source->isPlaying());  // the one-shot ended
}

TEST_F(AudioSourceTest, PitchSpeedsUpPlaybackAndMuteSilencesIt) {
    source->clip = Silence("fast", 1.0f);
    // At double pitch the one-second clip needs only 0.5 s, so it is over after 0.55 s. Muting
    // sets the gain to 0 but must not stop the clock.
    source->pitch = 2.0f;
    source->mute = true;
    source->Play();
    EXPECT_EQ(null->calls.back().gain, 0.0f);
    world.StepFor(0.55f, kFrame);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndDisablingStops) {
    auto& other = GameObject::Create("radio").AddComponent<AudioSource>();
    other.clip = Silence("song", 3.0f);  // set before the object's first frame, as scene data is
    // Switching the component off and on again gives it an enable with the clip already in place,
    // and that has to start playback without a call to Play.
    other.SetEnabled(false);
    other.SetEnabled(true);
    EXPECT_TRUE(other.isPlaying());
    // Deactivating the whole object must stop the sound just as disabling the component would.
    other.gameObject().SetActive(false);
    EXPECT_FALSE(other.isPlaying());
}

TEST_F(AudioSourceTest, DestroyedSourceReleasesItsVoice) {
    source->clip = Silence("long", 10.0f);
    source->Play();
    Destroy(object);
    world.Step(kFrame);
    ASSERT_FALSE(null->calls.empty());
    // The last call the backend saw must be a Stop. Otherwise the ten-second clip would go on
    // sounding with no source left to control it.
    EXPECT_EQ(null->calls.back().kind, NullAudioBackend::Call::Stop);
}

TEST_F(AudioSourceTest, SilentClipKeepsTimeWithoutSamplesAndNoRealBackendPlaysIt) {
    // Two channels at 1000 Hz with 500 samples per channel last 0.5 s. The length comes from these
    // numbers alone, so the source can time a clip that holds no sample data.
    auto hush = AudioClip::CreateSilent("hush", 2, 1000, 500);
    ASSERT_NE(hush, nullptr);
    EXPECT_TRUE(hush->silent());
    EXPECT_EQ(hush->samples(), 500);
    EXPECT_FLOAT_EQ(hush->length(), 0.5f);
    source->clip = hush;
    source->Play();
    world.StepFor(0.4f, kFrame);
    EXPECT_TRUE(source->isPlaying());
    world.StepFor(0.2f, kFrame);
    EXPECT_FALSE(source->isPlaying());

    std::string error;
    auto loopback = OpenALAudioBackend::OpenLoopback(44100, &error);
    ASSERT_NE(loopback, nullptr) << error;
    // A voice id of 0 means that no voice was started, because there is no data to hand to OpenAL.
    EXPECT_EQ(loopback->Play(hush, 0, {}), 0u);

    // Three channels and a rate of 0 are both refused with null. The capture keeps the messages
    // out of the test output.
    Debug::StartCapture();
    EXPECT_EQ(AudioClip::CreateSilent("bad", 3, 1000, 10), nullptr);
    EXPECT_EQ(AudioClip::CreateSilent("bad", 1, 0, 10), nullptr);
    Debug::StopCapture();
}

TEST(AudioClip, RejectsMalformedDataWithAnError) {
    struct Case {
        int channels, rate;
        std::vector<float> data;
    };
    // In order: too many channels, a rate of zero, three values that do not divide into stereo
    // pairs, and a sample that is not a number. Each must log exactly one error and return null.
    const std::vector<Case> cases{
        {3, 44100, {0, 0, 0}}, {1, 0, {0}}, {2, 44100, {0, 0, 0}}, {1, 44100, {NAN}}};
    for (const Case& c : cases) {
        Debug::StartCapture();
        EXPECT_EQ(AudioClip::Create("bad", c.channels, c.rate, c.data), nullptr);
        auto lines = Debug::StopCapture();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, LogLevel::Error);
    }
    auto pcm = AudioClip::CreatePcm16("pcm", 2, 8000, {32767, -32768, 0, 16384});
    ASSERT_NE(pcm, nullptr);
    // The sample count is per channel, so four interleaved values in stereo make two samples,
    // while pcm() still exposes all four.
    EXPECT_EQ(pcm->samples(), 2);
    EXPECT_EQ(pcm->pcm()[0], 32767);
    EXPECT_EQ(pcm->pcm()[3], 16384);
}

TEST(AudioClip, KeepsFloatSamplesAsSixteenBitClampedAndRounded) {
    auto clip = AudioClip::Create("float", 1, 8000, {1.0f, -1.0f, 0.5f, 2.0f, -3.0f, 1.0f / 65536.0f, 0.0f});
    ASSERT_NE(clip, nullptr);
    // Values are scaled by 32768, rounded and clamped. 1.0 would become 32768, which does not fit,
    // so it ends at 32767. 1/65536 scales to 0.5 and rounds up to 1.
    EXPECT_EQ(clip->pcm(), (std::vector<std::int16_t>{32767, -32768, 16384, 32767, -32768, 1, 0}));
    const std::vector<float> back = clip->ToFloat();
    ASSERT_EQ(back.size(), 7u);
    EXPECT_FLOAT_EQ(back[1], -1.0f);
    // The way back divides by 32768, so 16384 returns exactly 0.5 and -32768 returns -1.
    EXPECT_FLOAT_EQ(back[2], 0.5f);
}

// ---------------------------------------------------------------------------------------------------------
// OpenAL without a sound card

TEST(OpenALAudio, LoopbackRendersAPlayingClipAndSilenceAfterItEnds) {
    std::string error;
    auto backend = OpenALAudioBackend::OpenLoopback(44100, &error);
    ASSERT_NE(backend, nullptr) << error;
    auto tone =
        synth::ToClip("tone", synth::Tone(44100, synth::Wave::Sine, 440, 0.1f, synth::Envelope{0, 0, 1, 0}));
    const VoiceId voice = backend->Play(tone, 0, {});
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(backend->IsPlaying(voice));
    auto loudest = [](const std::vector<float>& v) {
        float m = 0;
        for (float x : v) m = std::max(m, std::abs(x));
        return m;
    };
    // At 44100 Hz, 2205 frames are 0.05 s, half of the 0.1 s tone, so it is still sounding here.
    // The loopback device advances only as frames are rendered.
    EXPECT_GT(loudest(backend->Render(2205)), 0.1f);
    // Another second of rendering takes the voice well past its end.
    backend->Render(44100);
    EXPECT_FALSE(backend->IsPlaying(voice));
    EXPECT_LT(loudest(backend->Render(2205)), 1e-4f);

    const VoiceId looped = backend->Play(tone, 0, {1, 1, true});
    // One second is ten times the tone's length, so a voice still playing here must have looped.
    // Only Stop ends it.
    backend->Render(44100);
    EXPECT_TRUE(backend->IsPlaying(looped));
    backend->Stop(looped);
    EXPECT_FALSE(backend->IsPlaying(looped));
}

TEST(OpenALAudio, DefaultBackendOpensWithoutASoundCardAndSourcesPlay) {
    World world;
    // Which backend opens depends on the machine. The capture takes in whatever is logged while a
    // device is being looked for.
    Debug::StartCapture();
    std::unique_ptr<AudioBackend> backend = OpenDefaultAudioBackend();
    Debug::StopCapture();
    ASSERT_NE(backend, nullptr);
    if (std::string(backend->name()) == "null") {
        EXPECT_FALSE(backend->NeedsSamples());  // nothing to hear
    }
    Audio::SetBackend(std::move(backend));
    auto& source = GameObject::Create("speaker").AddComponent<AudioSource>();
    source.clip = SoundClips::Get("click");
    source.Play();
    world.Step(kFrame);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    // Takes the backend out while the world still exists, so neither it nor its voices carry over
    // into the next test.
    Audio::SetBackend(nullptr);
}

// ---------------------------------------------------------------------------------------------------------
// Synthesis and the game's clips

namespace {
// Returns the biggest jump between neighbouring samples, as a yardstick for whether a seam stands
// out. Fewer than two samples give 0.
float LargestStep(const std::vector<float>& s) {
    float m = 0;
    for (std::size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}
// Sums in double because a long clip adds up a great many tiny steps. The size check avoids a
// division by zero and the unsigned wrap of size() - 1 on an empty vector.
float MeanStep(const std::vector<float>& s) {
    double sum = 0;
    for (std::size_t i = 1; i < s.size(); ++i) sum += std::abs(s[i] - s[i - 1]);
    return s.size() > 1 ? static_cast<float>(sum / static_cast<double>(s.size() - 1)) : 0.0f;
}
}  // namespace

TEST(AudioSynth, MakeLoopJoinsEndToStartWithoutAStep) {
    // 1.25 s at 8000 Hz are 10000 samples. MakeLoop uses up the last 0.25 s, or 2000 samples, for
    // the join and leaves 8000.
    synth::Signal noise = synth::Noise(8000, 1.25f, 1.0f, 3);
    // Filtering out the high frequencies keeps neighbouring samples close together, so the step
    // limits below are tight enough to expose a bad join.
    synth::LowPass(noise, 300);
    // Copied first because MakeLoop changes the signal in place and the check needs the old sample
    // 8000.
    const std::vector<float> before = noise.samples;
    synth::MakeLoop(noise, 0.25f);
    ASSERT_EQ(noise.size(), 8000u);
    // The sample after the last kept one was the old sample 8000: the new start continues from there.
    EXPECT_NEAR(noise.samples[0], before[8000], LargestStep(before));
    EXPECT_LE(std::abs(noise.samples.front() - noise.samples.back()), 1.5f * LargestStep(noise.samples));
}

TEST(AudioSynth, WrappedMixCarriesTailsToTheStart) {
    synth::Signal track(1000, 1.0f);
    synth::Signal note(1000, 0.5f);
    std::fill(note.samples.begin(), note.samples.end(), 1.0f);
    // The half-second note starts at sample 750, so it covers 750 to 999 and wraps onto 0 to 249
    // with a gain of 0.5. Sample 100 is therefore hit and sample 400 is not.
    synth::Mix(track, note, 0.75f, 0.5f, true);
    EXPECT_EQ(track.samples[100], 0.5f);
    EXPECT_EQ(track.samples[400], 0.0f);
    // Without wrapping the tail is cut off, so sample 100 stays as it was while sample 900 gets a
    // second 0.5 and reaches 1.
    synth::Mix(track, note, 0.75f, 0.5f, false);
    EXPECT_EQ(track.samples[100], 0.5f);
    EXPECT_EQ(track.samples[900], 1.0f);
}

TEST(SoundClips, EffectsHaveTheirLengthsAndStartAndEndInSilence) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    for (const Case& c : {Case{"click", 0.02f, 0.1f}, Case{"merge", 0.3f, 1.5f}}) {
        SCOPED_TRACE(c.name);
        ClipPtr clip = SoundClips::Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        const std::vector<float> s = clip->ToFloat();
        // An effect that began or ended away from zero would make an audible tick as it starts or
        // stops.
        EXPECT_LT(std::abs(s.front()), 0.01f);
        EXPECT_LT(std::abs(s.back()), 0.01f);
    }
    EXPECT_EQ(SoundClips::Get("nope"), nullptr);
    // Compares pointers: asking again returns the same clip object and does not build a new one.
    EXPECT_EQ(SoundClips::Get("click"), SoundClips::Get("click"));
}

TEST(SoundClips, AHeldPreparationStillHandsOutClipsAndLettingGoMakesNoneTwice) {
    // The hold is set before Prepare, so Get cannot depend on the preparation having finished and
    // has to supply the clip itself.
    SoundClips::HoldPrepare(true);
    SoundClips::Prepare();
    const ClipPtr click = SoundClips::Get("click");
    ASSERT_NE(click, nullptr);
    SoundClips::HoldPrepare(false);
    // Once let go, the preparation must keep the clip already handed out. A replacement would show
    // up as a different pointer.
    EXPECT_EQ(SoundClips::Get("click"), click);
    ASSERT_NE(SoundClips::Get("merge"), nullptr);
}

TEST(SoundClips, LoopsRepeatSeamlessly) {
    struct Case {
        const char* name;
        float minSeconds, maxSeconds;
    };
    for (const Case& c : {Case{"rocket", 0.5f, 10.0f}, Case{"music", 16.0f, 30.0f}}) {
        SCOPED_TRACE(c.name);
        ClipPtr clip = SoundClips::Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->length(), c.minSeconds);
        EXPECT_LE(clip->length(), c.maxSeconds);
        const std::vector<float> s = clip->ToFloat();
        // Rules out a silent clip, whose seam would pass the next check with 0 <= 0.
        EXPECT_GT(MeanStep(s), 0.0f);
        // The seam jumps no further than the clip typically moves from one sample to the next.
        EXPECT_LE(std::abs(s.back() - s.front()), 3 * MeanStep(s));
    }
}

TEST(SoundClips, MusicIsMadeSilentOfTheSameLengthWhereNothingIsHeard) {
    // Made before the backend is swapped, so this clip holds real samples to compare with.
    const ClipPtr heard = SoundClips::MakeMusic();
    // With this backend MakeMusic skips the synthesis. The clip must keep the same sample count,
    // rate and channels so that playback timing does not depend on whether anything can be heard.
    Audio::SetBackend(std::make_unique<NullAudioBackend>(false));
    const ClipPtr unheard = SoundClips::MakeMusic();
    Audio::SetBackend(nullptr);
    ASSERT_NE(heard, nullptr);
    ASSERT_NE(unheard, nullptr);
    EXPECT_FALSE(heard->silent());
    EXPECT_TRUE(unheard->silent());
    EXPECT_EQ(unheard->samples(), heard->samples());
    EXPECT_EQ(unheard->frequency(), heard->frequency());
    EXPECT_EQ(unheard->channels(), heard->channels());
}
