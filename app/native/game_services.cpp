// Native services of a game run.
#include "app/native/game_services.h"

#include "platform/house_ads.h"
#include "platform/native/curl_http.h"

void ApplyServiceOptions(const CommandLine& options, GameContent& content) {
    AdSettings& ads = content.data.ads;
    if (options.configUrl) {
        ads.configUrl = *options.configUrl;
        if (!options.adInventoryUrl && ads.inventoryUrl.empty()) {
            const std::string& url = ads.configUrl;
            const auto query = url.find_first_of("?#");
            const auto slash = url.rfind('/', query);
            // Past "scheme://host" only: a bare origin has no folder to look in.
            if (slash != std::string::npos && slash > url.find("://") + 2)
                ads.inventoryUrl = url.substr(0, slash + 1) + "inventory.json";
        }
    }
    if (options.adInventoryUrl) ads.inventoryUrl = *options.adInventoryUrl;
}

void AddAdServices(Backends& backends, const GameContent& content) {
    backends.http = std::make_unique<engine::CurlHttp>();
    engine::HouseAds::Options house;
    house.inventoryUrl = content.data.ads.inventoryUrl;
    backends.ads = std::make_unique<engine::HouseAds>(house, std::make_unique<engine::CurlHttp>());
}
