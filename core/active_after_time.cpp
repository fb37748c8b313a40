// ActiveAfterTime: the per-frame decision, remembered through its key.
#include "core/active_after_time.h"

#include "ads/ad_manager.h"
#include "analytics/game_play_time_stat.h"
#include "platform/prefs.h"

namespace Orvix::Utilities {

// Decides once a frame whether the target object is shown. Update hides it while showing is
// disallowed, shows it when the saved flag is set, and otherwise compares the total play time with
// the threshold and sets that flag.
bool ActiveAfterTime::hasActive() const {
    return engine::PlayerPrefs::GetInt(ActiveKey, 0) != 0;
}

bool ActiveAfterTime::AuditAllowsShowing() {
    return !ADManager::IsAudit();
}

void ActiveAfterTime::Update() {
    engine::GameObject* target = go.get();
    if (!target) return;
    if ((!hideInAudit || AuditAllowsShowing()) && shouldShow) {
        if (hasActive()) {
            if (!target->activeSelf()) target->SetActive(true);
            return;
        }
        if (AfterTime < 3) return;
        auto* stat = Analytics::GamePlayTimeStat::Instance();
        if (stat && stat->GamePlayTime >= AfterTime) {
            // Saved before the handlers run; from the next Update on, the flag alone gets the
            // target shown.
            engine::PlayerPrefs::SetInt(ActiveKey, 1);
            if (OnActiveAction.HasHandlers())
                OnActiveAction.Invoke();
            else
                target->SetActive(true);
        }
        return;
    }
    if (target->activeSelf()) target->SetActive(false);
}

}  // namespace Orvix::Utilities
