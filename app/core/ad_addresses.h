// Where the house ad inventory is looked for when only the remote configuration's address is given.
#pragma once

#include <string>

// "inventory.json" in the configuration's folder; empty when the address has no folder (a bare origin).
std::string InventoryBesideConfig(const std::string& configUrl);
