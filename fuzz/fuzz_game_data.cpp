// Game data: the first byte picks which data file the rest replaces; bad data must be a GameDataError.
#include "fuzz/fuzz_data_files.h"
#include "scenes/game_data.h"

#include <array>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DataFiles files = [] {
        DataFiles all = fuzz::DataInMemory();
        // The layout has its own target; a small one here keeps every input that loads cheap.
        all.texts["ui/game_screen.json"] = fuzz::ReadAll(LOOPLINE_FUZZ_CORPUS "/fuzz_ui_layout/small.json");
        LoadGameData(all);  // the unmutated set must load, or every input would stop at the same error
        return all;
    }();
    static const std::array<const char*, 7> names = {"carts.json",  "rails.json", "economy.json",
                                                     "boosts.json", "ads.json",   "rails/rail_0.json",
                                                     "scenery.json"};
    if (size == 0) return 0;
    std::string& text = files.texts[names[data[0] % names.size()]];
    const std::string original = text;
    text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        LoadGameData(files);
    } catch (const GameDataError&) {
    }
    text = original;
    return 0;
}
