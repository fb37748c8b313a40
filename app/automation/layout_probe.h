// Where the game's controls and its track are on screen, as JSON: the same reading from every front end,
// so a page and a headless run at one size can be held side by side. Screen pixels, origin at the bottom
// left, as the engine counts them.
#pragma once

#include <nlohmann/json.hpp>

namespace engine {
class World;
}

// {"screen": {width, height}, "buttons": {name: rect + "color"}, "freeButtons": {name: rect + "ready"},
// "track": [[x, y] x 40]}; rects are {x, y, width, height}.
nlohmann::json ProbeLayout(engine::World& world);
