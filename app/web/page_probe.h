// What the page's tests and tools may read of a running game: the layout reading (screen size, where the
// buttons, the FREE buttons and the track are), the balance, the train, the rail and the ad card on
// screen. JSON, screen pixels with the origin at the bottom left, as the engine counts them.
#pragma once

#include <string>

namespace engine {
class World;
}

std::string ProbePage(engine::World& world);
