// A strings table: bad text is a failed result, never an exception.
#include "platform/localization.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Localization::LoadFromString(std::string(reinterpret_cast<const char*>(data), size), "en");
    engine::Localization::Clear();
    return 0;
}
