// Finding and reading the upgrade panel's paid buttons.
#include "app/automation/upgrade_panel_view.h"

#include "app/automation/ui_probe.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/world.h"

namespace {

// Object names of the game screen's layout (assets/ui/game_screen.json).
struct ButtonPaths {
    const char* button;
    const char* price;
};
constexpr std::array<ButtonPaths, 4> kPaths{{
    {"BuyButton/CurrencyButton", "BuyButton/CurrencyButton/CurrencyBG/PricePill/Price"},
    {"MergeButton/CurrencyButton", "MergeButton/CurrencyButton/CurrencyBG/PricePill/Price"},
    {"SizeUpButton/CurrencyButton", "SizeUpButton/CurrencyButton/CurrencyBG/PricePill/Price"},
    {"IncomeButton/CurrencyButton", "IncomeButton/CurrencyButton/CurrencyBG/PricePill/Price"},
}};

}  // namespace

const char* UpgradeName(Upgrade upgrade) {
    switch (upgrade) {
        case Upgrade::Cart:
            return "cart";
        case Upgrade::Merge:
            return "merge";
        case Upgrade::SizeUp:
            return "sizeUp";
        case Upgrade::Income:
            return "income";
    }
    return "?";
}

bool UpgradePanelView::Refresh(engine::World& world, int retryFrames) {
    if (present()) return false;
    if (_framesToRetry-- > 0) return false;
    _framesToRetry = retryFrames;
    bool found = false;
    for (Upgrade upgrade : kUpgrades) {
        const std::size_t i = Index(upgrade);
        if (_buttons[i]) continue;
        engine::GameObject* object = FindUIElement(world, kPaths[i].button);
        engine::Button* b = object ? object->GetComponent<engine::Button>() : nullptr;
        if (!b) continue;
        _buttons[i] = b;
        _prices[i] = FindUIElement(world, kPaths[i].price);
        found = true;
    }
    return found;
}

bool UpgradePanelView::present() const {
    for (const auto& b : _buttons)
        if (!b) return false;
    return true;
}

bool UpgradePanelView::Pressable(engine::World& world, Upgrade upgrade) const {
    engine::Button* b = button(upgrade);
    return b && IsPressable(world, *b);
}

bool UpgradePanelView::AnyPressable(engine::World& world) const {
    for (Upgrade upgrade : kUpgrades)
        if (Pressable(world, upgrade)) return true;
    return false;
}

std::optional<glm::vec2> UpgradePanelView::Centre(Upgrade upgrade) const {
    engine::Button* b = button(upgrade);
    if (!b) return std::nullopt;
    return ScreenCentre(b->gameObject());
}

std::string UpgradePanelView::PriceText(Upgrade upgrade) const {
    engine::GameObject* label = _prices[Index(upgrade)].get();
    if (!label || !label->activeInHierarchy()) return "";
    const auto* text = label->GetComponent<engine::Text>();
    return text ? text->text : "";
}
