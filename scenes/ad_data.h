// Reading assets/ads.json into the ad settings.
#pragma once

#include "ads/ad_settings.h"

#include <filesystem>

// Throws GameDataError naming the file and field on bad data.
AdSettings LoadAdSettings(const std::filesystem::path& folder);
