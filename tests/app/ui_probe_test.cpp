// Finding UI elements by path and telling whether a press would reach a button: each answer follows
// every change that moves it.
#include "app/automation/ui_probe.h"

#include "platform/screen.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

// The steps build on one another: each change starts from the state the previous one left, so
// their order is part of the test. The same path is looked up after each, which catches an answer
// remembered past the change that made it wrong.
TEST(UIProbe, FindsTheElementAnewAfterEveryChange) {
    World world;
    GameObject& panel = GameObject::Create("Panel");
    GameObject& button = GameObject::Create("Button", &panel.transform());
    // Filled in by the step that builds the other panel. The lambdas capture it by reference and
    // run after the change, so they see the pointer as it is then.
    GameObject* second = nullptr;
    struct Step {
        const char* name;
        std::function<void()> change;
        std::function<GameObject*()> expected;
    };
    const std::vector<Step> steps = {
        {"as built", [] {}, [&] { return &button; }},
        {"button off", [&] { button.SetActive(false); }, [] { return nullptr; }},
        {"button on", [&] { button.SetActive(true); }, [&] { return &button; }},
        {"button renamed", [&] { button.name = "Other"; }, [] { return nullptr; }},
        {"named back", [&] { button.name = "Button"; }, [&] { return &button; }},
        {"panel off", [&] { panel.SetActive(false); }, [] { return nullptr; }},
        {"another panel",
         [&] {
             // Shares its name with the first panel, which is off at this point, so the lookup has
             // to pass over the inactive one. Once the first is on again, its button wins.
             GameObject& p = GameObject::Create("Panel");
             second = &GameObject::Create("Button", &p.transform());
         },
         [&] { return second; }},
        {"first panel on", [&] { panel.SetActive(true); }, [&] { return &button; }},
        {"button moved away", [&] { button.transform().SetParent(nullptr); }, [] { return nullptr; }},
        {"first panel off again", [&] { panel.SetActive(false); }, [&] { return second; }},
        {"second destroyed",
         [&] {
             // Removes the whole second panel through its button's parent, then steps a frame
             // before the lookup. The first panel is still off, so nothing matches.
             Destroy(second->transform().parent()->gameObject());
             world.Step(0.016f);
         },
         [] { return nullptr; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Asked twice: the second answer comes from what the first one found.
        EXPECT_EQ(FindUIElement(world, "Panel/Button"), step.expected());
        EXPECT_EQ(FindUIElement(world, "Panel/Button"), step.expected());
    }
    // The first button was moved to the top level earlier, so switching its old panel off does not
    // hide it, and its bare name finds it.
    EXPECT_EQ(FindUIElement(world, "Button"), &button);
    EXPECT_EQ(FindUIElement(world, ""), nullptr);
}

// Like the lookup test, the steps accumulate. Each moves, hides or disables something and states
// whether a press would now reach the button.
TEST(UIProbe, PressableFollowsWhatLiesOverTheButton) {
    World world;
    Screen::SetSize(1080, 1920);
    EventSystem::current()->Reset();
    auto& canvas = GameObject::Create("Canvas").AddComponent<Canvas>();
    // Every element is a square of 100 by 100 under one canvas. Two at the same position overlap
    // fully, while 300 units apart they are clear of each other.
    auto add = [&](const char* name, glm::vec2 at) -> GameObject& {
        GameObject& o = GameObject::Create(name, &canvas.transform());
        auto& rect = o.AddComponent<RectTransform>();
        rect.sizeDelta = {100, 100};
        rect.SetAnchoredPosition(at);
        o.AddComponent<Image>();
        return o;
    };
    Button& button = add("Button", {0, 0}).AddComponent<Button>();
    // Added after the button under the same parent, so it lies on top once shown.
    GameObject& cover = add("Cover", {0, 0});
    cover.SetActive(false);
    struct Step {
        const char* name;
        std::function<void()> change;
        bool pressable;
    };
    const std::vector<Step> steps = {
        {"as built", [] {}, true},
        {"covered", [&] { cover.SetActive(true); }, false},
        {"cover moved aside",
         [&] {
             cover.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
         },
         true},
        {"button moved under it",
         [&] {
             // The cover still stands at 300 from the step before, so here the button itself moves
             // beneath it.
             button.GetComponent<RectTransform>()->SetAnchoredPosition({300, 0});
         },
         false},
        {"cover hidden", [&] { cover.SetActive(false); }, true},
        {"screen halved", [&] { Screen::SetSize(540, 960); }, true},
        {"not interactable", [&] { button.SetInteractable(false); }, false},
        {"interactable", [&] { button.SetInteractable(true); }, true},
        {"button hidden", [&] { button.gameObject().SetActive(false); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // Asked twice: the second answer may come from the first.
        EXPECT_EQ(IsPressable(world, button), step.pressable);
        EXPECT_EQ(IsPressable(world, button), step.pressable);
    }
    // The screen size is static and outlives the test, so the halved size is put back for whatever
    // runs next.
    Screen::SetSize(1080, 1920);
}
