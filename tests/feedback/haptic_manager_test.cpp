// Tests of HapticManager: the setting, the rate limit, the Android preset and the continuous vibration.
#include "feedback/haptic_manager.h"

#include "platform/debug_log.h"
#include "platform/haptics.h"
#include "platform/prefs.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <limits>

using namespace engine;
using Orvix::Haptic::HapticManager;
using Orvix::Haptic::HapticType;

namespace {
// The fixture puts a recording backend where the platform would vibrate, so a test makes requests
// through HapticManager's static methods and then reads which calls came out the other end. Time
// moves only when a test steps the world, which makes the rate limit and the length of a
// continuous vibration exact. The lock and the continuous flag are static and outlive the manager
// object, so they are reset both before and after each test. The last test needs none of this and
// drives the desktop backend directly.
class HapticManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::SetBackend(nullptr);
        auto backend = std::make_unique<RecordingHaptics>();
        // The raw pointer has to be taken before the move hands ownership to Haptics; it must not
        // be used once TearDown has replaced the backend.
        haptics = backend.get();
        Haptics::SetBackend(std::move(backend));
        Haptics::SetPlatform(Haptics::Platform::IPhone);
        // A flag left set by an earlier test would make the manager drop this test's first
        // request.
        HapticManager::isLocked = false;
        HapticManager::isContinuousHapticContinue = false;
        HapticManager::continuousDurationTime = 1;
        manager = &GameObject::Create("Haptics").AddComponent<HapticManager>();
        world.Step(0.01f);
    }
    void TearDown() override {
        Haptics::SetBackend(nullptr);
        Haptics::SetPlatform(Haptics::Platform::Desktop);
        HapticManager::isLocked = false;
        HapticManager::isContinuousHapticContinue = false;
    }

    World world;
    RecordingHaptics* haptics = nullptr;
    HapticManager* manager = nullptr;
};
}  // namespace

// The requests come at 0, 0, 0.05 and 0.1 s. The second and third fall inside the lock and vanish;
// the fourth passes, so only 4 for LightImpact and 0 for Selection are recorded.
TEST_F(HapticManagerTest, RequestsWithinTheLockAreDroppedNotQueued) {
    HapticManager::Haptic(HapticType::LightImpact);
    HapticManager::Haptic(HapticType::HeavyImpact);
    world.Step(0.05f);
    HapticManager::Haptic(HapticType::Success);
    world.Step(0.05f);  // 0.1 s after the first
    HapticManager::Haptic(HapticType::Selection);
    EXPECT_EQ(haptics->Presets(), (std::vector<int>{4, 0}));
}

TEST_F(HapticManagerTest, LockCountsUnscaledTime) {
    // With the scale at zero, scaled time stands still: a lock counting it would never open, and
    // the second request would be dropped.
    Time::SetTimeScale(0);
    HapticManager::Haptic(HapticType::LightImpact);
    world.Step(0.1f);
    HapticManager::Haptic(HapticType::LightImpact);
    Time::SetTimeScale(1);
    EXPECT_EQ(haptics->Presets().size(), 2u);
}

TEST_F(HapticManagerTest, VibrationOffPlaysNothingAndLeavesTheLockAlone) {
    PlayerPrefs::SetInt("IsHaptic", 0);
    EXPECT_FALSE(HapticManager::isHaptic());
    HapticManager::Haptic(HapticType::LightImpact);
    EXPECT_TRUE(haptics->calls.empty());
    // A refused request must not take the lock, since the request below follows without a frame
    // between and would be lost.
    EXPECT_FALSE(HapticManager::isLocked);

    PlayerPrefs::SetInt("IsHaptic", 1);  // read at every call: on at once
    HapticManager::Haptic(HapticType::LightImpact);
    EXPECT_EQ(haptics->Presets(), (std::vector<int>{4}));
}

TEST_F(HapticManagerTest, AndroidPlaysTheSelectionPresetWhateverIsAsked) {
    Haptics::SetPlatform(Haptics::Platform::Android);
    HapticManager::Haptic(HapticType::LightImpact);
    EXPECT_EQ(haptics->Presets(), (std::vector<int>{0}));
}

TEST_F(HapticManagerTest, ContinuousVibrationBlocksPresetsUntilItRunsOut) {
    PlayerPrefs::SetInt("IsHaptic", 0);  // not consulted for continuous vibrations
    HapticManager::StartContinuousHaptic(0.8f, 0.3f, 0.5f);
    // Had this call replaced the first, the vibration would still be running after the 0.6 s
    // stepped below.
    HapticManager::StartContinuousHaptic(1.0f, 1.0f, 9.0f);  // one at a time
    ASSERT_EQ(haptics->calls.size(), 1u);
    EXPECT_EQ(haptics->calls[0].kind, RecordingHaptics::Call::StartContinuous);
    EXPECT_FLOAT_EQ(haptics->calls[0].duration, 0.5f);

    PlayerPrefs::SetInt("IsHaptic", 1);
    // The setting is on again, so only the running vibration can hold this preset back.
    HapticManager::Haptic(HapticType::LightImpact);
    EXPECT_TRUE(haptics->Presets().empty());
    world.StepFor(0.6f, 0.05f);
    EXPECT_FALSE(HapticManager::isContinuousHapticContinue);
    HapticManager::Haptic(HapticType::LightImpact);
    EXPECT_EQ(haptics->Presets(), (std::vector<int>{4}));
    HapticManager::StopContinuousHaptic();  // nothing running: nothing sent
    EXPECT_EQ(haptics->calls.back().kind, RecordingHaptics::Call::Preset);
}

TEST_F(HapticManagerTest, StopEndsAContinuousVibrationAndBadDurationsCannotBlockForever) {
    HapticManager::StartContinuousHaptic(1, 1, 10);
    HapticManager::StopContinuousHaptic();
    EXPECT_EQ(haptics->calls.back().kind, RecordingHaptics::Call::StopContinuous);
    EXPECT_FALSE(HapticManager::isContinuousHapticContinue);

    // Comparisons with NaN are false, so a plain countdown might never see its end; the flag must
    // be clear after a single frame.
    HapticManager::StartContinuousHaptic(1, 1, std::numeric_limits<float>::quiet_NaN());
    world.Step(0.02f);
    EXPECT_FALSE(HapticManager::isContinuousHapticContinue);
}

TEST(DesktopHaptics, WritesWhatWouldPlayToTheLog) {
    DesktopHaptics desktop;
    Debug::StartCapture();
    desktop.PlayPreset(4);
    desktop.StartContinuous(0.5f, 2.0f, 1.0f);
    desktop.StopContinuous();
    auto lines = Debug::StopCapture();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].message, "Haptic preset 4");
    // The sharpness passed in was 2.0 and is logged as 1.00, while the intensity of 0.50 is within
    // range and stays as given.
    EXPECT_EQ(lines[1].message, "Haptic continuous start intensity 0.50 sharpness 1.00 duration 1.00 s");
    EXPECT_EQ(lines[2].message, "Haptic continuous stop");

    Debug::SetEchoToStderr(false);
    for (int i = 0; i < 300; ++i) desktop.PlayPreset(i % 10);  // a long session keeps only the newest
    Debug::SetEchoToStderr(true);
    EXPECT_EQ(desktop.calls.size(), desktop.maxCalls);
    // The last pass has i = 299 and 299 % 10 = 9, so a 9 at the back proves that the oldest calls
    // were discarded, not the new ones.
    EXPECT_EQ(desktop.calls.back().preset, 9);
}
