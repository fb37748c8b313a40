// JSON output with invalid UTF-8 replaced.
#include "platform/json_text.h"

namespace engine {

std::string JsonText(const nlohmann::json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine
