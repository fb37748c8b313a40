// The remote game configuration comes off the network: it must never throw, only fail or warn.
#include "ads/remote_game_config.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error, warnings;
    ParseRemoteGameConfig(std::string(reinterpret_cast<const char*>(data), size), &error, &warnings);
    return 0;
}
