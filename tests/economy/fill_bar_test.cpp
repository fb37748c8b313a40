// FillBar: the gradient at creation, ignored updates without a maximum, completion past the maximum.
#include "economy/fill_bar.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <gtest/gtest.h>

using Orvix::UI::InGame::FillBar;

namespace {

// Checks FillBar on a single object that carries both the bar and its Image. Tests set a maximum
// with SetupFillBar, request a new value, step the world past the animation time, then read the
// fill amount and the number of completions.
class FillBarFixture : public ::testing::Test {
protected:
    FillBarFixture() {
        world.CreateScene("Game");
        world.BeginAwakeBatch();
        engine::GameObject& object = engine::GameObject::Create("Bar");
        image = &object.AddComponent<engine::Image>();
        bar = &object.AddComponent<FillBar>();
        // Assigned before the awake batch ends, because the bar sets the image's gradient colours
        // at creation.
        bar->fillImage = image;
        bar->OnComplete = [this] { ++completions; };
        world.EndAwakeBatch();
    }
    engine::World world;
    engine::Image* image;
    FillBar* bar;
    int completions = 0;
};

TEST_F(FillBarFixture, StartsEmptyWithALeftToRightGradient) {
    EXPECT_EQ(image->fillAmount(), 0);
    EXPECT_EQ(image->material.GetColor("_TopLeftColor"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(image->material.GetColor("_BottomLeftColor"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(image->material.GetColor("_TopRightColor"), engine::Color(0, 1, 0, 1));
    EXPECT_EQ(image->material.GetColor("_BottomRightColor"), engine::Color(0, 1, 0, 1));
}

TEST_F(FillBarFixture, NoMaximumIgnoresUpdates) {
    // With a maximum of 0 there is no fraction to show, so both kinds of update must leave the
    // image and the callback alone.
    bar->SetupFillBar(0, false);
    bar->SetFillBar(5, 0.1f);
    bar->ChangeFillBar(5, 0.1f);
    world.StepFor(0.5f, 1 / 60.f);
    EXPECT_EQ(image->fillAmount(), 0);
    EXPECT_EQ(completions, 0);
}

TEST_F(FillBarFixture, ChangesPastTheMaximumFillAndCompleteEachTime) {
    bar->SetupFillBar(10, false);
    bar->ChangeFillBar(4, 0.2f);
    world.StepFor(0.3f, 1 / 60.f);
    EXPECT_NEAR(image->fillAmount(), 0.4f, 1e-4f);
    EXPECT_EQ(completions, 0);
    // 4 + 7 = 11 passes the maximum of 10, so the fill stops at 1 and completion is reported.
    bar->ChangeFillBar(7, 0.2f);
    world.StepFor(0.3f, 1 / 60.f);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(completions, 1);
    // The bar is already full, yet another change past the maximum reports completion again.
    bar->ChangeFillBar(1, 0.2f);
    world.StepFor(0.3f, 1 / 60.f);
    EXPECT_EQ(completions, 2);

    bar->SetupFillBar(10, true);  // reversed: drains from full
    EXPECT_EQ(image->fillAmount(), 1);
    // Half of the maximum gives 0.5 in either direction, reached here by draining from 1.
    bar->SetFillBar(5, 0.1f);
    world.StepFor(0.2f, 1 / 60.f);
    EXPECT_NEAR(image->fillAmount(), 0.5f, 1e-4f);
}

}  // namespace
