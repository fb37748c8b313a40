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

// Takes a JSON snapshot of the running game. ProbePage starts from the object ProbeLayout returns
// and adds stored values, the ad state, the options panel and the train, looking the objects up
// afresh in each call. RectJson supplies the rectangles for the panel and ad card helpers, giving
// null for an object without a RectTransform.
nlohmann::json RectJson(const engine::GameObject& o) {
    auto* rect = o.GetComponent<engine::RectTransform>();
    if (!rect) return nullptr;
    const engine::Rect r = rect->screenRect();
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

// The settings button, whether the options panel is open (it hides by scale), and its save buttons.
nlohmann::json OptionsJson(engine::World& world) {
    nlohmann::json out = nlohmann::json::object();
    if (engine::GameObject* settings = world.Find("SettingsButton")) out["settings"] = RectJson(*settings);
    engine::GameObject* panel = world.Find("OptionPanel");
    if (!panel) return out;
    // A panel still growing at scale 0.9 reads as closed; the limit just under 1 leaves room for
    // rounding.
    out["open"] = panel->transform().localScale().x > 0.99f;
    // A button that is missing or inactive leaves its key out. PageSaveFile::Attach activates
    // SaveCard once both clicks are connected.
    for (const auto& [key, name] :
         {std::pair{"export", "SaveCard/ExportButton"}, {"import", "SaveCard/ImportButton"}})
        if (engine::Transform* t = panel->transform().Find(name); t && t->gameObject().activeInHierarchy())
            out[key] = RectJson(t->gameObject());
    return out;
}

// The rewarded or interstitial card on screen, or null.
nlohmann::json AdCardJson(engine::World& world) {
    for (auto* card : world.FindObjectsOfType<engine::HouseAdCard>()) {
        // Banners are passed over, so one that is found first does not hide a full card.
        if (card->format() == engine::AdFormat::Banner) continue;
        nlohmann::json out = {{"format", engine::AdFormatName(card->format())},
                              {"remaining", card->remaining()},
                              {"rewarded", card->rewarded()}};
        engine::Button* close = card->closeButton();
        // Without an active close button the key is absent, which differs from a null rectangle.
        if (close && close->gameObject().activeInHierarchy()) out["close"] = RectJson(close->gameObject());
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
    // Without an ADManager the key is absent; with one that has no remoteGameConfig it is null.
    if (auto* ads = world.FindFirstObjectOfType<ADManager>())
        out["remoteConfig"] =
            ads->remoteGameConfig
                ? nlohmann::json{{"inAudit", ads->remoteGameConfig->inAudit},
                                 {"videoShowInterval", ads->remoteGameConfig->videoShowInterval}}
                : nlohmann::json();
    out["adCard"] = AdCardJson(world);
    out["options"] = OptionsJson(world);

    nlohmann::json train = nlohmann::json::array();
    if (auto* carts = world.FindFirstObjectOfType<CartManager>()) {
        // References that no longer resolve are skipped, so the array can be shorter than the
        // manager's list. Without a CartManager, train is empty and speed is absent.
        for (const auto& ref : carts->carts)
            if (Cart* cart = ref.get()) train.push_back(cart->cartLevel);
        out["speed"] = carts->GetSpeed();
    }
    out["train"] = train;
    return out.dump();
}
