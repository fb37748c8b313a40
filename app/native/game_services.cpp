// Native services of a game run.
#include "app/native/game_services.h"

#include "app/core/ad_addresses.h"
#include "platform/house_ads.h"
#include "platform/native/curl_http.h"

// Changes the content in place, so it has to run before anything reads the ad addresses from it.
void ApplyServiceOptions(const CommandLine& options, GameContent& content) {
    AdSettings& ads = content.data.ads;
    if (options.configUrl) {
        ads.configUrl = *options.configUrl;
        // An inventory address already in the data is kept: a new configuration address alone
        // replaces only an empty one.
        if (!options.adInventoryUrl && ads.inventoryUrl.empty())
            ads.inventoryUrl = InventoryBesideConfig(ads.configUrl);
    }
    if (options.adInventoryUrl) ads.inventoryUrl = *options.adInventoryUrl;
}

void AddAdServices(Backends& backends, const GameContent& content) {
    backends.http = std::make_unique<engine::CurlHttp>();
    engine::HouseAds::Options house;
    house.inventoryUrl = content.data.ads.inventoryUrl;
    // The ads get a CurlHttp of their own, apart from the one in `backends.http`.
    backends.ads = std::make_unique<engine::HouseAds>(house, std::make_unique<engine::CurlHttp>());
}
