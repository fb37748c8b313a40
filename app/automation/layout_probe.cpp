// Read-only: nothing here changes the game.
#include "app/automation/layout_probe.h"

#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "platform/world.h"
#include "train/rail.h"

namespace {

// Takes a JSON snapshot of where the upgrade buttons and the track lie on screen. ProbeLayout
// finds each button by name and hands it to AddPaidButton and AddFreeButton, which write to
// separate objects under the button's name, or write nothing when a part they need is missing. The
// track is then sampled through the main camera; with no rail, path or camera it stays an empty
// array.
constexpr const char* kUpgradeButtons[] = {"BuyButton", "MergeButton", "IncomeButton", "SizeUpButton"};

nlohmann::json RectJson(const engine::Rect& r) {
    return {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}};
}

// The paid face of an upgrade button: its background, in the colour that says whether it can be paid.
void AddPaidButton(nlohmann::json& buttons, engine::GameObject& button) {
    // Without that background child, the button's own rectangle and image are reported instead.
    engine::Transform* background = button.transform().Find("CurrencyButton/CurrencyBG");
    engine::GameObject& shown = background ? background->gameObject() : button;
    auto* rect = shown.GetComponent<engine::RectTransform>();
    if (!rect) return;
    nlohmann::json& out = buttons[button.name] = RectJson(rect->screenRect());
    if (const auto* image = shown.GetComponent<engine::Image>())
        out["color"] = {image->color.r, image->color.g, image->color.b};
}

// The video variant under it; ready once its spinner has gone (a video is loaded) and nothing blocks it.
void AddFreeButton(nlohmann::json& free, engine::GameObject& button) {
    engine::Transform* video = button.transform().Find("RewardedButton");
    // A hidden video button gets no entry at all, which differs from an entry whose "ready" is
    // false.
    if (!video || !video->gameObject().activeInHierarchy()) return;
    auto* rect = video->gameObject().GetComponent<engine::RectTransform>();
    auto* press = video->gameObject().GetComponent<engine::Button>();
    if (!rect || !press) return;
    // A part that does not exist counts as not shown, so a button without a spinner can still be
    // ready.
    auto shown = [video](const char* part) {
        engine::Transform* t = video->Find(part);
        return t && t->gameObject().activeInHierarchy();
    };
    nlohmann::json& out = free[button.name] = RectJson(rect->screenRect());
    out["ready"] = press->interactable() && !shown("Spinner") && !shown("RewardedDeactiveButton");
}

}  // namespace

nlohmann::json ProbeLayout(engine::World& world) {
    nlohmann::json out;
    out["screen"] = {{"width", engine::Screen::width()}, {"height", engine::Screen::height()}};
    // Starting from an explicit object makes an empty result {} rather than null.
    nlohmann::json buttons = nlohmann::json::object();
    nlohmann::json free = nlohmann::json::object();
    for (const char* name : kUpgradeButtons) {
        engine::GameObject* button = world.Find(name);
        if (!button) continue;
        AddPaidButton(buttons, *button);
        AddFreeButton(free, *button);
    }
    out["buttons"] = std::move(buttons);
    out["freeButtons"] = std::move(free);

    nlohmann::json track = nlohmann::json::array();
    engine::Camera* camera = engine::Camera::main();
    if (auto* live = world.FindFirstObjectOfType<Rail>(); live && live->path.get() && camera) {
        // The samples divide the path into 40 equal steps and leave out its far end: a length of
        // 80 is read at 0, 2, 4 and so on up to 78.
        for (int i = 0; i < 40; ++i) {
            const glm::vec3 p =
                camera->WorldToScreenPoint(live->path->GetPointAtDistance(live->path->length() * i / 40.0));
            track.push_back({p.x, p.y});
        }
    }
    out["track"] = std::move(track);
    return out;
}
