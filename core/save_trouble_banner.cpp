// SaveTroubleBanner: the store's trouble, in its own words, for as long as it lasts.
#include "core/save_trouble_banner.h"

#include "platform/color.h"
#include "platform/prefs.h"
#include "platform/text.h"
#include "platform/ui.h"

// Builds a warning strip under the given canvas and keeps it in step with the text that the
// preference store reports as its trouble. The behaviour sits on a holder covering the canvas,
// with the strip and its label below it, so hiding the strip leaves the holder active. Build hands
// both to the banner and starts with the strip hidden; from then on Update decides what shows.
SaveTroubleBanner& SaveTroubleBanner::Build(engine::Transform& canvas) {
    engine::GameObject& holder = engine::GameObject::Create("SaveTroubleBanner", &canvas);
    auto& whole = holder.AddComponent<engine::RectTransform>();
    whole.SetAnchors({0, 0}, {1, 1});
    whole.sizeDelta = {0, 0};
    auto& banner = holder.AddComponent<SaveTroubleBanner>();

    engine::GameObject& strip = engine::GameObject::Create("Strip", &holder.transform());
    auto& rect = strip.AddComponent<engine::RectTransform>();
    // Both anchors lie on the top edge, so the strip takes the canvas's full width; with the pivot
    // on its own top edge it starts 230 units down and is 170 high.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {0, 170};
    rect.SetAnchoredPosition({0, -230});
    auto& backdrop = strip.AddComponent<engine::Image>();
    backdrop.color = engine::ParseHexColor("#B3261ED9");
    backdrop.raycastTarget = false;  // a warning, not a wall: taps go through to the game
    engine::GameObject& text = engine::GameObject::Create("Label", &strip.transform());
    auto& textRect = text.AddComponent<engine::RectTransform>();
    textRect.SetAnchors({0, 0}, {1, 1});
    // With stretched anchors a negative size shrinks the label: 60 narrower and 20 lower than the
    // strip.
    textRect.sizeDelta = {-60, -20};
    auto& label = text.AddComponent<engine::Text>();
    label.fontSize = 40;
    label.resizeTextForBestFit = true;
    label.resizeTextMinSize = 20;
    label.resizeTextMaxSize = 40;
    banner.strip = &strip;
    banner.label = &label;
    strip.SetActive(false);
    return banner;
}

void SaveTroubleBanner::Update() {
    const std::string trouble = engine::PlayerPrefs::Trouble();
    // Unchanged text ends the call here, so the label and strip are touched only when the trouble
    // appears, changes or clears.
    if (trouble == _shown) return;
    _shown = trouble;
    if (label) label->SetText(trouble);
    if (strip) strip->SetActive(!trouble.empty());
}
