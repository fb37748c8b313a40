// UIManager: the hub through which the game reaches its interface pieces; also runs background music
// and the level-success and level-fail sequence.
#pragma once

#include "core/singleton.h"
#include "core/sorted_enumerator.h"
#include "platform/routine.h"

class UpgradeUI;
class FtueUI;
class RocketBoostPrompt;
class LowTierPrompt;
class MiniRocketBoostButton;
class MiniLowTierButton;
class AutoClickButton;
class AutoClickPrompt;
class EPICGatePrompt;
namespace engine {
class AudioSource;
}
namespace Orvix::UI::Currency {
class CurrencyUI;
}
namespace Orvix::UI::InGame {
class InGameUI;
}

namespace Orvix::UI {

class UIManager : public Utilities::Singleton<UIManager> {
public:
    engine::Ref<engine::GameObject> GameBlocker;
    engine::Ref<InGame::InGameUI> inGameUI;
    engine::Ref<Currency::CurrencyUI> currencyUI;
    engine::Ref<::FtueUI> ftueUI;
    engine::Ref<::UpgradeUI> upgradeUI;
    engine::Ref<::RocketBoostPrompt> rocketBoostPrompt;
    engine::Ref<::LowTierPrompt> lowTierPrompt;
    engine::Ref<::MiniRocketBoostButton> miniRocketBoostButton;
    engine::Ref<::MiniLowTierButton> miniLowTierButton;
    engine::Ref<::AutoClickButton> AutoClickButton;
    engine::Ref<::AutoClickPrompt> AutoClickPrompt;
    engine::Ref<engine::GameObject> AutoHandAniGO;
    static inline float promptWaitTime = 3;
    SortedEnumerator PromptList;
    bool isContinueOrFailed = false;
    engine::Ref<::EPICGatePrompt> epicGatePromt;
    engine::Ref<engine::AudioSource> bgmsSource;

    // The cached piece; when empty, searched for under this object (inactive ones too), with a log line
    // while it stays missing.
    InGame::InGameUI* GetInGameUI();
    Currency::CurrencyUI* GetCurrencyUI();
    ::FtueUI* GetFtueUI();
    ::UpgradeUI* GetUpgradeUI();

    void SuccessGame();
    void FailGame();
    bool hasAudio() const;

protected:
    void Update() override;

private:
    engine::Routine SuccessRoutine();
};

}  // namespace Orvix::UI
