// The rate-us card, laid out on the game screen's reference canvas: title, five stars, "Rate", "Not now".
#include "scenes/rate_us_screen.h"

#include "analytics/rate_us_view.h"
#include "platform/color.h"
#include "platform/localization.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <string>

namespace {

engine::RectTransform& Rect(engine::GameObject& parent, const std::string& name, glm::vec2 at,
                            glm::vec2 size) {
    auto& rect = engine::GameObject::Create(name, &parent.transform()).AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.SetAnchoredPosition(at);
    return rect;
}

// Taps are off by default so that decoration never swallows them; the backdrop and the answer
// buttons turn them back on for themselves.
engine::Image& Panel(engine::GameObject& parent, const std::string& name, glm::vec2 at, glm::vec2 size,
                     const char* colour, const char* sprite = "rounded", float corner = 0) {
    auto& image = Rect(parent, name, at, size).gameObject().AddComponent<engine::Image>();
    image.color = engine::ParseHexColor(colour);
    image.sprite = sprite;
    image.cornerRadius = corner;
    image.raycastTarget = false;
    return image;
}

// The zero position and size are placeholders, as Stretch makes the label fill its parent. No text
// is set here: `key` goes to LocalizedText.
void Label(engine::GameObject& parent, const char* key, float fontSize, const char* colour) {
    auto& rect = Rect(parent, "Label", {0, 0}, {0, 0});
    rect.Stretch();
    auto& text = rect.gameObject().AddComponent<engine::Text>();
    text.fontSize = fontSize;
    text.color = engine::ParseHexColor(colour);
    text.SetBold(true);
    rect.gameObject().AddComponent<engine::LocalizedText>().key = key;
}

// A corner radius of half the height rounds the ends fully: a button 130 high gets 65. The face
// must take taps again, since Panel switched that off.
engine::Button& AnswerButton(engine::GameObject& card, const char* name, glm::vec2 at, glm::vec2 size,
                             const char* colour, const char* key, const char* textColour) {
    engine::Image& face = Panel(card, name, at, size, colour, "rounded", size.y / 2);
    face.raycastTarget = true;
    Label(face.gameObject(), key, 58, textColour);
    return face.gameObject().AddComponent<engine::Button>();
}

}  // namespace

engine::Template RateUsViewTemplate() {
    return {"RateUsView", [](engine::GameObject& root) {
                auto& canvas = root.AddComponent<engine::Canvas>();
                // With a match of 0 the canvas scales by width alone: a screen 1440 wide draws
                // everything at 1440 / 1080, about 1.33 times, whatever its height.
                canvas.referenceResolution = {1080, 1920};
                canvas.matchWidthOrHeight = 0;
                canvas.sortingOrder = 50;  // above the game screen and its overlays
                auto& view = root.AddComponent<RateUsView>();

                // The backdrop takes every tap, so nothing underneath is pressed by mistake.
                engine::Image& backdrop = Panel(root, "Backdrop", {0, 0}, {0, 0}, "#0A121ACC", "");
                backdrop.GetComponent<engine::RectTransform>()->Stretch();
                backdrop.raycastTarget = true;

                // At 860 of the 1080 reference units, the card leaves 110 free on each side.
                engine::GameObject& card =
                    Panel(root, "Card", {0, 40}, {860, 760}, "#1B2A3AF2", "rounded", 48).gameObject();
                Label(Rect(card, "Title", {0, 250}, {780, 110}).gameObject(), "RateTitle", 66, "#FFFFFF");
                // Centres fall at -280, -140, 0, 140 and 280, so the row is centred on the card,
                // with gaps of 140 - 118 = 22 between stars.
                for (int i = 0; i < 5; ++i)
                    Panel(card, "Star" + std::to_string(i), {(i - 2) * 140.0f, 90}, {118, 118}, "#FFD23F",
                          "star");
                // The handlers keep this handle instead of a bare pointer and check it on each
                // tap, so a tap after the view is gone does nothing.
                engine::Ref<RateUsView> self(&view);
                AnswerButton(card, "RateButton", {0, -110}, {560, 130}, "#3DBE5A", "Rate", "#FFFFFF")
                    .onClick.Add([self] {
                        if (RateUsView* v = self.get()) v->OnRateBtn();
                    });
                // The face is fully transparent, so only the label shows, yet it still takes taps
                // over the whole 420 x 100 area.
                AnswerButton(card, "NotNowButton", {0, -265}, {420, 100}, "#00000000", "NotNow", "#B8C4CE")
                    .onClick.Add([self] {
                        if (RateUsView* v = self.get()) v->OnCloseBtn();
                    });
            }};
}
