// MoneyIconGroup and MoneyIconAnimations: the coins laid out under the balance that fly to its icon.
#pragma once

#include "platform/event.h"
#include "platform/object.h"

#include <glm/glm.hpp>

#include <vector>

namespace Orvix::UI::Currency {

class MoneyIconAnimations : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    engine::Event<> onComplete;
    glm::vec3 startPos{0};

    // The flight length: the currency display's moneyAnimationDuration.
    float duration() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class MoneyIconGroup : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    std::vector<engine::Ref<MoneyIconAnimations>> anims;

    // Launches every icon of the group.
    void Init();

protected:
    void OnEnable() override;

private:
    void Collect();
    bool _collected = false;
};

}  // namespace Orvix::UI::Currency
