// The onboarding section of the headless report: the tutorial's step, play time and the rate-us prompt.
#include "analytics/game_play_time_stat.h"
#include "app/automation/report.h"
#include "core/pref_keys.h"

namespace {

void OnboardingSection(nlohmann::json& report, engine::World&) {
    report["tutorialLv"] = PrefKey::TutorialLv.Get();
    using Orvix::Analytics::GamePlayTimeStat;
    const GamePlayTimeStat* stat = GamePlayTimeStat::Instance();
    report["playTime"] =
        stat ? stat->GamePlayTime : GamePlayTimeStat::ParsePlayTime(PrefKey::GamePlayTime.Get());
    report["rateUsShown"] = PrefKey::IsRateShow.Get() == 1;
}

const bool registered = (AddReportSection(OnboardingSection), true);

}  // namespace
