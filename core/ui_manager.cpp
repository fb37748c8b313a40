// UIManager: on-demand look-ups of the interface pieces, background music, the level end sequence.
#include "core/ui_manager.h"

#include "control/ftue_ui.h"
#include "core/in_game_ui.h"
#include "core/level_manager.h"
#include "core/pref_keys.h"
#include "economy/currency_ui.h"
#include "economy/upgrade_ui.h"
#include "platform/audio.h"
#include "platform/debug_log.h"

namespace Orvix::UI {

namespace {

// Finds interface pieces lazily, keeps the music in step with the audio setting, and ends a level
// once. The getters share LookUp, which searches only while the cached reference is empty, so a
// missing piece is searched for and logged again on each call. SuccessGame and FailGame share
// isContinueOrFailed: whichever comes first blocks the other.
template <class T>
T* LookUp(UIManager& hub, engine::Ref<T>& cache, const char* missing) {
    if (!cache) cache = hub.GetComponentInChildren<T>(true);
    if (!cache) engine::Debug::Log(missing);
    return cache.get();
}

}  // namespace

InGame::InGameUI* UIManager::GetInGameUI() {
    return LookUp(*this, inGameUI, "InGameUI missing !");
}
Currency::CurrencyUI* UIManager::GetCurrencyUI() {
    return LookUp(*this, currencyUI, "CurrencyUI missing !");
}
::FtueUI* UIManager::GetFtueUI() {
    return LookUp(*this, ftueUI, "FtueUI missing !");
}
::UpgradeUI* UIManager::GetUpgradeUI() {
    return LookUp(*this, upgradeUI, "upgradeUI missing !");
}

bool UIManager::hasAudio() const {
    return PrefKey::HasAudio.Get() > 0;
}

void UIManager::Update() {
    engine::AudioSource* music = bgmsSource.get();
    if (!music) return;
    const bool on = hasAudio();
    // Acting only on a mismatch avoids calling Play each frame; music that stops by itself is
    // started again while audio is on.
    if (music->isPlaying() == on) return;
    if (on)
        music->Play();
    else
        music->Stop();
}

void UIManager::SuccessGame() {
    if (isContinueOrFailed) return;
    SceneManagement::LevelManager::InitLevelComplete(0);
    isContinueOrFailed = true;
    // With prompts registered, the success panel waits for SuccessRoutine; otherwise it opens at
    // once.
    if (!PromptList.IsNull()) {
        StartCoroutine(SuccessRoutine());
        return;
    }
    if (auto* panel = GetInGameUI()) panel->OpenSuccessPanel();
}

engine::Routine UIManager::SuccessRoutine() {
    // The loop walks a copy, so changes to PromptList while a prompt is awaited cannot disturb it.
    // Prompts run one after another, lowest order first.
    for (auto& make : PromptList.GetInvocationList())
        if (make) co_await make();
    PromptList.SetNull();
    if (auto* panel = GetInGameUI()) panel->OpenSuccessPanel();
}

void UIManager::FailGame() {
    if (isContinueOrFailed) return;
    SceneManagement::LevelManager::InitLevelFail(0);
    isContinueOrFailed = true;
    if (auto* panel = GetInGameUI()) panel->OpenFailPanel();
}

}  // namespace Orvix::UI
