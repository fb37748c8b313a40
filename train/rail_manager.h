// RailManager: the ordered rails, the live rail, the size-up to the next rail and the gate queries.
#pragma once

#include "core/singleton.h"
#include "economy/price_curves.h"
#include "train/rail.h"
#include "train/specail_flag_type.h"

#include <vector>

namespace engine {
// Holds the rail list and the references that loading, animation and gate queries share. Loading
// replaces the current rail and refills the gate list, so neither should be cached across a
// size-up.
class Camera;
}
class SpecailFlag;

class RailManager : public Orvix::Utilities::Singleton<RailManager> {
public:
    RailList _railList;
    Orvix::Economy::SizeUpPrice sizeUpPrice;
    // Null before the first load or when the built object has no Rail, so callers of
    // GetCurrentRail must check.
    engine::Ref<Rail> _currentRail;
    engine::Ref<engine::Camera> mainCamera;
    // Despite the name, a duration: the camera move takes this long, the growth half of it.
    float camSpeed = 1;
    bool confettiOn = false;
    std::vector<engine::Ref<SpecailFlag>> _specailFlags;

    int RailIndex() const;
    void SetRailIndex(int index);

    void LoadRail();
    void LoadAnim();
    void NextRail();
    Rail* GetCurrentRail() const { return _currentRail.get(); }
    bool CheckRailHasSpace() const;
    int GetRailCount() const { return static_cast<int>(_railList.rails.size()); }
    void AddEpicGate(SpecailFlagType type);
    bool HasUnlockSharkGate();
    bool HasUnlockDragonGate();
    SpecailFlag* getUnlockEpicGate(SpecailFlagType type);

protected:
    void Awake() override;
};
