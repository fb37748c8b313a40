// Object templates of the game scene built from the game data: one per cart level, one per rail, the rocket.
#pragma once

#include "platform/scene.h"
#include "scenes/game_data.h"

engine::Template MakeCartTemplate(const CartData& cart);
engine::Template MakeRailTemplate(const RailData& rail, int railIndex);
engine::Template MakeRocketTemplate();
