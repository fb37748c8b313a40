// FloatingText: the "$" amount that rises over an earning cart, then returns to its pool.
#pragma once

#include "platform/object.h"
#include "platform/scene.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class TextMesh;
}

namespace Orvix::UI::Currency {

class FloatingText : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> money;
    float riseHeight = 3;  // world units risen over the one-second flight
    bool fade = false;     // the text's alpha runs out with the rise

    void PlayMoneyText(float money);

    // "$" and the amount rounded half to even, as a single-precision number in general format.
    static std::string MoneyText(float money);
    // A white, outlined world text facing the camera, with this component on it.
    static engine::Template MakeTemplate();

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // Raises `at` until its text overlaps no other rising text on screen, so two amounts never read as one.
    glm::vec3 ClearOfOthers(glm::vec3 at) const;
};

}  // namespace Orvix::UI::Currency
