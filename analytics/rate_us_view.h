// RateUsView: the rate-us card's two answers.
#pragma once

#include "platform/object.h"

class RateUsView : public engine::Behaviour {
public:
    void OnRateBtn();
    void OnCloseBtn();

private:
    void Dismiss();
};
