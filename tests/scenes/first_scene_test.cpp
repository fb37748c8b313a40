// The first scene hands over to the game scene; the scene flow and screen layout data are checked at load.
#include "scenes/first_scene.h"

#include "analytics/analytics_manager.h"
#include "core/game_manager.h"
#include "core/splash_loading_screen.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/upgrade_ui.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/text.h"
#include "platform/texture_library.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "support/game_world.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

constexpr float kFrame = 1.0f / 60.0f;

TEST(FirstScene, HandsOverToTheGameSceneOfTheCurrentLevel) {
    // Preferences live in a fresh in-memory store, so progress saved on the machine cannot decide
    // which level comes up. The test can then expect the front of levelNameList.
    engine::PlayerPrefs::SetBackend(std::make_unique<engine::MemoryPrefs>());
    const SceneFlowData flow = LoadSceneFlow(LOOPLINE_TEST_ASSETS);
    {
        // The inner block destroys the world before the preference backend is removed at the end
        // of the test.
        engine::World world;
        RegisterScenes(world, GameWorld::ShippedData(), flow);
        int gameSceneLoaded = 0;
        // The event is static and the handler holds a reference to a local counter, so the token
        // is kept to unhook the handler before that counter goes out of scope.
        auto token = Orvix::SceneManagement::GameManager::OnGameSceneLoaded.Add([&] { ++gameSceneLoaded; });
        // Loaded before the scene, because the loading label is later compared with its English
        // text.
        ASSERT_TRUE(engine::Localization::Load(LOOPLINE_TEST_ASSETS, "en"));
        world.LoadScene(flow.firstScene);
        ASSERT_NE(world.FindFirstObjectOfType<Orvix::SceneManagement::SplashLoadingScreen>(), nullptr);
        engine::GameObject* loading = world.Find("LoadingText");
        ASSERT_NE(loading, nullptr);
        // The title card's logo is a painted picture: opaque where it is drawn, clear around it.
        engine::GameObject* logo = world.Find("Logo");
        ASSERT_NE(logo, nullptr);
        const engine::TextureImage picture =
            engine::TextureLibrary::Paint(logo->GetComponent<engine::RawImage>()->texture);
        ASSERT_GT(picture.width, 0);
        int opaque = 0;
        // Pixels are four bytes, red, green, blue and alpha, so starting at 3 and stepping by 4
        // visits just the alpha values. The comparison adds 1 for each fully opaque pixel.
        for (std::size_t i = 3; i < picture.rgba.size(); i += 4) opaque += picture.rgba[i] == 255;
        // More than a tenth of the picture must be opaque, which a blank or nearly blank image
        // fails. Index 3 in the next check is the alpha of the first pixel, which lies in a
        // corner.
        EXPECT_GT(opaque, picture.width * picture.height / 10);
        EXPECT_EQ(picture.rgba[3], 0) << "the logo's corner is not clear";
        world.Step(kFrame);
        EXPECT_EQ(loading->GetComponent<engine::Text>()->text, "Loading");

        int frames = 0;
        // Steps until the active scene changes. The cap of 60 frames turns a handover that never
        // happens into a failure rather than an endless loop, and the check below then asks for
        // fewer than 10.
        for (; frames < 60 && world.activeScene()->name() == flow.firstScene; ++frames) world.Step(kFrame);
        EXPECT_EQ(world.activeScene()->name(), flow.levelNameList.front());
        EXPECT_LT(frames, 10);
        // Exactly one: a second announcement for the same load would run every listener twice.
        EXPECT_EQ(gameSceneLoaded, 1);
        world.Step(kFrame);

        // The managers came along; the splash did not.
        EXPECT_NE(Orvix::SceneManagement::GameManager::Instance(), nullptr);
        EXPECT_NE(world.FindFirstObjectOfType<Orvix::Analytics::AnalyticsManager>(), nullptr);
        EXPECT_EQ(world.FindFirstObjectOfType<Orvix::SceneManagement::SplashLoadingScreen>(), nullptr);

        // The game screen's layout is in place and the hub reaches its pieces.
        auto* hub = Orvix::UI::UIManager::Instance();
        ASSERT_NE(hub, nullptr);
        auto* currency = hub->GetCurrencyUI();
        ASSERT_NE(currency, nullptr);
        EXPECT_NE(currency->target.get(), nullptr);
        ASSERT_NE(hub->GetUpgradeUI(), nullptr);
        EXPECT_NE(hub->GetUpgradeUI()->sizeButton.get(), nullptr);
        EXPECT_NE(hub->GetInGameUI(), nullptr);
        for (const char* name : {"BuyButton", "MergeButton", "IncomeButton", "SizeUpButton", "SettingsButton",
                                 "PlayerMoney", "MoneyIcon"})
            EXPECT_NE(world.Find(name), nullptr) << name;
        engine::GameObject* settings = world.Find("SettingsButton");
        ASSERT_NE(settings, nullptr);
        auto* settingsRect = settings->GetComponent<engine::RectTransform>();
        ASSERT_NE(settingsRect, nullptr);
        // Measured in canvas units, so the numbers do not depend on the window size. With 540 and
        // 960 as the halves of 1080 and 1920, the whole button must lie in the quarter with high x
        // and high y.
        const engine::Rect onScreen = settingsRect->canvasRect();
        EXPECT_GT(onScreen.xMin(), 540);  // a corner of the 1080x1920 canvas, inside it
        EXPECT_GT(onScreen.yMin(), 960);
        EXPECT_LE(onScreen.xMax(), 1080);
        EXPECT_LE(onScreen.yMax(), 1920);
        // Without this the static event would keep a handler that points at a dead local variable.
        Orvix::SceneManagement::GameManager::OnGameSceneLoaded.Remove(token);
    }
    engine::PlayerPrefs::SetBackend(nullptr);
}

// Checks on each screen shape that the listed pieces stay inside the screen and that the row of
// buttons does not overlap.
TEST(GameScreen, FitsPhoneAndTabletScreens) {
    GameWorld game;
    game.Start();
    // The shapes differ on purpose: 720x1280 has the 9:16 ratio of the 1080x1920 canvas, 1080x2340
    // is narrower for its height, and 1536x2048 is wider at 3:4.
    for (glm::ivec2 size : {glm::ivec2(720, 1280), glm::ivec2(1080, 2340), glm::ivec2(1536, 2048)}) {
        engine::Screen::SetSize(size.x, size.y);
        // No world step runs between the size change and the reading of the rectangles, so the
        // layout is recomputed by hand.
        engine::LayoutCanvases(game.world);
        std::vector<engine::Rect> buttons;
        for (const char* name : {"BuyButton", "MergeButton", "IncomeButton", "SizeUpButton", "SettingsButton",
                                 "PlayerMoney", "UpgradePanel", "TopBar"}) {
            engine::GameObject* o = game.world.Find(name);
            ASSERT_NE(o, nullptr) << name;
            const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
            // Half a pixel of slack on each side absorbs rounding from scaling the canvas to the
            // screen.
            EXPECT_GE(r.xMin(), -0.5f) << name << " at " << size.x << "x" << size.y;
            EXPECT_GE(r.yMin(), -0.5f) << name << " at " << size.x << "x" << size.y;
            EXPECT_LE(r.xMax(), size.x + 0.5f) << name << " at " << size.x << "x" << size.y;
            EXPECT_LE(r.yMax(), size.y + 0.5f) << name << " at " << size.x << "x" << size.y;
            // Keeps the four buttons of the row. PlayerMoney, UpgradePanel and TopBar fail the
            // suffix test, and SettingsButton is left out because it sits in a corner.
            if (std::string(name).ends_with("Button") && std::string(name) != "SettingsButton")
                buttons.push_back(r);
        }
        // Comparing neighbours is enough because the names above are listed from left to right, so
        // that list must follow any reordering on screen. Edges that just touch pass.
        for (std::size_t i = 1; i < buttons.size(); ++i)
            EXPECT_LE(buttons[i - 1].xMax(), buttons[i].xMin())
                << "buttons overlap at " << size.x << "x" << size.y;
    }
    // The screen size is shared state, so it is set back for the tests that follow.
    engine::Screen::SetSize(1080, 1920);
}

// A copy of the shipped data with one file rewritten.
class BrokenData : public ::testing::Test {
protected:
    // The seed and test name keep the folders of different tests apart. Leftovers are removed
    // first because the recursive copy, having no overwrite option, fails on files that already
    // exist. That also allows SetUp to be called again within a test.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("loopline_flow_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::copy(LOOPLINE_TEST_ASSETS, folder, std::filesystem::copy_options::recursive);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens the file. Earlier content is replaced.
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }
    // Turns a refusal into its message. Just GameDataError is caught, so another exception type
    // escapes and fails the test, and the text for a successful load matches none of the expected
    // messages.
    std::string Error(const std::function<void()>& load) {
        try {
            load();
        } catch (const GameDataError& e) {
            return e.what();
        }
        return "(no error)";
    }
    std::filesystem::path folder;
};

TEST_F(BrokenData, SceneFlowNamesFileAndField) {
    struct Case {
        std::string text, expected;
    };
    // Each text breaks one rule: a level name lacking GameScene, an empty list, a missing first
    // scene, a level equal to the first scene, and a file cut off after its first brace.
    for (const Case& c : {
             Case{R"({"firstScene": "First", "levelNameList": ["Level1"]})",
                  "scene_flow.json: levelNameList[0]: \"Level1\" must contain GameScene"},
             Case{R"({"firstScene": "First", "levelNameList": []})",
                  "scene_flow.json: levelNameList: must be"},
             Case{R"({"levelNameList": ["GameScene"]})", "scene_flow.json: firstScene: missing"},
             Case{R"({"firstScene": "GameScene", "levelNameList": ["GameScene"]})",
                  "scene_flow.json: levelNameList[0]: must differ"},
             Case{"{", "scene_flow.json: not valid JSON"},
         }) {
        Write("scene_flow.json", c.text);
        // rfind with position 0 can match only at the start, so the message must begin with the
        // expected text but may go on after it.
        EXPECT_EQ(Error([&] { LoadSceneFlow(folder); }).rfind(c.expected, 0), 0u) << c.text;
    }
}

TEST_F(BrokenData, ScreenLayoutNamesFileAndField) {
    struct Case {
        std::string root, expected;
    };
    // The expected paths give each object's child index and name, such as children[1](C). Two
    // siblings named A are refused outright, while the two objects named B have different parents
    // and are refused because a component is involved.
    for (
        const Case& c : {
            Case{R"({"name": "UIManager", "children": [{"name": "A", "component": "Nope"}]})",
                 "ui/game_screen.json: root(UIManager).children[0](A).component: \"Nope\" is not"},
            Case{R"({"name": "UIManager", "children": [{"name": "A"}, {"name": "A"}]})",
                 "ui/game_screen.json: root(UIManager).children[1](A).name: \"A\" is used twice"},
            Case{
                R"({"name": "U", "children": [{"name": "A", "children": [{"name": "B", "component": "UpgradeUI"}]},
                                                {"name": "C", "children": [{"name": "B", "component": "InGameUI"}]}]})",
                "ui/game_screen.json: root(U).children[1](C).children[0](B).name: \"B\" carries a component"},
            Case{R"({"name": "UIManager", "children": [{"name": "A", "image": {"color": "red"}}]})",
                 "ui/game_screen.json: root(UIManager).children[0](A).image.color: \"red\" is not a colour"},
            Case{R"({"name": "U", "rect": {"anchorMin": [0, 2]}})",
                 "ui/game_screen.json: root(U).rect.anchorMin[1]: must be within"},
            Case{R"({"name": "U", "button": true})", "ui/game_screen.json: root(U).button: a button needs"},
            Case{R"({"children": []})", "ui/game_screen.json: root.name: missing"},
        }) {
        // Every case supplies just the root; the empty canvas around it is accepted, so the error
        // comes from the root.
        Write("ui/game_screen.json", R"({"canvas": {}, "root": )" + c.root + "}");
        EXPECT_EQ(Error([&] { LoadGameScreenLayout(folder); }).rfind(c.expected, 0), 0u)
            << Error([&] { LoadGameScreenLayout(folder); });
    }
    // The whole game data refuses to load with it.
    EXPECT_NE(Error([&] { LoadGameData(folder); }).find("ui/game_screen.json"), std::string::npos);
}

TEST_F(BrokenData, OverflowingNumbersAndDeepNestingAreRefusedWithTheFileName) {
    struct Case {
        std::string file, text, expected;
    };
    // Ten thousand brackets opened and closed are well-formed JSON, so the refusal has to come
    // from the depth limit of 64 and not from a syntax error.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    // 1e400 is correct JSON grammar but lies beyond the range of a double, which ends near
    // 1.8e308. It must surface as a named data error rather than as infinity or a parser
    // exception.
    for (const Case& c : {
             Case{"carts.json", R"({"carts": [{"level": 0, "money": 1e400}]})", "carts.json: not valid JSON"},
             Case{"boosts.json", R"({"rocketSpeed": )" + deep + "}", "boosts.json: nested deeper than 64"},
             Case{"ui/game_screen.json", R"({"canvas": {}, "root": )" + deep + "}",
                  "ui/game_screen.json: nested deeper than 64"},
         }) {
        // Restores the whole folder, since the file broken by the previous case would otherwise
        // still be there and could be reported first.
        BrokenData::SetUp();
        Write(c.file, c.text);
        EXPECT_EQ(Error([&] { LoadGameData(folder); }).rfind(c.expected, 0), 0u)
            << c.file << ": " << Error([&] { LoadGameData(folder); }).substr(0, 200);
    }
}

// Drops every `component` of that kind from a layout tree.
void StripComponent(nlohmann::json& node, const std::string& component) {
    // value() yields an empty string for a node that has no component, so such nodes pass through
    // unchanged. The node itself stays and loses just this one key.
    if (node.value("component", "") == component) node.erase("component");
    if (node.contains("children"))
        for (auto& child : node["children"]) StripComponent(child, component);
}

TEST_F(BrokenData, ScreenLayoutWithoutAComponentTheGameNeedsIsRefusedByName) {
    const nlohmann::json shipped = nlohmann::json::parse(
        std::ifstream(std::filesystem::path(LOOPLINE_TEST_ASSETS) / "ui/game_screen.json"));
    for (const std::string component : {"UIManager", "CurrencyUI", "UpgradeUI", "BuyButton", "MergeButton",
                                        "IncomeButton", "SizeUpButton"}) {
        // A fresh copy for each pass, so exactly one kind of component is missing at a time.
        nlohmann::json layout = shipped;
        StripComponent(layout["root"], component);
        Write("ui/game_screen.json", layout.dump());
        // Compared in full, unlike the prefix checks above: the missing component belongs to no
        // object, so the path ends at root.
        EXPECT_EQ(Error([&] { LoadGameScreenLayout(folder); }),
                  "ui/game_screen.json: root: no object carries the component \"" + component +
                      "\", which the game needs");
    }
}

}  // namespace
