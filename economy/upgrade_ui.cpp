// UpgradeUI: prices and button states come with the panel; the train already calls in here.
#include "economy/upgrade_ui.h"

void UpgradeUI::Setup() {}
void UpgradeUI::CheckButtons() {}
