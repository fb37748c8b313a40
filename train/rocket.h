// Rocket: the two-part boost that wraps the train and rides its path.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"

class Cart;

class Rocket : public engine::Behaviour {
public:
    double distanceTravelled = 0;  // doubles like the carts': see the note in cart.h

    void SetDistanceTravelled();
    void SlideAfterNewCar();
    void UpdatePath();
    void SlideAfterMerge(Cart& newCart);
    engine::Routine DelayedSlideAfterNewCar();
    engine::Routine DelayedSlideAfterMerge(engine::Ref<Cart> newCart);
};
