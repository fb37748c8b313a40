// LevelManager: the level start, complete and fail notifications.
#pragma once

#include "platform/event.h"

namespace Orvix::SceneManagement {

class LevelManager {
public:
    static inline engine::Event<> LevelStart;
    static inline engine::Event<> LevelComplete;
    static inline engine::Event<> LevelFail;
    static inline bool IsLevelPlaying = false;
};

}  // namespace Orvix::SceneManagement
