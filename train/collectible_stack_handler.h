// CollectibleStackHandler: a chain of collected objects trailing an anchor, each following the one before.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"

#include <functional>
#include <optional>
#include <vector>

// Holds the chain and its tuning: callers add or remove by list index, where index 0 is the
// element next to the anchor, and the physics step does the following.
class StackObject;

enum class CollectWay { up = 0, back = 1, forward = 2, left = 3, right = 4 };

class CollectibleStackHandler : public engine::Behaviour {
public:
    std::vector<engine::Ref<StackObject>> stackList;
    bool isMexicanWaveOn = false;
    engine::Ref<engine::Transform> initTransform;
    float smoothSpeed = 10;
    engine::Template stackObject;
    ::CollectWay CollectWay = ::CollectWay::back;
    float mexicanWaveDelayRate = 15;
    // Worked out from CollectWay in Awake, so a later change of CollectWay does not reach it.
    glm::vec3 wayVector{0};
    float distance = 1.2f;
    std::function<void()> OnStackListUpdated;

    static glm::vec3 WayVector(::CollectWay way);

    void AddCollectableAsync(int amount);
    void RemoveAtGivenIndexOfList(int index);
    void RemoveAtFromGivenIndexOfList(int index);
    // The chain must not be empty.
    glm::vec3 LastCollectablePos() const;
    // Stays true through the wait after the last piece, until the routine clears its handle or is
    // stopped.
    bool adding() const { return _asyncRoutine.has_value(); }

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Routine AddRoutine(int amount);
    void StopAdding();
    void Renumber();
    void MexicanWave();
    std::optional<engine::RoutineHandle> _asyncRoutine;
};
