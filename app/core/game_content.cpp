// Finding and loading the data folder.
#include "app/core/game_content.h"

#include "platform/paths.h"

#include <iostream>

std::optional<GameContent> LoadGameContent(const std::optional<std::filesystem::path>& folder) {
    std::optional<std::filesystem::path> found = engine::Paths::FindDataFolder(folder ? *folder : "");
    // Tested before the general case so that a mistyped --data is named in the message; the one
    // below is left for runs that gave no folder.
    if (folder && !found) {
        std::cerr << "loopline: --data " << folder->string() << " is not a folder\n";
        return std::nullopt;
    }
    if (!found) {
        std::cerr << "loopline: cannot find the game data folder; pass --data DIR\n";
        return std::nullopt;
    }
    GameContent content;
    content.folder = *found;
    // One handler serves both loaders: if the flow fails after the data has loaded, the
    // half-filled content is dropped.
    try {
        content.data = LoadGameData(*found);
        content.flow = LoadSceneFlow(*found);
    } catch (const GameDataError& error) {
        std::cerr << "loopline: bad game data: " << error.what() << "\n";
        return std::nullopt;
    }
    return content;
}

std::filesystem::path FindShaderFolder(const std::filesystem::path& dataFolder) {
    namespace fs = std::filesystem;
    // With an error_code, exists answers false for a path it cannot examine instead of throwing,
    // so the search moves on.
    std::error_code ec;
    if (!dataFolder.empty() && fs::exists(dataFolder / "shaders" / "lit.vert", ec))
        return dataFolder / "shaders";
    if (auto found = engine::Paths::FindDataFolder();
        found && fs::exists(*found / "shaders" / "lit.vert", ec))
        return *found / "shaders";
#ifdef LOOPLINE_SOURCE_ASSETS
    if (fs::exists(fs::path(LOOPLINE_SOURCE_ASSETS) / "shaders" / "lit.vert", ec))
        return fs::path(LOOPLINE_SOURCE_ASSETS) / "shaders";
#endif
    // No candidate holds lit.vert, yet a path still comes back, so a result is no proof that the
    // shaders exist.
    return dataFolder.empty() ? fs::path("assets") / "shaders" : dataFolder / "shaders";
}
