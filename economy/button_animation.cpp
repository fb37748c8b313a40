// ButtonAnimation: the pulse starts with the button and dies with it.
#include "economy/button_animation.h"

#include "platform/tween.h"

void ButtonAnimation::Start() {
    engine::tween::Scale(transform(), glm::vec3(scale), duration)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetLink(gameObject());
}
