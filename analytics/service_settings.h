// ServiceSettings: the outside services' keys and the app's identity, from assets/services.json.
#pragma once

#include <string>

struct ServiceSettings {
    std::string attributionSdkKey;  // secret: masked wherever it is logged
    std::string socialAppId;
    std::string packageId;  // the store identifier, as in "market://details?id=" + packageId
};
