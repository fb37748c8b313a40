// The idle, tapper and greedy bots.
#include "app/automation/bot.h"

#include "app/automation/ui_probe.h"
#include "app/automation/upgrade_panel_view.h"
#include "platform/input.h"
#include "platform/object.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "platform/world.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

// Taps a few times a second: quick enough that the taps form a series and the train runs near its cap.
constexpr double kTapInterval = 0.25;
// How often the greedy bot looks at the panel, and how long it lets a press settle before looking again.
constexpr double kLookInterval = 0.1;
constexpr int kPressFrames = 4;
// How long the greedy bot waits on an offer panel whose video is not ready, or has not ended, before it
// says no thanks.
constexpr double kNoVideoPatience = 3.0;
constexpr double kVideoPatience = 30.0;

class IdleBot final : public Bot {
public:
    const char* name() const override { return "idle"; }
    void BeforeFrame(engine::World&, const UpgradePanelView&, double) override {}
};

class TapperBot : public Bot {
public:
    const char* name() const override { return "tapper"; }
    void BeforeFrame(engine::World& world, const UpgradePanelView&, double now) override {
        Tick();
        MaybeTapScene(world, now);
    }

protected:
    void MaybeTapScene(engine::World& world, double now) {
        if (PointerBusy() || now < _nextTap) return;
        if (CollectWelcomeBack(world)) return;
        if (CloseAd(world)) return;
        if (TapScene(world)) _nextTap = now + kTapInterval;
    }

private:
    double _nextTap = 0;
};

// The upgrade the tutorial's hand points at, while a hand is on screen.
std::optional<Upgrade> TutorialPointsAt(engine::World& world) {
    if (FindUIElement(world, "Tutorial/TapToBuyPanel/BuyHand")) return Upgrade::Cart;
    if (FindUIElement(world, "Tutorial/MergePanel/MergeHand")) return Upgrade::Merge;
    return std::nullopt;
}

// The video buttons of merge, buy and income, and their spinners, which a player reads as "no video yet".
struct FreeButton {
    const char* button;
    const char* spinner;
};
constexpr std::array<FreeButton, 3> kFreeButtons{{
    {"MergeButton/RewardedButton", "MergeButton/RewardedButton/Spinner"},
    {"BuyButton/RewardedButton", "BuyButton/RewardedButton/Spinner"},
    {"IncomeButton/RewardedButton", "IncomeButton/RewardedButton/Spinner"},
}};

// Presses what the tutorial's hand points at first, then takes every offer (panels, side buttons, video
// flags, epic gate buttons), then whatever paid upgrade it can, preferring merge, then buy, then size-up,
// then income; else a FREE button whose paid twin it cannot afford and whose video
// is ready; taps the view in between. Ads are closed as soon as they can be.
class GreedyBot final : public TapperBot {
public:
    const char* name() const override { return "greedy"; }
    void BeforeFrame(engine::World& world, const UpgradePanelView& panel, double now) override {
        Tick();
        if (!PointerBusy() && now >= _nextLook) {
            _nextLook = now + kLookInterval;
            // Nothing changes on screen until a press is queued, so what the hand points at is read once.
            const std::optional<Upgrade> pointed = TutorialPointsAt(world);
            if (!pointed && TakeOffers(world, now)) {
                ++buttonTaps;
                Occupy(kPressFrames);
                return;
            }
            std::array<Upgrade, 5> order{Upgrade::Merge, Upgrade::Cart, Upgrade::SizeUp, Upgrade::Income};
            std::size_t count = 4;
            if (pointed) {
                std::copy_backward(order.begin(), order.begin() + 4, order.begin() + 5);
                order[0] = *pointed;
                count = 5;
            }
            for (Upgrade upgrade : std::span(order.data(), count)) {
                if (!panel.Pressable(world, upgrade)) continue;
                if (auto centre = panel.Centre(upgrade)) {
                    engine::Input::Tap(*centre);
                    ++buttonTaps;
                    Occupy(kPressFrames);
                    return;
                }
            }
            if (PressFree(world)) return;
        }
        MaybeTapScene(world, now);
    }

private:
    // Asked only once no paid upgrade could be pressed, so every FREE button's paid twin is out of reach.
    bool PressFree(engine::World& world) {
        for (const FreeButton& free : kFreeButtons) {
            if (FindUIElement(world, free.spinner)) continue;
            engine::GameObject* object = FindUIElement(world, free.button);
            engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
            if (!button || !IsPressable(world, *button)) continue;
            if (auto centre = ScreenCentre(*object)) {
                engine::Input::Tap(*centre);
                ++freeTaps;
                Occupy(kPressFrames);
                return true;
            }
        }
        return false;
    }

    // The paths of an offer panel, written out: the bot looks at them ten times a second.
    struct OfferPanel {
        const char* name;
        const char* card;
        const char* accept;
        const char* spinner;
        const char* decline;
    };
    static constexpr std::array<OfferPanel, 4> kOfferPanels{{
        {"RocketBoostPrompt", "RocketBoostPrompt/Card", "RocketBoostPrompt/Card/RewardedButton",
         "RocketBoostPrompt/Card/RewardedButton/Spinner", "RocketBoostPrompt/Card/NoThanks"},
        {"AutoClickPrompt", "AutoClickPrompt/Card", "AutoClickPrompt/Card/RewardedButton",
         "AutoClickPrompt/Card/RewardedButton/Spinner", "AutoClickPrompt/Card/NoThanks"},
        {"LowTierPrompt", "LowTierPrompt/Card", "LowTierPrompt/Card/RewardedButton",
         "LowTierPrompt/Card/RewardedButton/Spinner", "LowTierPrompt/Card/NoThanks"},
        {"EPICGatePrompt", "EPICGatePrompt/Card", "EPICGatePrompt/Card/RewardedButton",
         "EPICGatePrompt/Card/RewardedButton/Spinner", "EPICGatePrompt/Card/NoThanks"},
    }};
    struct SideButton {
        const char* button;
        const char* spinner;
        const char* timer;
    };
    static constexpr std::array<SideButton, 3> kSideButtons{{
        {"MiniRocketBoostButton/RewardedButton", "MiniRocketBoostButton/RewardedButton/Spinner",
         "MiniRocketBoostButton/RewardedButton/Timer"},
        {"AutoClickButton/RewardedButton", "AutoClickButton/RewardedButton/Spinner",
         "AutoClickButton/RewardedButton/Timer"},
        {"MiniLowTierButton/RewardedButton", "MiniLowTierButton/RewardedButton/Spinner",
         "MiniLowTierButton/RewardedButton/Timer"},
    }};

    bool TakeOffers(engine::World& world, double now) {
        // Two panels can be open at once, the newer over the older: answer whichever can be pressed.
        bool anyOpen = false;
        for (const OfferPanel& offer : kOfferPanels) {
            if (!FindUIElement(world, offer.card)) {
                if (auto it = _panels.find(offer.name); it != _panels.end()) _panels.erase(it);
                continue;
            }
            anyOpen = true;
            OpenPanel& open = _panels.try_emplace(offer.name, OpenPanel{now, false}).first->second;
            if (!open.accepted && PressWhenVideoReady(world, offer.accept, offer.spinner))
                return open.accepted = true;
            // A panel stays until answered: with no video coming, say no thanks as a player would.
            const double patience = open.accepted ? kVideoPatience : kNoVideoPatience;
            if (now - open.since > patience && Press(world, offer.decline)) return true;
        }
        if (anyOpen) return false;
        for (const SideButton& side : kSideButtons) {
            if (FindUIElement(world, side.timer)) continue;  // its boost runs
            if (PressWhenVideoReady(world, side.button, side.spinner)) return true;
        }
        if (PressWhenVideoReady(world, "FlagButton", "FlagButton/Spinner")) return true;
        // The gate buttons open a panel that asks for a video: without one it would only be refused again.
        return VideoReady(world) &&
               (Press(world, "SharkSlot/SharkButton") || Press(world, "DragonSlot/DragonButton"));
    }

    // A spinning button has no video behind it yet: a player waits rather than pressing it again and again.
    bool PressWhenVideoReady(engine::World& world, const char* path, const char* spinner) {
        return !FindUIElement(world, spinner) && Press(world, path);
    }

    static bool VideoReady(engine::World& world) {
        for (const FreeButton& free : kFreeButtons) {
            if (FindUIElement(world, free.button) && !FindUIElement(world, free.spinner)) return true;
        }
        return false;
    }

    double _nextLook = 0;
    struct OpenPanel {
        double since;
        bool accepted;
    };
    std::map<std::string, OpenPanel, std::less<>> _panels;
};

}  // namespace

bool Bot::Press(engine::World& world, std::string_view path) {
    engine::GameObject* element = FindUIElement(world, path);
    const engine::Button* button = element ? element->GetComponent<engine::Button>() : nullptr;
    if (!button || !IsPressable(world, *button)) return false;
    const auto centre = ScreenCentre(*element);
    if (!centre) return false;
    engine::Input::Tap(*centre);
    return true;
}

bool Bot::CollectWelcomeBack(engine::World& world) {
    // A player back from a break closes the card first; its backdrop takes every tap until then.
    engine::GameObject* element = FindUIElement(world, "WelcomeBack/Card/CollectButton");
    const engine::Button* button = element ? element->GetComponent<engine::Button>() : nullptr;
    if (!button || !IsPressable(world, *button)) return false;
    const auto centre = ScreenCentre(*element);
    if (!centre) return false;
    engine::Input::Tap(*centre);
    Occupy(kPressFrames);
    return true;
}

bool Bot::CloseAd(engine::World& world) {
    // The close button comes at a video's end, so a bot never skips one.
    engine::GameObject* object = FindUIElement(world, "HouseAdCard/CloseButton");
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button || !IsPressable(world, *button)) return false;
    auto centre = ScreenCentre(*object);
    if (!centre) return false;
    engine::Input::Tap(*centre);
    ++adCloses;
    Occupy(2);
    return true;
}

bool Bot::TapScene(engine::World& world) {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // The middle of the screen shows the rail; fall back to other spots if a panel covers it.
    const std::array<glm::vec2, 5> spots{glm::vec2(0.5f, 0.55f), glm::vec2(0.5f, 0.45f),
                                         glm::vec2(0.3f, 0.6f), glm::vec2(0.7f, 0.6f), glm::vec2(0.5f, 0.7f)};
    for (glm::vec2 spot : spots) {
        const glm::vec2 screen(spot.x * w, spot.y * h);
        if (!IsOverScene(world, screen)) continue;
        engine::Input::Tap(screen);
        ++sceneTaps;
        Occupy(2);
        return true;
    }
    return false;
}

std::unique_ptr<Bot> MakeBot(const std::string& name) {
    if (name == "idle") return std::make_unique<IdleBot>();
    if (name == "tapper") return std::make_unique<TapperBot>();
    if (name == "greedy") return std::make_unique<GreedyBot>();
    return nullptr;
}

const std::vector<std::string>& BotNames() {
    static const std::vector<std::string> names{"idle", "tapper", "greedy"};
    return names;
}
