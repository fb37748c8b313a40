// Read-only: nothing here changes the game.
#include "app/web/page_probe.h"

#include "ads/ad_manager.h"
#include "app/automation/layout_probe.h"
#include "core/pref_keys.h"
#include "platform/house_ad_card.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "train/cart.h"
#include "train/cart_manager.h"

namespace {

// The rewarded or interstitial card on screen, or null.
nlohmann::json AdCardJson(engine::World& world) {
    for (auto* card : world.FindObjectsOfType<engine::HouseAdCard>()) {
        if (card->format() == engine::AdFormat::Banner) continue;
        nlohmann::json out = {{"format", engine::AdFormatName(card->format())},
                              {"remaining", card->remaining()},
                              {"rewarded", card->rewarded()}};
        engine::Button* close = card->closeButton();
        if (close && close->gameObject().activeInHierarchy())
            if (auto* rect = close->gameObject().GetComponent<engine::RectTransform>()) {
                const engine::Rect r = rect->screenRect();
                out["close"] = {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
            }
        return out;
    }
    return nullptr;
}

}  // namespace

std::string ProbePage(engine::World& world) {
    nlohmann::json out = ProbeLayout(world);
    out["balance"] = PrefKey::PlayerMoney.Get();
    out["railIndex"] = PrefKey::RailIndex.Get();
    out["storageTrouble"] = engine::PlayerPrefs::Trouble();
    if (auto* ads = world.FindFirstObjectOfType<ADManager>())
        out["remoteConfig"] =
            ads->remoteGameConfig
                ? nlohmann::json{{"inAudit", ads->remoteGameConfig->inAudit},
                                 {"videoShowInterval", ads->remoteGameConfig->videoShowInterval}}
                : nlohmann::json();
    out["adCard"] = AdCardJson(world);

    nlohmann::json train = nlohmann::json::array();
    if (auto* carts = world.FindFirstObjectOfType<CartManager>()) {
        for (const auto& ref : carts->carts)
            if (Cart* cart = ref.get()) train.push_back(cart->cartLevel);
        out["speed"] = carts->GetSpeed();
    }
    out["train"] = train;
    return out.dump();
}
