// QAMoneyButton: grants money on a press, then faster and faster while it is held.
#pragma once

#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace QA {

class QAMoneyButton : public engine::Behaviour,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    engine::Ref<engine::Button> moneyButton;

    static constexpr int kPressGrant = 10000;
    static constexpr float kHoldBeforeRepeat = 0.8f;
    static constexpr float kRepeatEvery = 0.3f;
    // The grant of each repeat, p = 1, 1.05, ... summed in single precision as the grants grow.
    static int RepeatGrant(float p);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    engine::Routine HoldRoutine();
    engine::Routine ContinuousRoutine();
    static void Grant(int amount);
    engine::RoutineHandle _hold;
    engine::RoutineHandle _continuous;
};

}  // namespace QA
