// Tests of SoundCtrl: the ring of sources, the clip look-up and the sound setting.
#include "feedback/sound_ctrl.h"

#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The tests check how a controller shares a fixed number of audio sources among its effects. The
// front source is the next to play; each request moves it to the back, so the one used longest ago
// is always reused, even if it is still sounding. The fixture builds a controller with a given
// number of sources and lets it start, after which the tests compare the order of the ring before
// and after requests. The backend plays nothing and only counts and names the clips it was given.
ClipPtr Clip(const std::string& name) {
    return AudioClip::Create(name, 1, 1000, std::vector<float>(500, 0.0f));
}

class SoundCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetBackend(nullptr);
        auto backend = std::make_unique<NullAudioBackend>();
        audio = backend.get();
        Audio::SetBackend(std::move(backend));
    }
    void TearDown() override { Audio::SetBackend(nullptr); }

    SoundCtrl& Make(int cnt) {
        GameObject& holder = GameObject::Create("SoundCtrl");
        // The holder stands away from the origin, so sources left at the holder's position can be
        // told from sources placed at the world origin.
        holder.transform().SetPosition({5, 0, 0});
        SoundCtrl& ctrl = holder.AddComponent<SoundCtrl>();
        // The count, template and clips have to be set before the frame below, because the sources
        // are made when the controller starts.
        ctrl.cnt = cnt;
        ctrl.bodyObject =
            Template{"sfx", [](GameObject& o) { o.AddComponent<AudioSource>().playOnAwake = false; }};
        // CLICK is listed twice on purpose, to show which entry the look-up takes.
        ctrl.audios = {{AudioItemType::CLICK, click},
                       {AudioItemType::MEARGE, merge},
                       {AudioItemType::CLICK, Clip("second click")}};
        world.Step(1 / 60.f);
        return ctrl;
    }
    // Copies the current order as plain pointers, front first, so that it can be compared after
    // the ring has turned.
    std::vector<AudioSource*> Ring(const SoundCtrl& ctrl) const {
        std::vector<AudioSource*> out;
        for (auto& r : ctrl.sfxObjects) out.push_back(r.get());
        return out;
    }

    World world;
    NullAudioBackend* audio = nullptr;
    // Kept as members so that a test can check that a source holds this very clip.
    ClipPtr click = Clip("click");
    ClipPtr merge = Clip("merge");
};
}  // namespace

TEST_F(SoundCtrlTest, StartMakesTheSourcesAsChildrenAtTheOrigin) {
    SoundCtrl& ctrl = Make(3);
    ASSERT_EQ(ctrl.sfxObjects.size(), 3u);
    for (AudioSource* s : Ring(ctrl)) {
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->transform().parent(), &ctrl.transform());
        EXPECT_EQ(s->transform().position(), glm::vec3(0));
    }
    EXPECT_EQ(SoundCtrl::Instance(), &ctrl);
}

TEST_F(SoundCtrlTest, EffectsTakeTheSourceUsedLongestAgo) {
    SoundCtrl& ctrl = Make(3);
    const std::vector<AudioSource*> ring = Ring(ctrl);
    ctrl.playAudio(AudioItemType::CLICK);
    ctrl.playAudio(AudioItemType::MEARGE);
    ctrl.playAudio(AudioItemType::CLICK);
    // After 0.2 s the clips are still playing, so a restarted source, back at 0, differs clearly
    // from one that was left alone.
    world.StepFor(0.2f, 1 / 60.f);
    EXPECT_EQ(ring[0]->clip, click);  // the first entry with the key wins
    EXPECT_EQ(ring[1]->clip, merge);
    ctrl.playAudio(AudioItemType::CLICK);  // the fourth cuts off the first source and restarts it
    EXPECT_NEAR(ring[0]->time(), 0.0f, 1e-4f);
    EXPECT_NEAR(ring[1]->time(), 0.2f, 0.02f);
    EXPECT_TRUE(ring[2]->isPlaying());
    // Three plays bring the ring back to its first order; the fourth takes ring[0] and sends it to
    // the back, leaving 1, 2, 0.
    EXPECT_EQ(Ring(ctrl), (std::vector<AudioSource*>{ring[1], ring[2], ring[0]}));
    EXPECT_EQ(audio->PlayedClips(), (std::vector<std::string>{"click", "merge", "click", "click"}));
}

TEST_F(SoundCtrlTest, KeyWithoutAClipPlaysNothingButStillTurnsTheRing) {
    SoundCtrl& ctrl = Make(2);
    const std::vector<AudioSource*> ring = Ring(ctrl);
    ctrl.playAudio(AudioItemType::ROCKET);
    EXPECT_EQ(audio->PlayCount(), 0);
    // With two sources one turn swaps them, which shows that the ring moves before or regardless
    // of the clip look-up.
    EXPECT_EQ(Ring(ctrl), (std::vector<AudioSource*>{ring[1], ring[0]}));
}

TEST_F(SoundCtrlTest, SoundOffPlaysNothingAndLeavesTheRing) {
    SoundCtrl& ctrl = Make(2);
    const std::vector<AudioSource*> ring = Ring(ctrl);
    EXPECT_TRUE(SoundCtrl::hasAudio());  // absent key: on
    PlayerPrefs::SetInt("HasAudio", 0);
    EXPECT_FALSE(SoundCtrl::hasAudio());
    ctrl.playAudio(AudioItemType::CLICK);
    EXPECT_EQ(audio->PlayCount(), 0);
    // The setting is checked before the ring is touched, unlike a missing clip, which still costs
    // a turn.
    EXPECT_EQ(Ring(ctrl), ring);
    PlayerPrefs::SetInt("HasAudio", 1);
    ctrl.playAudio(AudioItemType::CLICK);
    EXPECT_EQ(audio->PlayCount(), 1);
}

TEST_F(SoundCtrlTest, NoSourcesOrNoTemplateNeverPlayAndNeverFail) {
    SoundCtrl& none = Make(0);
    none.playAudio(AudioItemType::CLICK);
    EXPECT_TRUE(none.sfxObjects.empty());

    // This controller asks for two sources but has no template to make them from.
    SoundCtrl& bare = GameObject::Create("bare").AddComponent<SoundCtrl>();
    bare.cnt = 2;
    bare.audios = {{AudioItemType::CLICK, click}};
    world.Step(1 / 60.f);
    bare.playAudio(AudioItemType::CLICK);
    EXPECT_EQ(audio->PlayCount(), 0);
}

TEST_F(SoundCtrlTest, DestroyedSourceInTheRingIsSkippedSafely) {
    SoundCtrl& ctrl = Make(2);
    Destroy(ctrl.sfxObjects.front()->gameObject());
    world.Step(1 / 60.f);
    ctrl.playAudio(AudioItemType::CLICK);
    ctrl.playAudio(AudioItemType::CLICK);
    // The first request meets the destroyed source and plays nothing, yet still moves it back, so
    // the second reaches the living one. Searching on for a living source would give 2; not
    // turning the ring would give 0.
    EXPECT_EQ(audio->PlayCount(), 1);
}
