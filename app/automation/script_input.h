// Scripted input: a JSON list of timed pointer events, delivered through the engine's pointer input.
#pragma once

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
class World;
}

// A script that cannot be used; the message names the file and the event.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ScriptEvent {
    enum class Kind { Tap, Press, Release, Click, Pause, Resume };
    double t = 0;  // seconds of play since the run began
    Kind kind = Kind::Tap;
    glm::vec2 position{0};  // tap, press, release: screen pixels, origin bottom-left
    std::string object;     // click: the UI element's object name ("Panel/Button" walks down)
};

// Reads a script file:
//   [{"t": 0.5, "tap": [540, 900]}, {"t": 1, "press": [540, 900]}, {"t": 1.2, "release": [540, 900]},
//    {"t": 2, "click": "BuyButton"}, {"t": 3, "app": "pause"}, {"t": 4, "app": "resume"}]
// "app" sends the app to the background and back, as leaving and reopening it on a phone would.
// Events come back ordered by time (equal times keep their order in the file).
std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file);
std::vector<ScriptEvent> ParseScript(const nlohmann::json& data, const std::string& source);

// Feeds the script's events into the pointer input as their time comes.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptEvent> events) : _events(std::move(events)) {}

    // Called before each frame with the clock that frame will reach: queues every event due by then.
    // A click is a tap at the centre of the named element's screen rect, as a finger would press it.
    void BeforeFrame(engine::World& world, double frameTime);

    std::size_t delivered() const { return _delivered; }
    std::size_t total() const { return _events.size(); }
    // Clicks whose element was missing or inactive when their time came.
    const nlohmann::json& missed() const { return _missed; }

private:
    std::vector<ScriptEvent> _events;
    std::size_t _next = 0;
    std::size_t _delivered = 0;
    nlohmann::json _missed = nlohmann::json::array();
};
