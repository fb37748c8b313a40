// The first scene (game manager, analytics manager, splash) and the registration of every scene of the run.
#pragma once

#include "scenes/game_data.h"

#include <filesystem>
#include <string>
#include <vector>

namespace engine {
class World;
class Scene;
}  // namespace engine

// assets/scene_flow.json: which scene the run starts in and which game scene each level loads.
struct SceneFlowData {
    std::string firstScene = "FirstScene";
    std::vector<std::string> levelNameList;  // every name contains "GameScene"
    std::string loadingSceneName;
};

// Throws GameDataError naming the file and field on bad data.
SceneFlowData LoadSceneFlow(const std::filesystem::path& folder);

// The ad manager, the rewarded gateway and the attribution and social links start here too, so they come
// before any game scene.
void BuildFirstScene(engine::Scene& scene, const SceneFlowData& flow, const AdSettings& ads = {},
                     const ServiceSettings& services = {});

// Registers the first scene, the loading scene and one game scene per distinct level scene name. The data
// is copied. The run then starts with world.LoadScene(flow.firstScene).
void RegisterScenes(engine::World& world, const GameData& data, const SceneFlowData& flow);
