// Read-only: nothing here changes the game.
#include "app/web/page_probe.h"

#include "ads/ad_manager.h"
#include "core/pref_keys.h"
#include "platform/camera.h"
#include "platform/prefs.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "train/cart.h"
#include "train/cart_manager.h"
#include "train/rail.h"

#include <nlohmann/json.hpp>

namespace {

nlohmann::json RectJson(const engine::Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

}  // namespace

std::string ProbePage(engine::World& world) {
    nlohmann::json out;
    out["screen"] = {{"width", engine::Screen::width()}, {"height", engine::Screen::height()}};
    out["balance"] = PrefKey::PlayerMoney.Get();
    out["railIndex"] = PrefKey::RailIndex.Get();
    out["storageTrouble"] = engine::PlayerPrefs::Trouble();
    if (auto* ads = world.FindFirstObjectOfType<ADManager>())
        out["remoteConfig"] =
            ads->remoteGameConfig
                ? nlohmann::json{{"inAudit", ads->remoteGameConfig->inAudit},
                                 {"videoShowInterval", ads->remoteGameConfig->videoShowInterval}}
                : nlohmann::json();

    nlohmann::json train = nlohmann::json::array();
    if (auto* carts = world.FindFirstObjectOfType<CartManager>()) {
        for (const auto& ref : carts->carts)
            if (Cart* cart = ref.get()) train.push_back(cart->cartLevel);
        out["speed"] = carts->GetSpeed();
    }
    out["train"] = train;

    nlohmann::json buttons = nlohmann::json::object();
    for (const char* name : {"BuyButton", "MergeButton", "IncomeButton", "SizeUpButton"}) {
        engine::GameObject* button = world.Find(name);
        if (!button) continue;
        engine::Transform* background = button->transform().Find("CurrencyButton/CurrencyBG");
        engine::GameObject& shown = background ? background->gameObject() : *button;
        if (auto* rect = shown.GetComponent<engine::RectTransform>()) {
            buttons[name] = RectJson(rect->screenRect());
            const auto* image = shown.GetComponent<engine::Image>();
            if (image) buttons[name]["color"] = {image->color.r, image->color.g, image->color.b};
        }
    }
    out["buttons"] = buttons;

    nlohmann::json track = nlohmann::json::array();
    engine::Camera* camera = engine::Camera::main();
    if (auto* live = world.FindFirstObjectOfType<Rail>(); live && live->path.get() && camera) {
        for (int i = 0; i < 40; ++i) {
            const glm::vec3 p =
                camera->WorldToScreenPoint(live->path->GetPointAtDistance(live->path->length() * i / 40.0));
            track.push_back({p.x, p.y});
        }
    }
    out["track"] = track;
    return out.dump();
}
