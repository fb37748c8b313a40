// Stickman: a passenger seated in a cart; cheers while the train runs fast, shows an emoji during a rocket.
#pragma once

#include "platform/animator.h"
#include "platform/object.h"

class Stickman : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> RoleAnimator;
    engine::Ref<engine::GameObject> EmojiGO;
};
