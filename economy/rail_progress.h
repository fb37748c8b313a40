// RailProgress: the top bar's "Rail n/m" and how much of the next size-up the balance already holds.
#pragma once

#include "platform/object.h"

namespace engine {
class Image;
class LocalizationParams;
}  // namespace engine

class RailProgress : public engine::Behaviour {
public:
    engine::Ref<engine::Image> fill;

    // The share of the size-up price the balance holds; full on the last rail.
    static float SizeUpShare(double balance, int price, bool lastRail);

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowRail(int rail, int rails);

    engine::Ref<engine::LocalizationParams> _params;
    int _shownRail = -1;
    int _shownRails = -1;
};
