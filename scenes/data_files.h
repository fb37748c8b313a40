// Where the data loaders read their files: a folder, where any file may be given as text in memory instead,
// so tools and fuzzers can feed whole data sets without touching the disk.
#pragma once

#include <filesystem>
#include <map>
#include <string>

struct DataFiles {
    // Implicit, so every loader still takes a plain folder.
    DataFiles(std::filesystem::path dataFolder) : folder(std::move(dataFolder)) {}  // NOLINT
    DataFiles(const std::string& dataFolder) : folder(dataFolder) {}                // NOLINT
    DataFiles(const char* dataFolder) : folder(dataFolder) {}                       // NOLINT

    std::filesystem::path folder;
    std::map<std::string, std::string> texts;  // file name as the loaders name it ("ui/game_screen.json")
};
