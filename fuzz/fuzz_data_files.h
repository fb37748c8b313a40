// Helpers of the fuzz targets: the game's data files held in memory, and a private scratch folder.
#pragma once

#include "scenes/data_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& file, const char* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

// Every data file of the game, read once; an input replaces one of them in memory, so no input touches the
// disk and the real files are never written.
inline DataFiles DataInMemory() {
    DataFiles files(LOOPLINE_FUZZ_ASSETS);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(files.folder)) {
        if (entry.path().extension() != ".json") continue;
        files.texts[std::filesystem::relative(entry.path(), files.folder).generic_string()] =
            ReadAll(entry.path());
    }
    return files;
}

// A temp folder of the run's own (in memory where /dev/shm exists), removed when the run ends.
struct ScratchFolder {
    std::filesystem::path path = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? "/dev/shm"
                                               : std::filesystem::temp_directory_path();
        std::string pattern = (base / "loopline-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    void Empty() const {
        for (const auto& entry : std::filesystem::directory_iterator(path))
            std::filesystem::remove_all(entry);
    }
};

}  // namespace fuzz
