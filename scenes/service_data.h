// Reading assets/services.json into the service settings.
#pragma once

#include "analytics/service_settings.h"

#include <filesystem>

// Throws GameDataError naming the file and field on bad data.
ServiceSettings LoadServiceSettings(const std::filesystem::path& folder);
