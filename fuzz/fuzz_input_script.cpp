// Input scripts: any JSON is either a list of events or a ScriptError.
#include "app/automation/script_input.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (json.is_discarded()) return 0;
    try {
        ParseScript(json, "fuzz.json");
    } catch (const ScriptError&) {
    }
    return 0;
}
