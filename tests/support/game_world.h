// GameWorld: the game scene built from the shipped data on an in-memory store, stepped at 60 frames a second.
#pragma once

#include "platform/world.h"
#include "scenes/game_data.h"

#include <vector>

class Cart;
class CartManager;
class RailManager;

class GameWorld {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    // A fresh in-memory store of a player past the tutorial, whose overlay would catch the taps of most
    // tests; the scene is not loaded until Start, so tests can prepare the store first.
    GameWorld();
    explicit GameWorld(GameData data);
    ~GameWorld();

    static const GameData& ShippedData();

    // Loads the game scene and steps one frame, so every component has started.
    void Start();
    // Start, then wait until the saved train has been rebuilt.
    void StartAndRestore();
    void Step(int frames = 1);
    void RunFor(float seconds);

    // Carts of these levels from head to tail, appended to the live train (no saved counts change).
    void Train(const std::vector<int>& levels);

    CartManager& carts();
    RailManager& rails();
    std::vector<int> TrainLevels();
    Cart& cart(std::size_t index);

    engine::World world;
    GameData data;
};
