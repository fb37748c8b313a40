// FloatingText: its text and its one-second rise.
#include "economy/floating_text.h"

#include "platform/camera.h"
#include "platform/text.h"
#include "platform/tween.h"

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace Orvix::UI::Currency {

std::string FloatingText::MoneyText(float value) {
    if (std::isnan(value)) return "$NaN";
    if (std::isinf(value)) return value > 0 ? "$Infinity" : "$-Infinity";
    float rounded = std::nearbyint(value);  // the default rounding mode: ties to even
    if (rounded == 0) rounded = 0;          // no "$-0"
    char buffer[48];
    if (std::fabs(rounded) < 1e7f) {
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(rounded));
        return std::string("$") + buffer;
    }
    // Seven significant digits with the exponent written "E+07", trailing mantissa zeros left out.
    std::snprintf(buffer, sizeof buffer, "%.6E", static_cast<double>(rounded));
    std::string text = buffer;
    const std::size_t e = text.find('E');
    std::string mantissa = text.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    return "$" + mantissa + text.substr(e);
}

engine::Template FloatingText::MakeTemplate() {
    return {"FloatingText", [](engine::GameObject& object) {
                auto& text = object.AddComponent<engine::TextMesh>();
                text.text = "$0";
                text.fontSize = 10;
                text.characterSize = 0.8f;
                text.fontStyle = engine::FontStyle::Bold;
                text.color = engine::Color(1, 0.93f, 0.45f, 1);
                text.outline = true;
                text.outlineColor = engine::Color(0.1f, 0.08f, 0.02f, 1);
                auto& floating = object.AddComponent<FloatingText>();
                floating.money = &text;
                // Our carts are about a unit long: a short rise keeps the amount over the cart that earned.
                floating.riseHeight = 0.9f;
                floating.fade = true;
            }};
}

namespace {
// The texts in flight now, in the order they started.
std::vector<FloatingText*>& Rising() {
    static std::vector<FloatingText*> rising;
    return rising;
}

void StopRising(FloatingText* text) {
    auto& rising = Rising();
    rising.erase(std::remove(rising.begin(), rising.end(), text), rising.end());
}

// A screen box around a text's anchor, from its glyph count and its height at its depth.
struct ScreenBox {
    glm::vec2 centre{0}, half{0};
    bool Overlaps(const ScreenBox& o) const {
        return std::abs(centre.x - o.centre.x) < half.x + o.half.x &&
               std::abs(centre.y - o.centre.y) < half.y + o.half.y;
    }
};

ScreenBox BoxAt(const engine::Camera& camera, const glm::vec3& at, float worldHeight, std::size_t glyphs) {
    const glm::vec3 low = camera.WorldToScreenPoint(at);
    const glm::vec3 high = camera.WorldToScreenPoint(at + glm::vec3(0, worldHeight, 0));
    const float h = std::max(1.0f, std::abs(high.y - low.y));
    // Bold digits are about 0.6 of the height wide; the outline adds a little on each side.
    return {glm::vec2(low), glm::vec2(0.33f * h * static_cast<float>(glyphs) + 2, 0.5f * h + 1)};
}
}  // namespace

void FloatingText::Awake() {
    if (!money) money = GetComponentInChildren<engine::TextMesh>(true);
}

void FloatingText::OnDisable() {
    StopRising(this);
}

glm::vec3 FloatingText::ClearOfOthers(glm::vec3 at) const {
    engine::Camera* camera = engine::Camera::main();
    const engine::TextMesh* label = money.get();
    if (!camera || !label) return at;
    const float height = label->worldHeight() * std::abs(transform().lossyScale().y);
    if (!(height > 0)) return at;
    // The others stay put while this one is lifted: each one's box is made once, when first compared,
    // so a longer train's more texts do not cost a box each per lift.
    const std::vector<FloatingText*>& rising = Rising();
    static std::vector<std::optional<ScreenBox>> boxes;
    boxes.assign(rising.size(), std::nullopt);
    // Each clash lifts the text one line; a few lines are enough for the texts a second can hold.
    for (int lift = 0; lift < 12; ++lift) {
        bool clash = false;
        const ScreenBox here = BoxAt(*camera, at, height, label->text.size());
        for (std::size_t i = 0; i < rising.size(); ++i) {
            const FloatingText* other = rising[i];
            const engine::TextMesh* text = other == this ? nullptr : other->money.get();
            if (!text || !other->gameObject().activeInHierarchy()) continue;
            if (!boxes[i])
                boxes[i] = BoxAt(*camera, other->transform().position(), height, text->text.size());
            if (here.Overlaps(*boxes[i])) {
                clash = true;
                break;
            }
        }
        if (!clash) return at;
        at.y += height * 1.05f;
    }
    return at;
}

void FloatingText::PlayMoneyText(float value) {
    engine::Transform& t = transform();
    // A copy handed out again while still rising must not be switched off by its earlier rise.
    engine::tween::Kill(&t);
    if (money) {
        money->SetText(MoneyText(value));
        money->color.w = 1;
    }
    StopRising(this);
    t.SetPosition(ClearOfOthers(t.position()));
    Rising().push_back(this);
    engine::Ref<engine::GameObject> object(gameObject());
    engine::Ref<engine::TextMesh> label = money;
    const glm::vec3 from = t.position();
    const float rise = riseHeight;
    const bool fading = fade;
    // An even rise keeps the gap between texts that started one above the other.
    engine::Tween move = engine::tween::Move(t, from + glm::vec3(0, rise, 0), 1.0f);
    move.SetEase(engine::Ease::Linear).SetLink(gameObject()).OnComplete([object] {
        if (object) object->SetActive(false);
    });
    if (fading && rise != 0)
        move.OnUpdate([label, object, from, rise] {
            if (!label || !object) return;
            // Opaque for the first half of the rise, then gone by its end.
            const float done = (object->transform().position().y - from.y) / rise;
            label->color.w = glm::clamp(2.0f - 2.0f * done, 0.0f, 1.0f);
        });
}

}  // namespace Orvix::UI::Currency
