// LevelManager: the level start, complete and fail notifications and the level counters they advance.
#pragma once

#include "platform/event.h"

#include <cstdint>

namespace Orvix::SceneManagement {

class LevelManager {
public:
    static inline engine::Event<> LevelStart;
    static inline engine::Event<> LevelComplete;
    static inline engine::Event<> LevelFail;
    static inline bool IsLevelPlaying = false;

    static void StartLevel();
    static void InitLevelComplete(std::int64_t score);
    static void InitLevelFail(std::int64_t score);
};

}  // namespace Orvix::SceneManagement
