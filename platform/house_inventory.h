// The house ad network's inventory document: the creatives it can show, read defensively because it comes
// from a server.
#pragma once

#include "platform/ads.h"
#include "platform/color.h"

#include <optional>
#include <string>
#include <vector>

namespace engine {

struct HouseCreative {
    std::string id;
    std::string network;
    AdFormat format = AdFormat::Rewarded;
    std::string title;
    std::string text;
    Color background{0.12f, 0.23f, 0.54f, 1};
    Color foreground{1, 1, 1, 1};
    Color accent{1, 0.82f, 0.25f, 1};
    float duration = 5;  // seconds on screen before the reward (rewarded) or the close button (interstitial)
    double revenue = 0;  // US dollars per impression
};

struct HouseInventory {
    std::vector<HouseCreative> creatives;
};

// {"creatives": [{"id", "network", "format": "rewarded"|"interstitial"|"banner", "title", "text",
// "background", "foreground", "accent" ("#RRGGBB"), "duration" (1..60 s), "revenue" (0..100)}]}.
// A creative with a missing or bad member is skipped and named in `warnings`; a document that is not an
// object with at least one usable creative gives nothing and says why in `error`.
std::optional<HouseInventory> ParseHouseInventory(const std::string& body, std::string* error = nullptr,
                                                  std::string* warnings = nullptr);

}  // namespace engine
