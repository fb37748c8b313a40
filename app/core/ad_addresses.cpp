#include "app/core/ad_addresses.h"

std::string InventoryBesideConfig(const std::string& configUrl) {
    const auto query = configUrl.find_first_of("?#");
    const auto slash = configUrl.rfind('/', query);
    const auto scheme = configUrl.find("://");
    // Past "scheme://host" only: a bare origin has no folder to look in.
    const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    if (slash == std::string::npos || slash < hostStart) return {};
    return configUrl.substr(0, slash + 1) + "inventory.json";
}
