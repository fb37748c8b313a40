// A strip at the top of the game screen that says, while it lasts, that progress is not being saved.
#pragma once

#include "platform/object.h"

#include <string>

namespace engine {
class Text;
}

class SaveTroubleBanner : public engine::Behaviour {
public:
    engine::GameObject* strip = nullptr;  // shown only while the store cannot save
    engine::Text* label = nullptr;

    // Builds the strip under `canvas` with this component on its parent object.
    static SaveTroubleBanner& Build(engine::Transform& canvas);

protected:
    void Update() override;

private:
    std::string _shown;
};
