// Colours: linear RGBA floats in 0..1, shared by tweens, materials, UI images and texts.
#pragma once

#include <glm/glm.hpp>

namespace engine {

using Color = glm::vec4;

inline Color Rgba(float r, float g, float b, float a = 1.0f) {
    return Color(r, g, b, a);
}
// From "#RRGGBB" or "#RRGGBBAA"; returns `fallback` for anything else.
Color ParseHexColor(const char* text, Color fallback = Color(1, 0, 1, 1));

}  // namespace engine
