// QATimeScaleButton: its label says the speed it has set.
#include "core/qa_time_scale_button.h"

#include "platform/text.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace QA {

// Turns a button into a speed switch whose label names the current step. Awake finds the button
// and label and registers the click handler; each click runs ChangeTimeScale, which takes its
// place in the cycle from clickCount. The handler captures a Ref and checks it at every click
// instead of holding a raw this pointer.
void QATimeScaleButton::Awake() {
    if (!timeScaleButton) timeScaleButton = GetComponent<engine::Button>();
    if (engine::Button* button = timeScaleButton.get()) {
        engine::Ref<QATimeScaleButton> self(this);
        button->onClick.Add([self] {
            if (QATimeScaleButton* b = self.get()) b->ChangeTimeScale();
        });
    }
    timeScaleTmp = gameObject().GetComponentInChildren<engine::Text>(true);
    if (engine::Text* label = timeScaleTmp.get()) label->SetText("Time Scale x1");
}

void QATimeScaleButton::ChangeTimeScale() {
    struct Step {
        float scale;
        const char* label;
    };
    // Normal speed comes last because Awake's label already starts at x1: counts 0, 1 and 2 give
    // 1.5, 2 and 1, and count 3 starts over at 1.5.
    static constexpr Step kSteps[] = {
        {1.5f, "Time Scale x1.5"}, {2.0f, "Time Scale x2"}, {1.0f, "Time Scale x1"}};
    const Step& step = kSteps[clickCount % 3];
    engine::Time::SetTimeScale(step.scale);
    if (engine::Text* label = timeScaleTmp.get()) label->SetText(step.label);
    ++clickCount;
}

}  // namespace QA
