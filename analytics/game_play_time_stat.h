// GamePlayTimeStat: seconds of play summed over every session, for features that appear after play time.
#pragma once

#include "core/singleton.h"

#include <string>

namespace Orvix::Analytics {

class GamePlayTimeStat : public Utilities::Singleton<GamePlayTimeStat> {
public:
    double GamePlayTime = 0;

    // Play between two saves: a crash or a kill loses at most this much.
    static constexpr double kSaveEvery = 30;

    // The stored text, the same under every locale; a text that is not a whole number gives 0.
    static std::string FormatPlayTime(double seconds);
    static double ParsePlayTime(const std::string& text);

    void Save();

protected:
    void OnEnable() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    double _savedAt = 0;
};

}  // namespace Orvix::Analytics
