// Bringing what the store holds within what the game data allows, before the game scene reads it.
#pragma once

#include "scenes/game_data.h"

#include <string>
#include <vector>

// Clamps every stored value the game trusts (cart counts to the rail's capacity, the rail to the list,
// levels and counters to their ranges, money to a finite amount of 0 or more) and writes the clamped
// values back in one commit, with one warning line that lists them. Returns the changes, e.g.
// "lv0currentCart 100 -> 8"; empty when the store was sound.
std::vector<std::string> ClampStoredState(const GameData& data);
