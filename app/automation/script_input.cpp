// Loading and playing input scripts.
#include "app/automation/script_input.h"

#include "app/automation/ui_probe.h"
#include "platform/debug_log.h"
#include "platform/input.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;

glm::vec2 ReadPosition(const nlohmann::json& value, const std::string& where, const char* field) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw ScriptError(where + ": " + field + " must be [x, y] in screen pixels");
    const double x = value[0].get<double>(), y = value[1].get<double>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e6 || std::abs(y) > 1e6)
        throw ScriptError(where + ": " + field + " must be finite screen pixels");
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

std::vector<ScriptEvent> ParseScript(const nlohmann::json& data, const std::string& source) {
    if (!data.is_array()) throw ScriptError(source + ": a script is a JSON list of events");
    std::vector<ScriptEvent> events;
    events.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const std::string where = source + ": event " + std::to_string(i);
        const nlohmann::json& item = data[i];
        if (!item.is_object()) throw ScriptError(where + ": must be an object");
        if (!item.contains("t") || !item["t"].is_number())
            throw ScriptError(where + ": t must be a number of seconds");
        ScriptEvent event;
        event.t = item["t"].get<double>();
        if (!std::isfinite(event.t) || event.t < 0) throw ScriptError(where + ": t must be 0 or more");

        int actions = 0;
        for (const auto& [field, kind] :
             {std::pair{"tap", ScriptEvent::Kind::Tap}, std::pair{"press", ScriptEvent::Kind::Press},
              std::pair{"release", ScriptEvent::Kind::Release}}) {
            if (!item.contains(field)) continue;
            ++actions;
            event.kind = kind;
            event.position = ReadPosition(item[field], where, field);
        }
        if (item.contains("click")) {
            ++actions;
            event.kind = ScriptEvent::Kind::Click;
            if (!item["click"].is_string() || item["click"].get<std::string>().empty())
                throw ScriptError(where + ": click must be the object name of a UI element");
            event.object = item["click"].get<std::string>();
        }
        if (item.contains("app")) {
            ++actions;
            const nlohmann::json& app = item["app"];
            if (app == "pause")
                event.kind = ScriptEvent::Kind::Pause;
            else if (app == "resume")
                event.kind = ScriptEvent::Kind::Resume;
            else
                throw ScriptError(where + ": app must be \"pause\" or \"resume\"");
        }
        if (actions != 1)
            throw ScriptError(where + ": needs exactly one of tap, press, release, click or app");
        for (const auto& [key, value] : item.items())
            if (key != "t" && key != "tap" && key != "press" && key != "release" && key != "click" &&
                key != "app")
                throw ScriptError(where + ": unknown field " + key);
        events.push_back(std::move(event));
    }
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.t < b.t; });
    return events;
}

std::vector<ScriptEvent> LoadScript(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw ScriptError(source + ": not a readable file");
    if (std::filesystem::file_size(file, ec) > kMaxScriptBytes)
        throw ScriptError(source + ": larger than 16 MiB");
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) throw ScriptError(source + ": cannot be read");
    nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    if (data.is_discarded()) throw ScriptError(source + ": not valid JSON");
    return ParseScript(data, source);
}

void ScriptPlayer::BeforeFrame(engine::World& world, double frameTime) {
    // A little slack so an event at exactly a frame's time is not pushed to the next frame by rounding.
    constexpr double kSlack = 1e-6;
    while (_next < _events.size() && _events[_next].t <= frameTime + kSlack) {
        const ScriptEvent& event = _events[_next++];
        switch (event.kind) {
            case ScriptEvent::Kind::Tap:
                engine::Input::Tap(event.position);
                break;
            case ScriptEvent::Kind::Press:
                engine::Input::PointerDown(event.position);
                break;
            case ScriptEvent::Kind::Release:
                engine::Input::PointerUp(event.position);
                break;
            case ScriptEvent::Kind::Pause:
            case ScriptEvent::Kind::Resume:
                world.SetApplicationPaused(event.kind == ScriptEvent::Kind::Pause);
                break;
            case ScriptEvent::Kind::Click: {
                engine::GameObject* element = FindUIElement(world, event.object);
                std::optional<glm::vec2> centre;
                if (element) centre = ScreenCentre(*element);
                if (!centre) {
                    engine::Debug::LogWarning("script: no active UI element " + event.object +
                                              " at t=" + std::to_string(event.t));
                    _missed.push_back({{"t", event.t}, {"click", event.object}});
                    continue;
                }
                engine::Input::Tap(*centre);
                break;
            }
        }
        ++_delivered;
    }
}
