// StackObject: one element of a collectible stack, with its index and its pulse.
#pragma once

#include "platform/object.h"

class StackObject : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> modelHolder;

    int stackIndex() const { return _stackIndex; }
    void SetStackIndex(int index) { _stackIndex = index; }

    // After `delay` seconds the model swells to 1.5 and back, 0.15 s each way.
    void CollectAnimation(float delay);
    void Pop();

private:
    int _stackIndex = 0;
};
