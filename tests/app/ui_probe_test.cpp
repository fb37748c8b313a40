// Finding UI elements by path: the answer follows every change of the tree, names and active states.
#include "app/automation/ui_probe.h"

#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

TEST(UIProbe, FindsTheElementAnewAfterEveryChange) {
    World world;
    GameObject& panel = GameObject::Create("Panel");
    GameObject& button = GameObject::Create("Button", &panel.transform());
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
             GameObject& p = GameObject::Create("Panel");
             second = &GameObject::Create("Button", &p.transform());
         },
         [&] { return second; }},
        {"first panel on", [&] { panel.SetActive(true); }, [&] { return &button; }},
        {"button moved away", [&] { button.transform().SetParent(nullptr); }, [] { return nullptr; }},
        {"first panel off again", [&] { panel.SetActive(false); }, [&] { return second; }},
        {"second destroyed",
         [&] {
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
    EXPECT_EQ(FindUIElement(world, "Button"), &button);
    EXPECT_EQ(FindUIElement(world, ""), nullptr);
}
