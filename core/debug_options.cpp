// DebugOptions: what each console option does.
#include "core/debug_options.h"

#include "analytics/rate_us_manager.h"
#include "core/helper.h"
#include "core/ui_manager.h"
#include "economy/currency_ui.h"
#include "economy/upgrade_ui.h"
#include "platform/debug_console.h"
#include "platform/prefs.h"
#include "platform/world.h"

namespace Orvix::DebugSystems {
namespace {
std::string& FirstScene() {
    static std::string name;
    return name;
}
}  // namespace

void DebugOptions::Register(std::string firstScene) {
    FirstScene() = std::move(firstScene);
    engine::DebugConsole::SetOptions({{"Clear saved data", &DebugOptions::ClearSavedData},
                                      {"Add 100,000,000", &DebugOptions::AddMoney},
                                      {"Show app rate", &DebugOptions::ShowAppRate}});
}

void DebugOptions::ClearSavedData() {
    Utilities::Helper::Log("Clearing all saved preferences");
    engine::World* world = engine::World::Current();
    if (!world || FirstScene().empty()) {
        engine::PlayerPrefs::DeleteAll();
        return;
    }
    // The running game holds values it read from the store and writes some of them as it stops, so it is
    // stopped first, then the store is emptied, then the first scene builds everything afresh. What lives
    // across loads goes too; the console stays.
    std::vector<engine::GameObject*> running;
    for (engine::Scene* scene : world->loadedScenes())
        for (const auto& root : scene->roots())
            if (root->name != engine::DebugConsole::kObjectName && root->activeSelf())
                running.push_back(root.get());
    for (engine::GameObject* root : running) root->SetActive(false);
    engine::PlayerPrefs::DeleteAll();
    for (const auto& root : world->persistentScene().roots())
        if (root->name != engine::DebugConsole::kObjectName) engine::Destroy(root.get());
    world->LoadSceneAsync(FirstScene());
}

void DebugOptions::AddMoney() {
    Utilities::Helper::Log("AddMoney");
    auto* ui = UI::UIManager::Instance();
    if (!ui) return;
    if (auto* currency = ui->GetCurrencyUI()) currency->AddMoney(kAddedMoney, false);
    if (auto* upgrades = ui->GetUpgradeUI()) upgrades->CheckButtons();
}

void DebugOptions::ShowAppRate() {
    if (RateUsManager* manager = RateUsManager::inst.get()) manager->ShowRateAppView();
}

}  // namespace Orvix::DebugSystems
