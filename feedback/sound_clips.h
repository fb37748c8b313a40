// The game's own sound effects and music, synthesised in code on first use.
#pragma once

#include "feedback/sound_ctrl.h"
#include "platform/audio.h"

#include <string>
#include <vector>

class SoundClips {
public:
    static constexpr int kRate = 44100;

    // By name: "click", "merge", "rocket", "music"; nullptr for any other name. Made once, then shared.
    static engine::ClipPtr Get(const std::string& name);
    // Starts making every clip on a worker thread, so that the first scene to play them does not wait
    // for the synthesis on the main thread; Get waits only for what is not done yet.
    static void Prepare();
    // While held, Prepare only notes that it was asked for, and letting go starts it then. A start on few
    // cores holds it until its first frame is shown, rather than share them with that frame.
    static void HoldPrepare(bool hold);
    static std::vector<std::string> Names();
    // The effect table of SoundCtrl.
    static std::vector<AudioItem> AudioItems();

    static engine::ClipPtr MakeClick();
    static engine::ClipPtr MakeMerge();
    static engine::ClipPtr MakeRocketLoop();  // loops without a seam
    static engine::ClipPtr MakeMusic();       // gentle background loop, about 19 s, loops without a seam
};
