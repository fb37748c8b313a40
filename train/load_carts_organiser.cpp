// LoadCartsOrganiser: runs once every component of the scene exists.
#include "train/load_carts_organiser.h"

#include "core/ui_manager.h"
#include "economy/upgrade_ui.h"
#include "train/cart_manager.h"

void LoadCartsOrganiser::Start() {
    // The train first: the panel's prices and buttons depend on the counts it loads.
    if (CartManager* carts = CartManager::Instance()) carts->Setup();
    if (auto* ui = Orvix::UI::UIManager::Instance())
        if (UpgradeUI* upgrades = ui->GetUpgradeUI()) upgrades->Setup();
}
