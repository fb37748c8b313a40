// PlayerPrefKeys: the three level counters as typed values, each write logged.
#pragma once

namespace Orvix::Utilities {

class PlayerPrefKeys {
public:
    static int CurrentLevel();
    static void SetCurrentLevel(int value);
    static int ReachedLevel();
    static void SetReachedLevel(int value);
    static int CurrentLeague();
    static void SetCurrentLeague(int value);
};

}  // namespace Orvix::Utilities
