// The options panel's save file in the page: Export hands the save to the player as a download; Import
// takes a file the player picks, checks it whole, and only then replaces the store and restarts the page
// on it. A file that fails the check changes nothing and says why.
#pragma once

#include "platform/object.h"

#include <functional>
#include <string>

namespace engine {
class World;
}

class PageSaveFile {
public:
    // `restart` runs once a good file is in the store: the running game must not write over it.
    explicit PageSaveFile(std::function<void()> restart) : _restart(std::move(restart)) {}

    // Shows and wires the buttons once the options panel is there (and again if it is built anew).
    void Attach(engine::World& world);

    // The picked file's text: the store is replaced and the page restarts, or the player is told why not.
    void Import(const std::string& text);

private:
    std::function<void()> _restart;
    engine::Ref<engine::GameObject> _card;
    bool _restarting = false;
};
