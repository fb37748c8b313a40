// Reading assets/ads.json into the ad settings.
#pragma once

#include "ads/ad_settings.h"
#include "scenes/data_files.h"

// Throws GameDataError naming the file and field on bad data.
AdSettings LoadAdSettings(const DataFiles& files);
