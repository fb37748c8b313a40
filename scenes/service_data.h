// Reading assets/services.json into the service settings.
#pragma once

#include "analytics/service_settings.h"
#include "scenes/data_files.h"

// Throws GameDataError naming the file and field on bad data.
ServiceSettings LoadServiceSettings(const DataFiles& files);
