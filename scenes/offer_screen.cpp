// The offers' pieces of the game screen and their controllers.
#include "scenes/offer_screen.h"

#include "core/active_after_time.h"
#include "core/transform_extensions.h"
#include "core/ui_manager.h"
#include "economy/upgrade_ui.h"
#include "offers/auto_click_button.h"
#include "offers/auto_click_prompt.h"
#include "offers/auto_click_prompt_controller.h"
#include "offers/epic_gate_prompt.h"
#include "offers/epic_gate_prompt_controller.h"
#include "offers/low_tier_prompt.h"
#include "offers/low_tier_prompt_controller.h"
#include "offers/mini_low_tier_button.h"
#include "offers/mini_rocket_boost_button.h"
#include "offers/rocket_boost_prompt.h"
#include "offers/rocket_boost_prompt_controller.h"
#include "platform/localization.h"
#include "platform/text.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "scenes/game_data.h"

#include <functional>
#include <map>

namespace {

using engine::GameObject;
using Orvix::Utilities::TransformExtensions::FindDescendant;

// Null when no descendant carries the name, so a layout without some part leaves that reference
// empty and the rest of the wiring goes on.
GameObject* Find(GameObject& root, const std::string& name) {
    engine::Transform* t = FindDescendant(root.transform(), name);
    return t ? &t->gameObject() : nullptr;
}
// Null both when the name is missing and when the node has no T, so callers can't tell the two
// cases apart.
template <class T>
T* FindComponent(GameObject& root, const std::string& name) {
    GameObject* o = Find(root, name);
    return o ? o->GetComponent<T>() : nullptr;
}

// Panel must offer overlay, promptPanel, acceptButton and refuseButton. The two buttons are
// searched for under Card alone, so a RewardedButton elsewhere in the panel is not picked up, and
// without a Card the last three members keep the values Panel gave them.
template <class Panel>
Panel& AttachPanel(GameObject& o) {
    o.AddComponent<engine::LocalizationParams>();
    auto& panel = o.AddComponent<Panel>();
    panel.overlay = Find(o, "Overlay");
    if (GameObject* card = Find(o, "Card")) {
        panel.promptPanel = card;
        panel.acceptButton = FindComponent<engine::Button>(*card, "RewardedButton");
        panel.refuseButton = FindComponent<engine::Button>(*card, "NoThanks");
    }
    return panel;
}

// The base shared by all three side buttons. The spinner is not set here: WireOfferScreen finds it
// later through `button`, so a side without a RewardedButton ends up without a spinner too.
template <class Side>
Side& AttachSide(GameObject& o) {
    o.AddComponent<engine::LocalizationParams>();
    auto& side = o.AddComponent<Side>();
    side.button = FindComponent<engine::Button>(o, "RewardedButton");
    return side;
}

// Side must also have timerFillBar, counterText, timer and _timeText. MiniLowTierButton goes
// through AttachSide alone because it takes none of these here.
template <class Side>
void AttachBoostSide(GameObject& o, bool slidesIn) {
    auto& side = AttachSide<Side>(o);
    // The image is switched to a radial fill in code, so the layout need not set it up; when it is
    // absent timerFillBar is left alone.
    if (auto* ring = FindComponent<engine::Image>(o, "TimerFillBar")) {
        ring->type = engine::ImageType::Filled;
        ring->fillMethod = engine::FillMethod::Radial360;
        ring->fillOrigin = 2;  // from the top, as a clock runs
        side.timerFillBar = ring;
    }
    side.counterText = FindComponent<engine::Text>(o, "CounterText");
    side.timer = Find(o, "Timer");
    side._timeText = FindComponent<engine::Text>(o, "TimeText");
    // Brought in by its slide, which scales X up to 1.
    if (slidesIn) o.transform().SetLocalScale(glm::vec3(0, 1, 1));
}

// The table is built on the first call and then kept. Being an ordered map it lists its names
// sorted by character, which is the order OfferScreenComponents hands out, not the order written
// here.
const std::map<std::string, std::function<void(GameObject&)>>& Attachers() {
    static const std::map<std::string, std::function<void(GameObject&)>> table = {
        {"RocketBoostPrompt", [](GameObject& o) { AttachPanel<RocketBoostPrompt>(o); }},
        {"AutoClickPrompt", [](GameObject& o) { AttachPanel<AutoClickPrompt>(o); }},
        {"EPICGatePrompt", [](GameObject& o) { AttachPanel<EPICGatePrompt>(o); }},
        {"LowTierPrompt",
         [](GameObject& o) {
             auto& panel = AttachPanel<LowTierPrompt>(o);
             // An entry is added even when the picture is missing, so positions stay fixed: Cart1
             // is at index 0 and Cart6 at index 5, and a missing Cart3 leaves an empty entry at
             // index 2.
             for (int i = 1; i <= 6; ++i) panel._cartImages.emplace_back(Find(o, "Cart" + std::to_string(i)));
             panel._cartText = FindComponent<engine::Text>(o, "CartText");
         }},
        {"MiniRocketBoostButton", [](GameObject& o) { AttachBoostSide<MiniRocketBoostButton>(o, true); }},
        {"AutoClickButton", [](GameObject& o) { AttachBoostSide<AutoClickButton>(o, false); }},
        {"MiniLowTierButton",
         [](GameObject& o) {
             AttachSide<MiniLowTierButton>(o);
             o.transform().SetLocalScale(glm::vec3(0, 1, 1));
             o.SetActive(false);  // until a gift is on offer
         }},
        {"EpicGateSlot",
         [](GameObject& o) {
             // The slot stays active so its timer runs while the button itself is hidden.
             auto& after = o.AddComponent<Orvix::Utilities::ActiveAfterTime>();
             // Only the first child is taken as the timed button, so its place in the slot
             // matters. An empty slot still gets the timer component, with no target and no key
             // set.
             if (o.transform().childCount() > 0) {
                 GameObject& button = o.transform().GetChild(0)->gameObject();
                 after.go = &button;
                 // The key follows the node's name: a child called SharkButton gives
                 // ActiveAfterTime_SharkButton. Renaming the node changes the key, and two buttons
                 // of the same name would share one.
                 after.ActiveKey = "ActiveAfterTime_" + button.name;
             }
         }},
    };
    return table;
}

}  // namespace

// Taken from the attacher table once, so a new entry there appears here without a second list to
// keep in step.
const std::vector<std::string>& OfferScreenComponents() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& entry : Attachers()) out.push_back(entry.first);
        return out;
    }();
    return names;
}

// The match is exact and case-sensitive, and an unknown name leaves the object untouched. Nothing
// checks for earlier calls, so a second call on the same object adds its components again.
bool AttachOfferPiece(const std::string& component, GameObject& object) {
    auto it = Attachers().find(component);
    if (it == Attachers().end()) return false;
    it->second(object);
    return true;
}

// References are found by component type, so AttachOfferPiece must have run on the pieces first.
// Without a UIManager on the screen only the hub part is skipped; spinners, cart pictures and gate
// buttons are still wired.
void WireOfferScreen(GameObject& screen) {
    auto* hub = screen.GetComponent<Orvix::UI::UIManager>();
    if (hub) {
        hub->rocketBoostPrompt = screen.GetComponentInChildren<RocketBoostPrompt>(true);
        hub->AutoClickPrompt = screen.GetComponentInChildren<AutoClickPrompt>(true);
        hub->lowTierPrompt = screen.GetComponentInChildren<LowTierPrompt>(true);
        hub->epicGatePromt = screen.GetComponentInChildren<EPICGatePrompt>(true);
        hub->miniRocketBoostButton = screen.GetComponentInChildren<MiniRocketBoostButton>(true);
        hub->AutoClickButton = screen.GetComponentInChildren<AutoClickButton>(true);
        hub->miniLowTierButton = screen.GetComponentInChildren<MiniLowTierButton>(true);
        if (GameObject* hand = Find(screen, "AutoHand")) {
            hub->AutoHandAniGO = hand;
            // A loop count of -1 with Yoyo repeats without end: 0.35 s to a scale of 0.8 and 0.35
            // s back, so one pulse lasts 0.7 s. The link ties the endless tween to the hand.
            engine::tween::Scale(hand->transform(), glm::vec3(0.8f), 0.35f)
                .SetEase(engine::Ease::InOutSine)
                .SetLoops(-1, engine::LoopType::Yoyo)
                .SetLink(*hand)
                .SetSeenOnly();
        }
    }
    auto spinnerOf = [](engine::Button* button) {
        return button ? button->gameObject().GetComponentInChildren<Orvix::Utilities::SpinnerBtn>(true)
                      : nullptr;
    };
    for (auto* side : screen.GetComponentsInChildren<MiniRocketBoostButton>(true))
        side->spinner = spinnerOf(side->button.get());
    for (auto* side : screen.GetComponentsInChildren<AutoClickButton>(true))
        side->spinner = spinnerOf(side->button.get());
    for (auto* side : screen.GetComponentsInChildren<MiniLowTierButton>(true))
        side->spinner = spinnerOf(side->button.get());
    // The prompt also holds the side button's pictures, so both pieces must exist. Entries are
    // appended, so wiring the same screen twice would leave twelve instead of six.
    if (auto* panel = screen.GetComponentInChildren<LowTierPrompt>(true))
        if (auto* side = screen.GetComponentInChildren<MiniLowTierButton>(true))
            for (int i = 1; i <= 6; ++i)
                panel->_miniCartImages.emplace_back(Find(side->gameObject(), "MiniCart" + std::to_string(i)));
    // The timers are the ones the EpicGateSlot attacher put on the slots, which is why the slots
    // must be attached before this.
    for (auto* upgrades : screen.GetComponentsInChildren<UpgradeUI>(true)) {
        if (GameObject* slot = Find(upgrades->gameObject(), "SharkSlot")) {
            upgrades->shakeAfterTime = slot->GetComponent<Orvix::Utilities::ActiveAfterTime>();
            upgrades->ShakeButton = Find(*slot, "SharkButton");
        }
        if (GameObject* slot = Find(upgrades->gameObject(), "DragonSlot")) {
            upgrades->dragonAfterTime = slot->GetComponent<Orvix::Utilities::ActiveAfterTime>();
            upgrades->DragonButton = Find(*slot, "DragonButton");
        }
    }
}

// The four controllers are created even when `screen` is null; they are then left without any
// screen parts. With a screen, the panels' buttons must already be attached, since they are read
// from the panels here.
void BuildOfferControllers(GameObject* screen, const GameData& data) {
    auto& rocket =
        GameObject::Create("RocketBoostPromptController").AddComponent<RocketBoostPromptController>();
    auto& autoClick =
        GameObject::Create("AutoClickPromptController").AddComponent<AutoClickPromptController>();
    auto& lowTier = GameObject::Create("LowTierPromptController").AddComponent<LowTierPromptController>();
    auto& epic = GameObject::Create("EPICGatePromptController").AddComponent<EPICGatePromptController>();
    if (!screen) return;
    // Works for any controller with spinner and _noThanksButton. A missing panel or button leaves
    // the matching member as it was.
    auto panelParts = [](auto& controller, OfferPromptBase* panel) {
        if (!panel) return;
        if (engine::Button* accept = panel->acceptButton.get())
            controller.spinner =
                accept->gameObject().template GetComponentInChildren<Orvix::Utilities::SpinnerBtn>(true);
        if (engine::Button* refuse = panel->refuseButton.get())
            controller._noThanksButton = &refuse->gameObject();
    };
    panelParts(rocket, screen->GetComponentInChildren<RocketBoostPrompt>(true));
    panelParts(autoClick, screen->GetComponentInChildren<AutoClickPrompt>(true));
    panelParts(lowTier, screen->GetComponentInChildren<LowTierPrompt>(true));
    // On this side button the node called TimeText holds the level text, while on the boost
    // buttons the same name goes to _timeText.
    if (auto* side = screen->GetComponentInChildren<MiniLowTierButton>(true))
        lowTier._miniCartLvText = FindComponent<engine::Text>(side->gameObject(), "TimeText");
    if (auto* panel = screen->GetComponentInChildren<EPICGatePrompt>(true)) {
        panelParts(epic, panel);
        epic.sharkIcon = Find(panel->gameObject(), "SharkIcon");
        epic.sharkText = Find(panel->gameObject(), "SharkText");
        epic.dragonIcon = Find(panel->gameObject(), "DragonIcon");
        epic.dragonText = Find(panel->gameObject(), "DragonText");
    }
    // The click handlers outlive this function, so they hold a copy of this handle instead of a
    // reference to `epic`. Once the controller is gone a click still sounds but opens nothing.
    engine::Ref<EPICGatePromptController> gate(epic);
    auto opens = [&](const char* name, bool isDragon) {
        if (auto* button = FindComponent<engine::Button>(*screen, name))
            button->onClick.Add([gate, isDragon] {
                offer_life::PlayClick();
                if (gate) gate->ShowDisplayPrompt(isDragon);
            });
    };
    opens("SharkButton", false);
    opens("DragonButton", true);
    // The gift pictures in each level's own colour, as the carts on the rail.
    auto paint = [&](GameObject& holder, const std::string& prefix) {
        // Picture numbers index data.carts directly, so entry 0 is never used. With four entries,
        // pictures 1 to 3 are coloured and 4 to 6 keep the colour they had.
        for (int i = 1; i <= 6; ++i)
            if (auto* image = FindComponent<engine::Image>(holder, prefix + std::to_string(i)))
                if (static_cast<std::size_t>(i) < data.carts.size())
                    image->color = data.carts[static_cast<std::size_t>(i)].color;
    };
    if (auto* panel = screen->GetComponentInChildren<LowTierPrompt>(true)) paint(panel->gameObject(), "Cart");
    if (auto* side = screen->GetComponentInChildren<MiniLowTierButton>(true))
        paint(side->gameObject(), "MiniCart");
}
