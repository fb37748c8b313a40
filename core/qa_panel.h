// QAPanel: the testers' two buttons (money, time scale), hidden until a tool switches them on.
#pragma once

#include "core/singleton.h"

namespace QA {

class QAMoneyButton;
class QATimeScaleButton;

class QAPanel : public Orvix::Utilities::Singleton<QAPanel> {
public:
    engine::Ref<::QA::QAMoneyButton> QAMoneyButton;
    engine::Ref<::QA::QATimeScaleButton> QATimeScaleButton;

protected:
    void Awake() override;
    void Start() override;
};

class QAButtons {
public:
    // Switches both QA buttons on.
    static void InitQAButtons();
    // Set by the launch option that asks for the QA tools: every QA panel switches its buttons on as it
    // starts.
    static inline bool showOnStart = false;
};

}  // namespace QA
