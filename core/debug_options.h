// DebugOptions: the testers' operations in the debug console: clear saved data, add money, show app rate.
#pragma once

#include <string>

namespace Orvix::DebugSystems {

class DebugOptions {
public:
    static constexpr int kAddedMoney = 100000000;

    // Makes these the console's current options; `firstScene` is where a cleared game starts again.
    static void Register(std::string firstScene);

    // Every saved key is deleted and the game starts again from its first scene, as on a first run.
    static void ClearSavedData();
    static void AddMoney();
    static void ShowAppRate();
};

}  // namespace Orvix::DebugSystems
