// Colours.
#include "platform/color.h"

#include <cstring>

namespace engine {
namespace {
// Turns hex colour strings into Color values, reading each channel as two digits through HexDigit,
// whose -1 for a non-hex character makes ParseHexColor return the fallback.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color ParseHexColor(const char* text, Color fallback) {
    if (!text || text[0] != '#') return fallback;
    const std::size_t len = std::strlen(text + 1);
    if (len != 6 && len != 8) return fallback;
    // Alpha starts at 1 because six digits leave it unset: "#FF8000" gives 1, 0.502, 0, 1.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < len / 2; ++i) {
        const int hi = HexDigit(text[1 + 2 * i]);
        const int lo = HexDigit(text[2 + 2 * i]);
        if (hi < 0 || lo < 0) return fallback;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace engine
