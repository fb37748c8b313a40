// FloatingText: its text and its one-second rise.
#include "economy/floating_text.h"

#include "platform/text.h"
#include "platform/tween.h"

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <string>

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

void FloatingText::Awake() {
    if (!money) money = GetComponentInChildren<engine::TextMesh>(true);
}

void FloatingText::PlayMoneyText(float value) {
    engine::Transform& t = transform();
    // A copy handed out again while still rising must not be switched off by its earlier rise.
    engine::tween::Kill(&t);
    if (money) {
        money->SetText(MoneyText(value));
        money->color.w = 1;
    }
    engine::Ref<engine::GameObject> object(gameObject());
    engine::Ref<engine::TextMesh> label = money;
    const glm::vec3 from = t.position();
    const float rise = riseHeight;
    const bool fading = fade;
    engine::Tween move = engine::tween::Move(t, from + glm::vec3(0, rise, 0), 1.0f);
    move.SetLink(gameObject()).OnComplete([object] {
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
