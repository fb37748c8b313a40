// SpecailFlagType: the two kinds of special gate; the numbers are stored and must not change.
#pragma once

#include <optional>
#include <string_view>

enum class SpecailFlagType { Dragon = 0, Shark = 1 };

inline std::optional<SpecailFlagType> SpecailFlagTypeFromName(std::string_view name) {
    if (name == "Dragon") return SpecailFlagType::Dragon;
    if (name == "Shark") return SpecailFlagType::Shark;
    return std::nullopt;
}
