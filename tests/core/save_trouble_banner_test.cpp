// The player sees that progress is not being saved for exactly as long as the store cannot save.
#include "core/save_trouble_banner.h"

#include "platform/prefs.h"
#include "platform/text.h"
#include "support/game_world.h"

#include <gtest/gtest.h>

namespace {

// A memory store whose trouble text the test sets directly, so a failing disk can be imitated and
// then cured.
class TroubledPrefs : public engine::MemoryPrefs {
public:
    std::string Trouble() const override { return trouble; }
    std::string trouble;
};

TEST(SaveTroubleBanner, ShowsTheStoresTroubleWhileItLastsOnTheGameScreen) {
    GameWorld game;
    auto owned = std::make_unique<TroubledPrefs>();
    // Taken before ownership moves to PlayerPrefs, and not to be used once the backend is replaced
    // at the end.
    TroubledPrefs& prefs = *owned;
    engine::PlayerPrefs::SetBackend(std::move(owned));
    game.Start();
    SaveTroubleBanner* banner = game.world.FindFirstObjectOfType<SaveTroubleBanner>();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(banner->strip && banner->label);
    EXPECT_FALSE(banner->strip->activeSelf());

    prefs.trouble = "Progress is not being saved: the disk is full.";
    // One step is enough in both directions, so the banner has to read the store's state every
    // frame and not only at the start.
    game.Step();
    EXPECT_TRUE(banner->strip->activeSelf());
    EXPECT_EQ(banner->label->text, prefs.trouble);

    prefs.trouble.clear();
    game.Step();
    EXPECT_FALSE(banner->strip->activeSelf());
    engine::PlayerPrefs::SetBackend(nullptr);
}

}  // namespace
