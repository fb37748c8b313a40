// QAPanel: finds its buttons among its children; they show only when asked for.
#include "core/qa_panel.h"

#include "core/qa_money_button.h"
#include "core/qa_time_scale_button.h"

namespace QA {

void QAPanel::Awake() {
    QAMoneyButton = gameObject().GetComponentInChildren<::QA::QAMoneyButton>(true);
    QATimeScaleButton = gameObject().GetComponentInChildren<::QA::QATimeScaleButton>(true);
}

void QAPanel::Start() {
    if (QAButtons::showOnStart) QAButtons::InitQAButtons();
}

void QAButtons::InitQAButtons() {
    QAPanel* panel = QAPanel::Instance();
    if (!panel) return;
    if (auto* money = panel->QAMoneyButton.get()) money->gameObject().SetActive(true);
    if (auto* scale = panel->QATimeScaleButton.get()) scale->gameObject().SetActive(true);
}

}  // namespace QA
