// std::to_chars where the library has it for floating point; a printf search for the shortest digits
// that round-trip elsewhere.
#include "platform/float_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#if defined(__GLIBCXX__) || (defined(_LIBCPP_VERSION) && _LIBCPP_VERSION >= 170000)
// One switch covers both directions: with it, ToChars and ParseDouble use <charconv>; without it,
// snprintf, strtof and strtod. The test must follow the includes, since the library's own headers
// define the macros it reads.
#define LOOPLINE_FLOAT_TO_CHARS 1
#endif

namespace engine {
namespace {

#ifdef LOOPLINE_FLOAT_TO_CHARS
template <class F>
std::string ToChars(F value, bool scientific) {
    char buffer[64];
    auto [end, ec] = scientific
                         ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific)
                         : std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the string is built from the range up to `end`.
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}
#else
// Parses at F's own precision: "0.1" read as a double differs from 0.1f, and the search would run
// past the shortest text.
template <class F>
F ReadBack(const char* text) {
    if constexpr (sizeof(F) == sizeof(float))
        return std::strtof(text, nullptr);
    else
        return std::strtod(text, nullptr);
}

template <class F>
std::string ToChars(F value, bool scientific) {
    char buffer[64];
    // Seventeen significant digits bring back any finite double, so the loop needs no more. For
    // 0.25, one digit gives "0.2", which fails; two give "0.25", which stops it.
    for (int digits = 1; digits <= 17; ++digits) {
        // %e counts digits after the point, %g significant ones, hence the minus one: 1.5 at two
        // digits prints "1.5e+00".
        std::snprintf(buffer, sizeof buffer, scientific ? "%.*e" : "%.*g", scientific ? digits - 1 : digits,
                      static_cast<double>(value));
        if (ReadBack<F>(buffer) == value) break;
    }
    return buffer;
}
#endif

}  // namespace

std::string ShortestText(float value) {
    return ToChars(value, false);
}
std::string ShortestText(double value) {
    return ToChars(value, false);
}
std::string ShortestScientific(float value) {
    return ToChars(value, true);
}
std::string ShortestScientific(double value) {
    return ToChars(value, true);
}

std::optional<double> ParseDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
#ifdef LOOPLINE_FLOAT_TO_CHARS
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Parsing stops at the first foreign character, so "1.5x" leaves `end` short and is refused.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
#else
    // strtod also takes what from_chars refuses (leading spaces, a plus sign, hex): refuse them too.
    const char first = text.front();
    if (first != '-' && first != '.' && (first < '0' || first > '9')) return std::nullopt;
    if (text.find_first_of("xX") != std::string_view::npos) return std::nullopt;
    // strtod needs a terminating null, which a string_view does not promise.
    const std::string copy(text);
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    return value;
#endif
}

}  // namespace engine
