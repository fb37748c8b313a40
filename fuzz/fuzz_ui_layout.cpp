// The UI layout file: bad layouts must be a GameDataError naming the file.
#include "fuzz/fuzz_data_files.h"
#include "scenes/game_data.h"
#include "scenes/game_screen.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DataFiles files("");
    files.texts["ui/game_screen.json"].assign(reinterpret_cast<const char*>(data), size);
    try {
        LoadGameScreenLayout(files);
    } catch (const GameDataError&) {
    }
    return 0;
}
