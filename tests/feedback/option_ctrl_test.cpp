// Tests of OptionCtrl: the toggles' stored values, their icons, the click order and showing by scale.
#include "feedback/option_ctrl.h"

#include "feedback/sound_ctrl.h"
#include "platform/audio.h"
#include "platform/prefs.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// The tests call the option panel's methods directly and read the result in three places: the
// stored preferences, the icons' active state and the number of sounds played. A real SoundCtrl
// with a single click clip stands beside the panel, so the click passes through the same sound
// setting that the panel switches. That makes the order of click and switch visible in the play
// count. The icons are plain objects whose active state mirrors the settings.
class OptionCtrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Settings start empty for each test; the sound test relies on HasAudio being absent.
        PlayerPrefs::SetBackend(nullptr);
        auto backend = std::make_unique<NullAudioBackend>();
        audio = backend.get();
        Audio::SetBackend(std::move(backend));
        SoundCtrl& sound = GameObject::Create("SoundCtrl").AddComponent<SoundCtrl>();
        sound.cnt = 2;
        // Sources must not play on their own when created, or the play counts would include more
        // than clicks.
        sound.bodyObject =
            Template{"sfx", [](GameObject& o) { o.AddComponent<AudioSource>().playOnAwake = false; }};
        sound.audios = {
            {AudioItemType::CLICK, AudioClip::Create("click", 1, 1000, std::vector<float>(50, 0.0f))}};
        panel = &GameObject::Create("Options");
        soundIcon = &GameObject::Create("SoundOn", &panel->transform());
        vibeIcon = &GameObject::Create("VibeOn", &panel->transform());
        options = &panel->AddComponent<OptionCtrl>();
        options->soundIcon = soundIcon;
        options->vibeIcon = vibeIcon;
        // The sound controller makes its sources when it starts, so a frame has to pass before the
        // first click.
        world.Step(1 / 60.f);
    }
    void TearDown() override { Audio::SetBackend(nullptr); }

    World world;
    NullAudioBackend* audio = nullptr;
    GameObject* panel = nullptr;
    GameObject* soundIcon = nullptr;
    GameObject* vibeIcon = nullptr;
    OptionCtrl* options = nullptr;
};
}  // namespace

TEST_F(OptionCtrlTest, SoundToggleStoresItsStateAndClicksOnlyWhenSwitchedOff) {
    EXPECT_FALSE(PlayerPrefs::HasKey("HasAudio"));
    EXPECT_TRUE(options->hasAudio());
    options->OnSound();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt("HasAudio", -1), 0);
    EXPECT_FALSE(soundIcon->activeSelf());
    EXPECT_EQ(audio->PlayCount(), 1);  // the click came before the switch
    options->OnSound();
    EXPECT_EQ(PlayerPrefs::GetInt("HasAudio", -1), 1);
    EXPECT_TRUE(soundIcon->activeSelf());
    EXPECT_EQ(audio->PlayCount(), 1);  // silent: sound was still off when it clicked
}

TEST_F(OptionCtrlTest, VibrationToggleStoresItsStateAndEnablingRefreshesIcons) {
    options->OnVibe();
    EXPECT_EQ(PlayerPrefs::GetInt("IsHaptic", -1), 0);
    EXPECT_FALSE(vibeIcon->activeSelf());
    EXPECT_TRUE(soundIcon->activeSelf());

    PlayerPrefs::SetInt("IsHaptic", 1);
    PlayerPrefs::SetInt("HasAudio", 0);  // changed elsewhere while the panel was away
    // Writing the preferences directly does not touch the icons; switching the panel off and on is
    // what makes it read both settings again.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_TRUE(vibeIcon->activeSelf());
    EXPECT_FALSE(soundIcon->activeSelf());
}

TEST_F(OptionCtrlTest, ShowAndCloseScaleThePanelWhichStaysActive) {
    options->CloseUI();
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(0));
    EXPECT_TRUE(panel->activeSelf());
    options->ShowUI();
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(1));
    // One click for closing and one for showing.
    EXPECT_EQ(audio->PlayCount(), 2);
}

TEST(OptionCtrlAlone, WorksWithoutIconsOrSoundController) {
    World world;
    PlayerPrefs::SetBackend(nullptr);
    OptionCtrl& options = GameObject::Create("Options").AddComponent<OptionCtrl>();
    world.Step(1 / 60.f);
    // Absent settings count as on, so one toggle each must store off even with no icon to update
    // and no controller to click.
    options.OnSound();
    options.OnVibe();
    EXPECT_FALSE(options.hasAudio());
    EXPECT_FALSE(options.IsHaptic());
}
