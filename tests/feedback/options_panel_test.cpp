// The game screen's options panel: opened by the gear, its toggles stored and shown, the music following.
#include "core/ui_manager.h"
#include "feedback/option_ctrl.h"
#include "feedback/sound_ctrl.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// These tests play the options panel as a player meets it, inside the complete game screen. A tap
// goes in at the pointer, passes through the event system to a button and ends in the panel's
// stored settings, its icons and its scale. The background music belongs to the UI manager and
// follows the sound setting by itself on a later frame, so tests step the game before looking at
// it. Elements are looked up by object name, which ties the tests to the names used in the scene.
class OptionsPanel : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        engine::Input::Reset();
        auto backend = std::make_unique<engine::NullAudioBackend>();
        audio = backend.get();
        // The backend is in place before the game starts, so that the music begins on it as well.
        engine::Audio::SetBackend(std::move(backend));
        game.Start();
        game.Step(2);
        panel = game.world.FindFirstObjectOfType<OptionCtrl>();
        // A fatal failure in SetUp keeps the test body from running, so tests may use the panel
        // without checking it.
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override { engine::Audio::SetBackend(nullptr); }

    engine::GameObject& Find(engine::Transform& under, const std::string& name) {
        engine::GameObject* found = TryFind(under, name);
        if (!found) ADD_FAILURE() << "no object " << name;
        // A missing object is reported as a failure, and the search root is returned so that the
        // caller still has a valid reference to go on with.
        return found ? *found : under.gameObject();
    }
    // Searches depth first and returns the first match, or null. Active state is not looked at, so
    // an icon that is switched off is still found.
    engine::GameObject* TryFind(engine::Transform& under, const std::string& name) {
        for (int i = 0; i < under.childCount(); ++i) {
            engine::Transform* child = under.GetChild(i);
            if (child->gameObject().name == name) return &child->gameObject();
            if (engine::GameObject* found = TryFind(*child, name)) return found;
        }
        return nullptr;
    }
    engine::GameObject& Screen() { return Orvix::UI::UIManager::Instance()->gameObject(); }
    // A player's tap on the centre of the named element, through the pointer and the event system.
    void Tap(engine::GameObject& element) {
        auto* rect = element.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr);
        engine::Input::Tap(rect->screenRect().center());
        // The tap takes effect as the game runs, so three frames pass before the caller checks its
        // result.
        game.Step(3);
    }
    engine::AudioSource& Music() {
        engine::AudioSource* music = Orvix::UI::UIManager::Instance()->bgmsSource.get();
        EXPECT_NE(music, nullptr);
        return *music;
    }

    GameWorld game;
    engine::NullAudioBackend* audio = nullptr;
    OptionCtrl* panel = nullptr;
};

TEST_F(OptionsPanel, GearOpensItAndCloseHidesItAgainWithAClickEach) {
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(0)) << "the panel starts closed";
    // Only the difference is checked, because sounds played during start-up may already be in the
    // count.
    const int clicksBefore = audio->PlayCount();
    Tap(Find(Screen().transform(), "SettingsButton"));
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(1));
    EXPECT_TRUE(panel->gameObject().activeSelf());
    Tap(Find(panel->transform(), "CloseButton"));
    EXPECT_EQ(panel->transform().localScale(), glm::vec3(0));
    EXPECT_TRUE(panel->gameObject().activeSelf()) << "hidden by scale, never switched off";
    EXPECT_GE(audio->PlayCount() - clicksBefore, 2) << "each press plays the click";
}

TEST_F(OptionsPanel, SoundToggleStoresTheSettingShowsItAndStopsTheMusicWithinAFrame) {
    EXPECT_TRUE(Music().isPlaying()) << "music plays while sound is on";
    engine::GameObject& icon = Find(panel->transform(), "SoundIcon");
    EXPECT_TRUE(icon.activeSelf());

    Tap(Find(Screen().transform(), "SettingsButton"));
    Tap(Find(panel->transform(), "SoundButton"));
    // The default is the opposite of the expected value, so a key that was never stored fails the
    // check. The same is done below with 0 as the default.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasAudio", 1), 0);
    EXPECT_FALSE(Music().isPlaying());
    EXPECT_FALSE(icon.activeSelf());

    // The panel is called directly here because Tap runs three frames, which would hide whether
    // the music follows within one.
    panel->OnSound();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("HasAudio", 0), 1);
    EXPECT_TRUE(icon.activeSelf());
    game.Step();
    EXPECT_TRUE(Music().isPlaying()) << "the music is back one frame after sound is switched on";
    panel->OnSound();
    game.Step();
    EXPECT_FALSE(Music().isPlaying()) << "and stopped one frame after it is switched off";
}

TEST_F(OptionsPanel, VibrationToggleStoresTheSettingAndShowsIt) {
    engine::GameObject& icon = Find(panel->transform(), "VibeIcon");
    Tap(Find(Screen().transform(), "SettingsButton"));
    Tap(Find(panel->transform(), "VibeButton"));
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsHaptic", 1), 0);
    EXPECT_FALSE(icon.activeSelf());
}

TEST_F(OptionsPanel, ClosedPanelLetsTapsThroughToTheGame) {
    // Hidden by a zero scale it must take no pointer, or the 3D view would stop reacting to taps.
    const glm::vec2 middle(360, 640);
    // (360, 640) is the centre of the 720 by 1280 screen, a spot the panel's backdrop covers once
    // it is open.
    EXPECT_EQ(engine::EventSystem::current()->RaycastTopmost(game.world, middle), nullptr);
    Tap(Find(Screen().transform(), "SettingsButton"));
    EXPECT_NE(engine::EventSystem::current()->RaycastTopmost(game.world, middle), nullptr)
        << "the open panel's backdrop takes the taps";
}

}  // namespace
