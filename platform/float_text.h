// Shortest round-trip text of floating-point numbers, and its parse, on every standard library: older
// ones (the browser toolchain's) lack the floating-point std::to_chars and std::from_chars.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest text that reads back as the same value ("0.1", "1e+20").
std::string ShortestText(float value);
std::string ShortestText(double value);
// The same digits always in scientific form ("1.5e+00"). Finite values only.
std::string ShortestScientific(float value);
std::string ShortestScientific(double value);
// The whole text as a double; nothing when any of it is not part of the number.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
