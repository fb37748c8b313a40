// RailFlag: a gate the train drives through; the head sets its doors spinning, the tail lets them slow down.
#pragma once

#include "platform/object.h"

namespace engine {
class Renderer;
}

namespace Orvix {

class RailFlag : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> leftDoor, rightDoor;
    engine::Ref<engine::Renderer> leftDoorRenderer, rightDoorRenderer;
    float minSpeedDuration = 0, maxSpeedDuration = 0, minSpeedDoorRot = 0, maxSpeedDoorRot = 0;
    float endColorOffsetvalue = 1;
    float colorLerpTime = 1;
    engine::Ref<engine::Renderer> lights;
    float turnSpeed = 0;  // degrees per frame
    bool _turning = false;
    bool turnUp = false;
    bool stopTimer = false;
    float _stopTimerCounter = 0;
    float _stopTimerDuration = 1;
    float startTurnSpeed = 0;
    float endTurnSpeed = 0;

    int doorOpenCount = 0;   // heads that entered, for reports and tests
    int doorCloseCount = 0;  // tails that left

    void DoorAnimStart();
    void DoorAnimStop();
    void StopTimer() { stopTimer = true; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ScrollTexture(engine::Renderer& renderer);
    void RestTexture(engine::Renderer& renderer);
    template <class F>
    void ForEachScrolled(F&& f);
};

}  // namespace Orvix
