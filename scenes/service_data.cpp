// Validating reader of assets/services.json.
#include "scenes/service_data.h"

#include "scenes/game_data.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace {

// Turns a JSON document into three checked service settings. The loader has the document read,
// passes each field through the same text check, then tests the package identifier's characters
// and dots. The first failure throws, so a caller gets complete settings or none.
const std::string kFile = "services.json";

std::string Text(const nlohmann::json& root, const char* key) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_string() || it->get<std::string>().empty())
        throw GameDataError(kFile + ": " + key + ": must be a non-empty text");
    return it->get<std::string>();
}

// The identifier goes into a store address, so it keeps to the characters store identifiers use.
bool IsPackageId(const std::string& id) {
    // The unsigned char parameter keeps bytes above 127 from reaching isalnum as negative values,
    // which it does not accept.
    const bool charset = std::all_of(id.begin(), id.end(),
                                     [](unsigned char c) { return std::isalnum(c) || c == '.' || c == '_'; });
    // Needs a dot and no empty part: "a.b" passes; "ab", ".ab" and "a..b" fail. An empty id stops
    // at the missing dot, before front() and back(), which need a character.
    return charset && id.find('.') != std::string::npos && id.front() != '.' && id.back() != '.' &&
           id.find("..") == std::string::npos;
}

}  // namespace

ServiceSettings LoadServiceSettings(const DataFiles& files) {
    const nlohmann::json root = ReadDataObject(files, kFile);
    ServiceSettings services;
    services.attributionSdkKey = Text(root, "attributionSdkKey");
    services.socialAppId = Text(root, "socialAppId");
    services.packageId = Text(root, "packageId");
    if (!IsPackageId(services.packageId))
        throw GameDataError(kFile + ": packageId: must be dot-separated letters, digits and underscores");
    return services;
}
