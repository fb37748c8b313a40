// The house ad inventory comes off the network: it must never throw, only fail or warn.
#include "platform/house_inventory.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error, warnings;
    engine::ParseHouseInventory(std::string(reinterpret_cast<const char*>(data), size), &error, &warnings);
    return 0;
}
