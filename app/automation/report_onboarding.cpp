// The onboarding section of the headless report: the tutorial's step.
#include "app/automation/report.h"
#include "core/pref_keys.h"

namespace {

void OnboardingSection(nlohmann::json& report, engine::World&) {
    report["tutorialLv"] = PrefKey::TutorialLv.Get();
}

const bool registered = (AddReportSection(OnboardingSection), true);

}  // namespace
