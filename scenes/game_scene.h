// The game scene: rail manager, cart manager with the cart templates, the start-up hook and the camera.
#pragma once

#include "scenes/game_data.h"

#include <string>

namespace engine {
class World;
class Scene;
}  // namespace engine

inline const std::string kGameSceneName = "GameScene";

// Registers the game scene under kGameSceneName; the data is copied, so it may go once this returns.
void RegisterGameScenes(engine::World& world, const GameData& data);
// Fills a scene with the game's objects; what RegisterGameScenes registers.
void BuildGameScene(engine::Scene& scene, const GameData& data);
