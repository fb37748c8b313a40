// The debug console: an overlay, switched on at run time, that shows a registered options object's
// operations as buttons.
#pragma once

#include "platform/object.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

struct DebugOption {
    std::string name;
    std::function<void()> action;
};

class DebugConsole {
public:
    // The current options object's operations, in the order the console lists them.
    static void SetOptions(std::vector<DebugOption> options);
    static const std::vector<DebugOption>& options();

    // On: the current world shows the console's button, which opens the list; it lives across scene loads.
    static void SetEnabled(bool enabled);
    static bool enabled();
    // Puts the overlay into the current world when the console is on and the world has none yet.
    static void EnsureOverlay();
    static constexpr const char* kObjectName = "DebugConsole";
};

// The overlay: a "Console" button at the screen's left edge and, once pressed, the list of options.
class DebugConsoleOverlay : public Behaviour {
public:
    void Open();
    void Close();
    bool isOpen() const;

protected:
    void Awake() override;

private:
    Ref<GameObject> _list;
};

}  // namespace engine
