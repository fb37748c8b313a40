// Where the game keeps the player's data and where it finds its own data files.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

class Paths {
public:
    // $XDG_DATA_HOME/loopline, else ~/.local/share/loopline; created on demand. Throws StorageError.
    static std::filesystem::path UserDataFolder();
    // The folder of the running executable.
    static std::filesystem::path ExecutableFolder();
    // The game's data: --data when given (must be a folder), else <exe>/assets, else
    // <exe>/../share/loopline/assets. Empty when none is found.
    static std::optional<std::filesystem::path> FindDataFolder(
        const std::filesystem::path& overrideFolder = {}, const std::filesystem::path& executableFolder = {});
};

}  // namespace engine
