// Helper: number texts, the delayed-call routine and the debugger break.
#include "core/helper.h"

#include "core/better_wait_for_seconds.h"
#include "platform/float_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace Orvix::Utilities {
namespace helper_detail {
namespace {

// `scientific` is to_chars' shortest round-trip form ("d.ddde+XX"); `precision` is the type's usual
// number of significant digits (7 for float, 15 for double), past which the text turns to "dE+XX".
std::string FormatShortest(const char* scientific, int precision) {
    std::string_view s(scientific);
    std::string sign;
    if (!s.empty() && s.front() == '-') {
        sign = "-";
        s.remove_prefix(1);
    }
    const std::size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());
    const int count = static_cast<int>(digits.size());
    const int scale = exponent + 1;  // digits read as 0.ddd x 10^scale

    if (scale > std::max(count, precision) || scale < -3) {
        std::string out = sign + digits.substr(0, 1);
        if (count > 1) out += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return out + tail;
    }
    if (scale <= 0) return sign + "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
    if (scale >= count) return sign + digits + std::string(static_cast<std::size_t>(scale - count), '0');
    return sign + digits.substr(0, static_cast<std::size_t>(scale)) + "." +
           digits.substr(static_cast<std::size_t>(scale));
}

template <class F>
std::string Shortest(F value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    return FormatShortest(engine::ShortestScientific(value).c_str(), precision);
}

}  // namespace

std::string NumberText(float value) {
    return Shortest(value, 7);
}
std::string NumberText(double value) {
    return Shortest(value, 15);
}

std::string ObjectText(const engine::Object* object) {
    return object ? object->ToString() : std::string();
}

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    return false;
}

}  // namespace helper_detail

engine::Routine Helper::InvokeAction(std::function<void()> action, float delay) {
    co_await BetterWaitForSeconds::Wait(delay);
    if (action) action();
    co_await engine::NextFrame();
}

void Helper::Pause() {
#ifndef NDEBUG
    // Without a tracer SIGTRAP would kill the process, so break only when someone is there to catch it.
    if (helper_detail::DebuggerAttached()) std::raise(SIGTRAP);
#endif
}

}  // namespace Orvix::Utilities
