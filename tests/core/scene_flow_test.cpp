// Scene flow and the UI hub: level scene choice, level counters, level end, music, splash dots, look-ups.
#include "core/game_manager.h"
#include "core/in_game_ui.h"
#include "core/level_manager.h"
#include "core/player_pref_keys.h"
#include "core/pref_keys.h"
#include "core/restart_scene.h"
#include "core/splash_loading_screen.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "feedback/sound_clips.h"
#include "platform/audio.h"
#include "platform/debug_log.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Orvix::SceneManagement::GameManager;
using Orvix::SceneManagement::LevelManager;
using Orvix::UI::UIManager;
using Orvix::Utilities::PlayerPrefKeys;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Gives each test an empty memory store and a bare world. The store is swapped out in TearDown,
// before the world member is destroyed.
class SceneFlow : public ::testing::Test {
protected:
    void SetUp() override { engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>()); }
    void TearDown() override { engine::PlayerPrefs::SetBackend(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    engine::World world;
};

// With three entries, levels 1 to 6 give 0, 1, 0, 0, 1, 0: levels 3 and 6 share index 0 with
// levels 1 and 4. With a single entry every level gives 0.
TEST(GameManagerIndex, LevelsPickTheirSceneEntry) {
    struct Case {
        int count;
        std::vector<int> indexForLevels1To6;
    };
    for (const Case& c : {Case{1, {0, 0, 0, 0, 0, 0}}, Case{3, {0, 1, 0, 0, 1, 0}}}) {
        for (int level = 1; level <= 6; ++level)
            EXPECT_EQ(GameManager::LevelSceneIndex(level, c.count), c.indexForLevels1To6[level - 1])
                << "N=" << c.count << " level " << level;
    }
    // An empty list has no valid index, so -1 tells the caller that there is nothing to load.
    EXPECT_EQ(GameManager::LevelSceneIndex(4, 0), -1);
    // A damaged store's level below 1 still lands inside the list.
    for (int level : {0, -1, -5, -2147483647 - 1}) {
        const int index = GameManager::LevelSceneIndex(level, 3);
        EXPECT_GE(index, 0) << level;
        EXPECT_LT(index, 3) << level;
    }
}

// Follows a level load from request to finished scene. The manager is created in the first scene,
// so finding the same instance afterwards proves that it is kept when that scene is replaced.
TEST_F(SceneFlow, LoadsTheLevelsSceneInTheBackgroundAndSurvivesIt) {
    std::vector<std::string> built;
    for (std::string name : {"AGameScene", "BGameScene", "CGameScene"})
        world.RegisterScene(name, [&built, name](engine::Scene&) {
            built.push_back(name);
            engine::GameObject::Create("level object");
        });
    world.RegisterScene("First", [](engine::Scene&) {
        auto& gm = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
        gm.LevelNameList = {"AGameScene", "BGameScene", "CGameScene"};
    });
    int loadedRaised = 0;
    // The event is static and this handler refers to a local, so it is removed again at the end of
    // the test.
    auto token = GameManager::OnGameSceneLoaded.Add([&] { ++loadedRaised; });
    // Level 5 of three entries gives index 1, which is BGameScene.
    PrefKey::CurrentLevel.Set(5);
    world.LoadScene("First");
    Frames(1);
    GameManager* gm = GameManager::Instance();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);

    gm->LoadCurrentLevelScene(false);
    Frames(1);
    EXPECT_EQ(world.activeScene()->name(), "First");  // the routine waits a frame before it starts the load
    // Waits for the load with a limit of ten frames, so the test does not depend on its exact
    // length and cannot hang.
    for (int i = 0; i < 10 && built.empty(); ++i) Frames(1);
    EXPECT_EQ(built, std::vector<std::string>{"BGameScene"});
    EXPECT_EQ(world.activeScene()->name(), "BGameScene");
    EXPECT_EQ(loadedRaised, 1);
    EXPECT_EQ(GameManager::Instance(), gm);

    // Loading by number also stores that number as the current level. Level 3 gives index 0, hence
    // AGameScene.
    gm->LoadLevelSceneByLevelNo(3, false);
    Frames(10);
    EXPECT_EQ(PrefKey::CurrentLevel.Get(), 3);
    EXPECT_EQ(built.back(), "AGameScene");
    EXPECT_EQ(loadedRaised, 2);
    GameManager::OnGameSceneLoaded.Remove(token);
}

// The build order shows that the loading scene came first, and the list of loaded scenes shows
// that it was removed afterwards. Checking the active scene alone would miss one left loaded in
// the background.
TEST_F(SceneFlow, LoadingSceneShowsUntilTheLevelSceneReplacesIt) {
    std::vector<std::string> built;
    for (std::string name : {"Loading", "OneGameScene"})
        world.RegisterScene(name, [&built, name](engine::Scene&) { built.push_back(name); });
    auto& gm = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.LevelNameList = {"OneGameScene"};
    gm.LoadingSceneName = "Loading";
    world.Step(kFrame);
    gm.LoadCurrentLevelScene(true);
    Frames(10);
    EXPECT_EQ(built, (std::vector<std::string>{"Loading", "OneGameScene"}));
    std::vector<std::string> loaded;
    for (engine::Scene* scene : world.loadedScenes()) loaded.push_back(scene->name());
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), "Loading"), 0);
    EXPECT_EQ(world.activeScene()->name(), "OneGameScene");
    EXPECT_EQ(GameManager::Instance(), &gm);
    // The manager still holds the operation after the load, so its finished state can be read
    // here.
    ASSERT_NE(gm._asyncOperation, nullptr);
    EXPECT_TRUE(gm._asyncOperation->isDone());
}

// Each press reloads the scene that contains the pressed button, so the builder runs once more
// each time.
TEST_F(SceneFlow, RestartButtonReloadsTheCurrentLevelScene) {
    int builds = 0;
    world.RegisterScene("OneGameScene", [&builds](engine::Scene&) {
        ++builds;
        engine::GameObject& restart = engine::GameObject::Create("Restart");
        restart.AddComponent<engine::Button>();
        restart.AddComponent<Orvix::SceneManagement::RestartScene>();
    });
    auto& gm = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    gm.LevelNameList = {"OneGameScene"};
    world.LoadScene("OneGameScene");
    world.Step(kFrame);
    ASSERT_EQ(builds, 1);
    world.Find("Restart")->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(5);
    EXPECT_EQ(builds, 2);
    // The button is looked up again because the earlier one went away with its scene. This second
    // press shows that the rebuilt button works too.
    world.Find("Restart")->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(5);
    EXPECT_EQ(builds, 3);
}

// Two ways to have nothing to load: no names at all, then a name that was not registered. In both
// the starting scene must stay active, and the last line logged must name the scene that was not
// found.
TEST_F(SceneFlow, EmptyListOrUnknownSceneLoadsNothing) {
    auto& gm = engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    world.Step(kFrame);
    engine::Debug::StartCapture();
    gm.LoadCurrentLevelScene(false);
    gm.LevelNameList = {"MissingGameScene"};
    gm.LoadCurrentLevelScene(true);
    Frames(5);
    const auto lines = engine::Debug::StopCapture();
    EXPECT_EQ(world.activeScene()->name(), "Untitled");
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().message.find("MissingGameScene"), std::string::npos);
}

// Winning the furthest level, 4 of 4, moves both counters to 5. Winning an earlier one, 2 with 4
// reached, moves only the current level to 3. At the largest int both stay put, because adding one
// would overflow.
TEST_F(SceneFlow, LevelCompleteAdvancesTheCounters) {
    struct Case {
        int current, reached, currentAfter, reachedAfter;
    };
    for (const Case& c : {Case{4, 4, 5, 5}, Case{2, 4, 3, 4}, Case{1, 1, 2, 2},
                          Case{2147483647, 2147483647, 2147483647, 2147483647}}) {
        PrefKey::CurrentLevel.Set(c.current);
        PrefKey::ReachedLevel.Set(c.reached);
        int raised = 0;
        auto token = LevelManager::LevelComplete.Add([&] { ++raised; });
        // Set to true first, so that the false expected below is a real change.
        LevelManager::IsLevelPlaying = true;
        LevelManager::InitLevelComplete(0);
        // Removed within the pass, because the handler refers to this pass's own counter.
        LevelManager::LevelComplete.Remove(token);
        EXPECT_EQ(PrefKey::CurrentLevel.Get(), c.currentAfter) << c.current << "/" << c.reached;
        EXPECT_EQ(PrefKey::ReachedLevel.Get(), c.reachedAfter) << c.current << "/" << c.reached;
        EXPECT_EQ(raised, 1);
        EXPECT_FALSE(LevelManager::IsLevelPlaying);
    }
}

// The counters start unequal and away from their defaults, so a change to either would be seen.
// The level number passed to the fail call, 7, must not be stored either.
TEST_F(SceneFlow, StartAndFailRaiseWithoutMovingTheCounters) {
    PrefKey::CurrentLevel.Set(3);
    PrefKey::ReachedLevel.Set(5);
    int started = 0, failed = 0;
    auto s = LevelManager::LevelStart.Add([&] { ++started; });
    auto f = LevelManager::LevelFail.Add([&] { ++failed; });
    LevelManager::StartLevel();
    EXPECT_TRUE(LevelManager::IsLevelPlaying);
    LevelManager::InitLevelFail(7);
    EXPECT_FALSE(LevelManager::IsLevelPlaying);
    LevelManager::LevelStart.Remove(s);
    LevelManager::LevelFail.Remove(f);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(PrefKey::CurrentLevel.Get(), 3);
    EXPECT_EQ(PrefKey::ReachedLevel.Get(), 5);
}

// A raise works on the handlers present when it began. The first raise therefore calls "first" and
// "second" only, although "first" adds sixteen more and removes itself while it runs.
TEST_F(SceneFlow, HandlersAddedOrRemovedDuringALevelRaiseCountFromTheNextOne) {
    std::vector<std::string> calls;
    std::vector<engine::Event<>::Token> added;
    engine::Event<>::Token self = 0;
    // Enough additions to make the handler list grow its storage while it is being raised.
    self = LevelManager::LevelStart.Add([&] {
        calls.push_back("first");
        for (int i = 0; i < 16; ++i)
            added.push_back(LevelManager::LevelStart.Add([&] { calls.push_back("late"); }));
        LevelManager::LevelStart.Remove(self);
    });
    auto second = LevelManager::LevelStart.Add([&] { calls.push_back("second"); });
    LevelManager::StartLevel();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    LevelManager::StartLevel();
    // The second raise reaches "second" and the sixteen late handlers, 17 calls in all. "second"
    // comes first because it kept its place ahead of the additions.
    EXPECT_EQ(calls.size(), 17u);
    EXPECT_EQ(calls.front(), "second");
    LevelManager::LevelStart.Remove(second);
    for (auto token : added) LevelManager::LevelStart.Remove(token);
    // The event is static, so a handler left behind would be called by later tests with references
    // to dead locals.
    EXPECT_FALSE(LevelManager::LevelStart.HasHandlers());
}

// The first result given to a hub settles the level, and later calls of either kind are ignored.
// Without that, a repeated success would advance the level counter twice.
TEST_F(SceneFlow, LevelIsWonOrLostOnlyOnce) {
    auto& hub = engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    int completed = 0, failed = 0;
    auto c = LevelManager::LevelComplete.Add([&] { ++completed; });
    auto f = LevelManager::LevelFail.Add([&] { ++failed; });
    hub.SuccessGame();
    hub.SuccessGame();
    hub.FailGame();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    // One step up from the default of 1, although success was reported twice.
    EXPECT_EQ(PrefKey::CurrentLevel.Get(), 2);

    // A second hub starts undecided, so the opposite order can be tried: the first fail counts,
    // and the success after it does not.
    auto& other = engine::GameObject::Create("UIManager2").AddComponent<UIManager>();
    other.FailGame();
    other.FailGame();
    other.SuccessGame();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 1);
    LevelManager::LevelComplete.Remove(c);
    LevelManager::LevelFail.Remove(f);
}

// Prompts run one after another, lowest order number first, and those with equal numbers in the
// order they were added. Numbers 5, 5 and 3 therefore run as 3, 5, 6.
TEST_F(SceneFlow, SuccessRunsThePromptsInOrderBeforeEmptyingTheList) {
    auto& hub = engine::GameObject::Create("UIManager").AddComponent<UIManager>();
    world.Step(kFrame);
    std::vector<int> ran;
    auto prompt = [&ran](int id) {
        // The routine reads its captures again after the wait, and they live in this lambda
        // object. The list must therefore keep the object alive until the routine has ended.
        return [&ran, id]() -> engine::Routine {
            co_await engine::Wait(0.1);
            ran.push_back(id);
        };
    };
    hub.PromptList.AddListener(prompt(5), 5);
    hub.PromptList.AddListener(prompt(6), 5);
    hub.PromptList.AddListener(prompt(3), 3);
    hub.SuccessGame();
    // Success only starts the chain, and each prompt waits before it records itself.
    EXPECT_TRUE(ran.empty());
    // Three waits of 0.1 s take about 18 frames, so 30 leave some to spare.
    Frames(30);
    EXPECT_EQ(ran, (std::vector<int>{3, 5, 6}));
    EXPECT_TRUE(hub.PromptList.IsNull());
}

// The setting is changed in the store alone, with no call to the hub, so the hub has to look at it
// every frame.
TEST_F(SceneFlow, BackgroundMusicFollowsTheSoundSettingWithinAFrame) {
    engine::GameObject& holder = engine::GameObject::Create("UIManager");
    auto& music = holder.AddComponent<engine::AudioSource>();
    music.clip = SoundClips::Get("music");
    music.loop = true;
    // Turned off so that the hub is the only thing that can start the music.
    music.playOnAwake = false;
    holder.AddComponent<UIManager>().bgmsSource = &music;
    ASSERT_NE(music.clip, nullptr);

    world.Step(kFrame);
    EXPECT_TRUE(music.isPlaying());  // the sound option defaults to on
    PrefKey::HasAudio.Set(0);
    world.Step(kFrame);
    EXPECT_FALSE(music.isPlaying());
    PrefKey::HasAudio.Set(1);
    world.Step(kFrame);
    EXPECT_TRUE(music.isPlaying());
}

TEST_F(SceneFlow, SplashDotsCycleEveryHalfSecondAndTheBarLoopsEachSecond) {
    engine::GameObject& holder = engine::GameObject::Create("Splash");
    auto& params = holder.AddComponent<engine::LocalizationParams>();
    auto& bar = holder.AddComponent<engine::Image>();
    // Inactive while the splash screen is added, so it wakes only after its references are set.
    holder.SetActive(false);
    auto& splash = holder.AddComponent<Orvix::SceneManagement::SplashLoadingScreen>();
    splash.LoadingToken.params = &params;
    splash.ProgressBar = &bar;
    holder.SetActive(true);

    std::vector<std::string> shown;
    std::vector<int> changedAtFrame;
    std::string last = params.GetParameterValue("LoadingToken");
    float fillAt45 = -1;
    // 150 frames are 2.5 s. Changes are due at 0.5, 1, 1.5 and 2 s, and one more may fall on the
    // very end, which is why only four are required.
    for (int frame = 1; frame <= 150; ++frame) {
        world.Step(kFrame);
        const std::string now = params.GetParameterValue("LoadingToken");
        if (now != last) {
            shown.push_back(now);
            changedAtFrame.push_back(frame);
            last = now;
        }
        // Frame 45 is 0.75 s, three quarters through the first fill of the bar.
        if (frame == 45) fillAt45 = bar.fillAmount();
    }
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ((std::vector<std::string>(shown.begin(), shown.begin() + 4)),
              (std::vector<std::string>{"..", "...", "", "."}));
    EXPECT_NEAR(changedAtFrame[0] * kFrame, 0.5f, 2 * kFrame);
    // The first and fourth changes are three intervals of half a second apart. The tolerance of
    // two frames absorbs waits that end just after a step.
    EXPECT_NEAR((changedAtFrame[3] - changedAtFrame[0]) * kFrame, 1.5f, 2 * kFrame);
    EXPECT_NEAR(fillAt45, 0.75f, 0.02f);
    EXPECT_NEAR(bar.fillAmount(), 0.5f, 0.02f);  // 2.5 s in: the bar started again twice
}

// A failed look-up is not remembered: each call searches again and logs again, so a piece added
// later can still be found. A successful one is silent.
TEST_F(SceneFlow, MissingUiPiecesLogEveryLookUpUntilFound) {
    engine::GameObject& holder = engine::GameObject::Create("UIManager");
    auto& hub = holder.AddComponent<UIManager>();
    struct Case {
        // Wrapped as a yes-or-no call because the look-ups return different pointer types and
        // could not share a table otherwise.
        std::function<bool()> found;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { return hub.GetInGameUI() != nullptr; }, "InGameUI missing !"},
        {[&] { return hub.GetCurrencyUI() != nullptr; }, "CurrencyUI missing !"},
        {[&] { return hub.GetFtueUI() != nullptr; }, "FtueUI missing !"},
        {[&] { return hub.GetUpgradeUI() != nullptr; }, "upgradeUI missing !"},
    };
    for (const Case& c : cases) {
        engine::Debug::StartCapture();
        EXPECT_FALSE(c.found());
        EXPECT_FALSE(c.found());
        const auto lines = engine::Debug::StopCapture();
        // Two calls must give two lines, which shows that the failure was not cached.
        ASSERT_EQ(lines.size(), 2u) << c.message;
        EXPECT_EQ(lines[0].message, c.message);
        EXPECT_EQ(lines[1].level, engine::LogLevel::Log);
    }

    // Found under the hub even when inactive, then cached.
    engine::GameObject& panel = engine::GameObject::Create("InGameUI", &holder.transform());
    auto& inGame = panel.AddComponent<Orvix::UI::InGame::InGameUI>();
    panel.SetActive(false);
    engine::Debug::StartCapture();
    EXPECT_EQ(hub.GetInGameUI(), &inGame);
    EXPECT_EQ(hub.GetInGameUI(), &inGame);
    EXPECT_TRUE(engine::Debug::StopCapture().empty());
    // A piece elsewhere in the scene is not the hub's.
    engine::GameObject::Create("Elsewhere").AddComponent<Orvix::UI::Currency::CurrencyUI>();
    // The piece does exist in the scene, but the search covers only the hub's own children, so the
    // result stays null.
    EXPECT_EQ(hub.GetCurrencyUI(), nullptr);
}

}  // namespace
