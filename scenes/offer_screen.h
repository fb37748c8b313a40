// The offers' pieces of the game screen: panels, side buttons and the epic gate buttons, given their parts
// by name; and the offer controllers, given the screen.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}
struct GameData;

const std::vector<std::string>& OfferScreenComponents();
// Attaches `component` (one of the names above) to its node; false for any other name.
bool AttachOfferPiece(const std::string& component, engine::GameObject& object);
// After the whole screen is built: the hub's references, spinners and the upgrade panel's gate buttons.
void WireOfferScreen(engine::GameObject& screen);
// Adds the offer controllers to the scene and connects them, the gate buttons and the cart pictures.
void BuildOfferControllers(engine::GameObject* screen, const GameData& data);
