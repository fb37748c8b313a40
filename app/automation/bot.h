// Bots that play the headless game like a player: they look at the screen (which upgrade buttons can be
// pressed) and act only through pointer input at screen positions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}
class UpgradePanelView;

class Bot {
public:
    virtual ~Bot() = default;
    virtual const char* name() const = 0;
    // Called before each frame with the clock that frame will reach.
    virtual void BeforeFrame(engine::World& world, const UpgradePanelView& panel, double now) = 0;

    long long sceneTaps = 0;   // taps on the 3D view
    long long buttonTaps = 0;  // taps on upgrade buttons
    long long freeTaps = 0;    // taps on FREE (video) buttons
    long long adCloses = 0;    // ads closed with their close button

protected:
    // Taps the 3D view somewhere no UI element covers; false when the whole screen is covered.
    bool TapScene(engine::World& world);
    // Presses "Collect" when the welcome-back card is up; false when there is none to press.
    bool CollectWelcomeBack(engine::World& world);
    // Taps the close button of an ad on screen once it offers one.
    bool CloseAd(engine::World& world);
    // Taps the button at `path` (see FindUIElement) when a player could press it now.
    bool Press(engine::World& world, std::string_view path);
    // A tap takes two frames (press, then release); nothing else can be queued until it is through.
    bool PointerBusy() const { return _busyFrames > 0; }
    void Tick() {
        if (_busyFrames > 0) --_busyFrames;
    }
    void Occupy(int frames) { _busyFrames = frames; }

private:
    int _busyFrames = 0;
};

// "idle", "tapper" or "greedy"; nullptr for any other name.
std::unique_ptr<Bot> MakeBot(const std::string& name);
const std::vector<std::string>& BotNames();
