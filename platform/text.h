// Text components: UI labels drawn by a canvas, and world-space texts floating in the 3D scene.
#pragma once

#include "platform/ui.h"

#include <string>

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// A UI label, laid out in its RectTransform's rect. Labels do not take the pointer unless asked to, so a
// caption never blocks the button or the 3D view beneath it.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    std::string font;     // empty: the renderer's default face
    float fontSize = 36;  // canvas units
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = false;

    // Best fit: the renderer shrinks the size between these bounds until the text fits its rect.
    bool resizeTextForBestFit = false;
    float resizeTextMinSize = 10;
    float resizeTextMaxSize = 72;

    bool outline = false;
    Color outlineColor{0, 0, 0, 0.5f};
    glm::vec2 outlineDistance{1, -1};
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    glm::vec2 shadowDistance{1, -1};

    void SetText(std::string value) { text = std::move(value); }
    bool bold() const { return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic; }
    void SetBold(bool on) { fontStyle = on ? FontStyle::Bold : FontStyle::Normal; }
};

// A text placed in the 3D scene at its object's Transform, e.g. an earning floating above a cart.
// Its height in world units is characterSize * fontSize / 10.
class TextMesh : public Behaviour {
public:
    std::string text;
    std::string font;
    float characterSize = 1;
    float fontSize = 10;
    Color color{1, 1, 1, 1};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    FontStyle fontStyle = FontStyle::Normal;
    bool billboard = true;  // turned to face the main camera when drawn
    bool outline = false;
    Color outlineColor{0, 0, 0, 1};

    void SetText(std::string value) { text = std::move(value); }
    float worldHeight() const { return characterSize * fontSize / 10.0f; }
};

}  // namespace engine
