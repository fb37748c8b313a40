// The upgrade panel as a player sees it: the four paid buttons found by their object names, whether each
// can be pressed, where it sits on screen and what its price label reads.
#pragma once

#include "platform/object.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <string>

namespace engine {
class World;
class Button;
}  // namespace engine

enum class Upgrade { Cart, Merge, SizeUp, Income };
inline constexpr std::array<Upgrade, 4> kUpgrades{Upgrade::Cart, Upgrade::Merge, Upgrade::SizeUp,
                                                  Upgrade::Income};

// "cart", "merge", "sizeUp", "income": the names the report uses.
const char* UpgradeName(Upgrade upgrade);

class UpgradePanelView {
public:
    // Finds the buttons again when they are gone (a new scene); looks at most every `retryFrames` frames.
    // Returns true when a button was (re)found this call.
    bool Refresh(engine::World& world, int retryFrames = 30);

    engine::Button* button(Upgrade upgrade) const { return _buttons[Index(upgrade)].get(); }
    bool present() const;  // every button is on screen
    bool Pressable(engine::World& world, Upgrade upgrade) const;
    bool AnyPressable(engine::World& world) const;
    std::optional<glm::vec2> Centre(Upgrade upgrade) const;
    std::string PriceText(Upgrade upgrade) const;

private:
    static std::size_t Index(Upgrade upgrade) { return static_cast<std::size_t>(upgrade); }
    std::array<engine::Ref<engine::Button>, 4> _buttons;
    std::array<engine::Ref<engine::GameObject>, 4> _prices;
    int _framesToRetry = 0;
};
