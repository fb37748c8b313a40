// Game data: the first byte picks which data file the rest replaces; bad data must be a GameDataError.
#include "fuzz/fuzz_data_files.h"
#include "scenes/game_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzz::Folder folder;
    static const std::array<const char*, 6> files = {"carts.json",  "rails.json", "economy.json",
                                                     "boosts.json", "ads.json",   "rails/rail_0.json"};
    if (size == 0) return 0;
    const auto file = folder.path / files[data[0] % files.size()];
    const std::string original = fuzz::ReadAll(file);
    fuzz::WriteAll(file, reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        LoadGameData(folder.path);
    } catch (const GameDataError&) {
    }
    fuzz::WriteAll(file, original.data(), original.size());
    return 0;
}
