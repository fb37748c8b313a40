// RWManager: no ad backend yet, so a request gets no result.
#include "offers/rw_manager.h"

void RWManager::ShowRewarded(const std::string&, bool) {}
