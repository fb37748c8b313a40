// HouseAdCard: a house ad on screen, drawn over the game in its own top canvas. A rewarded card counts
// down, grants the reward at zero and then offers its close button (its skip button closes it earlier,
// without the reward); an interstitial offers its close button after its duration; a banner is a strip at
// the bottom centre.
#pragma once

#include "platform/ads.h"
#include "platform/house_inventory.h"
#include "platform/object.h"

#include <functional>

namespace engine {

class Button;
class Text;

class HouseAdCard : public Behaviour {
public:
    using Emit = std::function<void(AdEventKind)>;

    // Builds the card's object tree (kept across scene loads) in the current world.
    static HouseAdCard& Open(const HouseCreative& creative, AdFormat format, Emit emit);

    AdFormat format() const { return _format; }
    float remaining() const { return _remaining; }
    bool rewarded() const { return _rewarded; }
    Button* closeButton() const { return _close.get(); }
    Button* skipButton() const { return _skip.get(); }
    void Close();

protected:
    void Update() override;

private:
    void Build(const HouseCreative& creative);
    void BuildBanner(const HouseCreative& creative);
    void RefreshCountdown();

    AdFormat _format = AdFormat::Rewarded;
    Emit _emit;
    float _remaining = 0;
    bool _rewarded = false;
    bool _closed = false;
    bool _clicked = false;
    Ref<Text> _countdown;
    Ref<Button> _close;
    Ref<Button> _skip;
};

}  // namespace engine
