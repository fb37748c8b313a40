// The game's own screenshot: `loopline --screenshot` under a virtual display, checked against the layout and
// camera that the same run computes without GL.
#include "platform/camera.h"
#include "platform/localization.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "scenes/first_scene.h"
#include "support/game_world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail.h"
#include "train/rail_manager.h"

#include "support/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>

namespace fs = std::filesystem;
using namespace engine;

namespace {

using testing_support::OnPath;

constexpr int kWidth = 720, kHeight = 1280;
constexpr float kSeconds = 4, kFrame = 1.0f / 60.0f;

// A few carts of several levels and enough money that every button is affordable.
const std::vector<std::pair<std::string, int>> kSavedInts = {{"lv0currentCart", 3},
                                                             {"lv1currentCart", 2},
                                                             {"lv3currentCart", 1},
                                                             {"lv6currentCart", 1},
                                                             {"TutorialLv", 0}};
constexpr float kSavedMoney = 100000;

int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Picture {
    int w = 0, h = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    // Screen points have their origin at the bottom left, image rows start at the top.
    glm::vec3 AtScreen(int x, int y) const {
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(h - 1 - y, 0, h - 1);
        const unsigned char* p = data.get() + (static_cast<size_t>(y) * w + x) * 3;
        return glm::vec3(p[0], p[1], p[2]) / 255.0f;
    }
    // Share of the pixels of a screen rect (shrunk by `inset` on each side) that pass `test`.
    template <typename Test>
    float Share(const Rect& r, float inset, Test test) const {
        int hits = 0, all = 0;
        for (int y = static_cast<int>(r.y + inset); y < static_cast<int>(r.yMax() - inset); y += 2)
            for (int x = static_cast<int>(r.x + inset); x < static_cast<int>(r.xMax() - inset); x += 2, ++all)
                hits += test(AtScreen(x, y));
        return all ? static_cast<float>(hits) / all : 0.0f;
    }
};

bool Near(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    return glm::length(a - b) < tolerance;
}

// The ground and the sky behind it read green; nothing else in the scene does as strongly.
bool Groundish(const glm::vec3& c) {
    return c.g > c.r + 0.08f && c.g > c.b + 0.08f;
}

class GameScreenshot : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "loopline-shot-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
};

}  // namespace

// The splash's first frame: the backdrop (the camera's clear) around a lighter glow and the logo.
TEST_F(GameScreenshot, SplashShowsItsBackdropAroundTheLogo) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path png = dir / "splash.png";
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1400x24' '" +
                                std::string(LOOPLINE_BINARY) + "' --screenshot '" + png.string() +
                                "' --seconds 0 --size " + std::to_string(kWidth) + "x" +
                                std::to_string(kHeight) + " --save '" + (dir / "save.db").string() +
                                "' --data '" LOOPLINE_TEST_ASSETS "' > '" + (dir / "log").string() + "' 2>&1";
    ASSERT_EQ(Shell(command), 0) << command;
    Picture img;
    int channels = 0;
    img.data.reset(stbi_load(png.string().c_str(), &img.w, &img.h, &channels, 3));
    ASSERT_TRUE(img.data) << "the PNG does not read back";
    const glm::vec3 backdrop = glm::vec3(0x24, 0x3B, 0x55) / 255.0f;
    for (const glm::ivec2 corner : {glm::ivec2(2, 2), glm::ivec2(kWidth - 3, 2), glm::ivec2(2, kHeight - 3),
                                    glm::ivec2(kWidth - 3, kHeight - 3)})
        EXPECT_TRUE(Near(img.AtScreen(corner.x, corner.y), backdrop, 0.01f)) << corner.x << "," << corner.y;
    // Between the logo and the loading bar the glow lightens the backdrop.
    const glm::vec3 lit = img.AtScreen(kWidth / 2, kHeight / 2 - 100);
    EXPECT_GT(lit.b, backdrop.b + 0.03f);
    // The logo's orange letters.
    EXPECT_GT(img.Share({kWidth * 0.1f, kHeight * 0.5f, kWidth * 0.8f, kHeight * 0.25f}, 0,
                        [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.5f && c.b < 0.3f; }),
              0.02f);
}

TEST_F(GameScreenshot, ShowsTrackCartsBalanceAndButtonsWhereTheLayoutPutsThem) {
    if (!OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string bin = std::string("'") + LOOPLINE_BINARY + "'";
    const fs::path save = dir / "save.db", png = dir / "shot.png";
    for (const auto& [key, value] : kSavedInts)
        ASSERT_EQ(Shell(bin + " prefs set " + key + " int " + std::to_string(value) + " --save '" +
                        save.string() + "' > /dev/null"),
                  0);
    ASSERT_EQ(Shell(bin + " prefs set PlayerMoney float " + std::to_string(kSavedMoney) + " --save '" +
                    save.string() + "' > /dev/null"),
              0);
    // The GL driver keeps allocations past exit, so the child runs without the leak check.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1400x24' " + bin +
                                " --screenshot '" + png.string() + "' --seconds " + std::to_string(kSeconds) +
                                " --size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                                " --save '" + save.string() + "' --data '" LOOPLINE_TEST_ASSETS "' > '" +
                                (dir / "log").string() + "' 2>&1";
    ASSERT_EQ(Shell(command), 0) << command;

    Picture img;
    int channels = 0;
    img.data.reset(stbi_load(png.string().c_str(), &img.w, &img.h, &channels, 3));
    ASSERT_TRUE(img.data) << "the PNG does not read back";
    ASSERT_EQ(img.w, kWidth);
    ASSERT_EQ(img.h, kHeight);

    std::set<int> colours;
    for (int y = 0; y < img.h; y += 4)
        for (int x = 0; x < img.w; x += 4) {
            const glm::vec3 c = img.AtScreen(x, y) * 31.0f;
            colours.insert(static_cast<int>(c.x) * 1024 + static_cast<int>(c.y) * 32 + static_cast<int>(c.z));
        }
    EXPECT_GT(colours.size(), 80u) << "the frame is nearly blank";

    // The same run without GL: same store contents, same data, same fixed frames.
    PlayerPrefs::SetBackend(std::make_unique<MemoryPrefs>());
    for (const auto& [key, value] : kSavedInts) PlayerPrefs::SetInt(key, value);
    PlayerPrefs::SetFloat("PlayerMoney", kSavedMoney);
    World world;
    Screen::SetSize(kWidth, kHeight);
    Localization::Load(LOOPLINE_TEST_ASSETS, "en");
    RegisterScenes(world, GameWorld::ShippedData(), LoadSceneFlow(LOOPLINE_TEST_ASSETS));
    world.LoadScene(LoadSceneFlow(LOOPLINE_TEST_ASSETS).firstScene);
    world.StepFor(kSeconds, kFrame);
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    auto toScreen = [&](const glm::vec3& p) { return glm::ivec2(glm::vec2(camera->WorldToScreenPoint(p))); };

    // The track: points along the live rail's path are drawn over the ground, not beside it.
    Rail* rail = world.FindFirstObjectOfType<Rail>();
    ASSERT_TRUE(rail && rail->path.get());
    int onTrack = 0, samples = 0;
    for (int i = 0; i < 40; ++i) {
        const glm::ivec2 s = toScreen(rail->path->GetPointAtDistance(rail->path->length() * i / 40.0));
        if (s.x < 0 || s.x >= kWidth || s.y < 0 || s.y >= kHeight) continue;
        ++samples;
        onTrack += !Groundish(img.AtScreen(s.x, s.y));
    }
    EXPECT_GE(samples, 30) << "the track leaves the frame";
    EXPECT_GE(onTrack, samples * 8 / 10)
        << "track drawn at " << onTrack << " of " << samples << " path points";

    // The carts: at least one body shows its level's colour where the camera puts it.
    CartManager* carts = world.FindFirstObjectOfType<CartManager>();
    ASSERT_NE(carts, nullptr);
    ASSERT_FALSE(carts->carts.empty());
    int cartsSeen = 0;
    for (const auto& ref : carts->carts) {
        Cart* cart = ref.get();
        if (!cart) continue;
        const Color colour = GameWorld::ShippedData().carts[static_cast<size_t>(cart->cartLevel)].color;
        Transform* body = cart->transform().Find("body");
        ASSERT_NE(body, nullptr);
        const glm::ivec2 s = toScreen(body->position());
        const Rect around{static_cast<float>(s.x - 5), static_cast<float>(s.y - 5), 10, 10};
        cartsSeen +=
            img.Share(around, 0, [&](glm::vec3 c) { return Near(c, glm::vec3(colour), 0.3f); }) > 0.3f;
    }
    EXPECT_GE(cartsSeen, 1) << "no cart shows its colour of " << carts->carts.size();

    // The balance label writes white text inside its rect.
    GameObject* balance = world.Find("PlayerMoney");
    ASSERT_NE(balance, nullptr);
    const Rect balanceRect = balance->GetComponent<RectTransform>()->screenRect();
    EXPECT_GT(img.Share(balanceRect, 0, [](glm::vec3 c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }),
              0.05f)
        << "no balance text at " << balanceRect.x << "," << balanceRect.y;

    // The four buttons fill their rects with their own colours.
    for (const char* name : {"BuyButton", "MergeButton", "IncomeButton", "SizeUpButton"}) {
        SCOPED_TRACE(name);
        GameObject* button = world.Find(name);
        ASSERT_NE(button, nullptr);
        Transform* background = button->transform().Find("CurrencyButton/CurrencyBG");
        ASSERT_NE(background, nullptr);
        const auto* image = background->gameObject().GetComponent<engine::Image>();
        ASSERT_NE(image, nullptr);
        const Rect r = background->gameObject().GetComponent<RectTransform>()->screenRect();
        ASSERT_TRUE(r.x >= 0 && r.xMax() <= kWidth && r.y >= 0 && r.yMax() <= kHeight) << "cut off";
        const glm::vec3 expected(image->color);
        EXPECT_GT(img.Share(r, 12, [&](glm::vec3 c) { return Near(c, expected, 0.12f); }), 0.35f)
            << "button colour " << expected.r << "," << expected.g << "," << expected.b << " missing at "
            << r.x << "," << r.y;
    }
    world.Quit();
    PlayerPrefs::SetBackend(nullptr);
}
