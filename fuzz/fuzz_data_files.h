// A private copy of the game's data folder in a temp dir, so fuzz inputs never touch the real files.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fuzz {

inline std::filesystem::path CopyOfAssets() {
    std::string pattern = (std::filesystem::temp_directory_path() / "loopline-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path folder = pattern;
    std::filesystem::copy(LOOPLINE_FUZZ_ASSETS, folder, std::filesystem::copy_options::recursive);
    return folder;
}

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteAll(const std::filesystem::path& file, const char* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
}

// Removes the copy when the run ends.
struct Folder {
    std::filesystem::path path = CopyOfAssets();
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace fuzz
