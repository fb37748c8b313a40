// The game's data folder for a benchmark: beside the binary, one folder up, or ./assets.
#pragma once

#include "platform/paths.h"

#include <filesystem>

inline std::filesystem::path BenchDataFolder() {
    const auto exe = engine::Paths::ExecutableFolder();
    auto folder = engine::Paths::FindDataFolder({}, exe);
    if (!folder) folder = engine::Paths::FindDataFolder({}, exe / "..");
    return folder ? *folder : std::filesystem::path("assets");
}
