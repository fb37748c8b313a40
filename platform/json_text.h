// JSON as text for every output of the game: valid for any bytes held in its strings.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

// Text that is not valid UTF-8 (a key or a value from a damaged store) becomes U+FFFD, the replacement
// character, in every output alike, instead of failing the whole document.
std::string JsonText(const nlohmann::json& value, int indent = 2);

}  // namespace engine
