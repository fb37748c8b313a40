// MiniLowTierButton: the gift-cart side button; its visibility rule comes with the gift-cart offer.
#pragma once

#include "platform/object.h"

class MiniLowTierButton : public engine::Behaviour {
public:
    void SetButtonVisibility() {}
};
