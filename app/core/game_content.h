// The game's data as every front end loads it: the data folder, the tuning and the scene flow.
#pragma once

#include "scenes/first_scene.h"
#include "scenes/game_data.h"

#include <filesystem>
#include <optional>

struct GameContent {
    std::filesystem::path folder;
    GameData data;
    SceneFlowData flow;
};

// Loads the data of `folder` (else of the folder found next to the program). Broken or missing data
// prints one line on stderr and gives nothing: the front end stops before it opens a store or a window.
std::optional<GameContent> LoadGameContent(const std::optional<std::filesystem::path>& folder);

// The shader folder for a data folder, falling back to the program's assets and the source tree.
std::filesystem::path FindShaderFolder(const std::filesystem::path& dataFolder);
