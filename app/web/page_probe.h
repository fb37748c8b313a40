// What the page's tests and tools may read of a running game: screen size, the balance, the train, the
// rail, where the buttons and the track are on screen. JSON, screen pixels with the origin at the
// bottom left, as the engine counts them.
#pragma once

#include <string>

namespace engine {
class World;
}

std::string ProbePage(engine::World& world);
