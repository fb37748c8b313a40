// Validating reader of assets/ads.json.
#include "scenes/ad_data.h"

#include "scenes/game_data.h"

#include <nlohmann/json.hpp>

namespace {

// Turns ads.json into an AdSettings: the file is parsed into a JSON object, known keys are checked
// for type and copied over the struct's defaults, and the two addresses are checked last. The
// first bad value throws GameDataError, so a caller gets complete settings or none. Unknown keys
// are ignored.
const std::string kFile = "ads.json";

// A missing key keeps the field's default; null counts as present and throws.
void Text(const nlohmann::json& root, const char* key, std::string& field) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_string()) throw GameDataError(kFile + ": " + key + ": must be a text");
    field = it->get<std::string>();
}

void Flag(const nlohmann::json& root, const char* key, bool& field) {
    auto it = root.find(key);
    if (it == root.end()) return;
    if (!it->is_boolean()) throw GameDataError(kFile + ": " + key + ": must be true or false");
    field = it->get<bool>();
}

void Address(const std::string& url, const char* key) {
    if (url.empty() || url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0) return;
    throw GameDataError(kFile + ": " + key + ": must be empty or an http:// or https:// address");
}

}  // namespace

AdSettings LoadAdSettings(const DataFiles& files) {
    const nlohmann::json root = ReadDataObject(files, kFile);
    AdSettings ads;
    Text(root, "configUrl", ads.configUrl);
    Text(root, "SDKKey", ads.SDKKey);
    Text(root, "VideoADUnit", ads.VideoADUnit);
    Text(root, "BannerADUnit", ads.BannerADUnit);
    Text(root, "InterstitialADUnit", ads.InterstitialADUnit);
    Flag(root, "ShowDebugTool", ads.ShowDebugTool);
    Flag(root, "DebugOutput", ads.DebugOutput);
    Text(root, "adPlatform", ads.adPlatform);
    Text(root, "inventoryUrl", ads.inventoryUrl);
    Address(ads.configUrl, "configUrl");
    Address(ads.inventoryUrl, "inventoryUrl");
    return ads;
}
