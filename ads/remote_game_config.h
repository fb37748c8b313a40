// RemoteGameConfig: the small remote record of ad and prompt timing, read once per run.
#pragma once

#include <optional>
#include <string>

struct RemoteGameConfig {
    bool inAudit = true;
    int videoShowInterval = 1200000;
    int showRateTime = 600;
    int SupporterShowInterval = 120;
    bool isTest = false;
    int showSharkTime = 2147483647;
    int showDragonTime = 2147483647;
    int showAutoClickTime = 2147483647;
    bool offlineEarnings = true;  // false switches the welcome-back earning off for the run
};

// A body that is not a JSON object fails as a whole (nullopt, with the reason in `error`). Inside an object,
// a member of the wrong type, or a number that is not a whole number within the int range, keeps its
// default and is named in `warnings`; unknown members are ignored.
std::optional<RemoteGameConfig> ParseRemoteGameConfig(const std::string& body, std::string* error = nullptr,
                                                      std::string* warnings = nullptr);
