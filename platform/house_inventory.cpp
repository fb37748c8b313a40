// Reading of the house inventory document.
#include "platform/house_inventory.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace engine {
namespace {

using nlohmann::json;

// Turns the text of an inventory document into at most 200 usable creatives. ParseHouseInventory
// checks the outline and passes each entry to ReadCreative, which reads the members through small
// typed helpers and returns a reason when one is bad. A bad entry costs only itself, while a bad
// outline or a list with nothing usable fails the whole document. Optional members that are absent
// keep their defaults.
constexpr std::size_t kMaxCreatives = 200;
// Counted in bytes, not characters: 80 ASCII letters fit, but only 40 letters of two bytes each.
constexpr std::size_t kMaxText = 80;

// Nothing is returned for a wrong type or a missing required member, and an empty string for a
// missing optional one, so callers can tell bad from absent. A longer text is cut, not refused.
std::optional<std::string> Text(const json& c, const char* key, bool required) {
    auto it = c.find(key);
    if (it == c.end()) return required ? std::nullopt : std::optional<std::string>("");
    if (!it->is_string()) return std::nullopt;
    std::string s = it->get<std::string>();
    if (s.size() > kMaxText) s.resize(kMaxText);
    return s;
}

// An absent colour counts as success and leaves `out` at its default; a bad one fails and leaves
// it unchanged as well.
bool Colour(const json& c, const char* key, Color& out) {
    auto it = c.find(key);
    if (it == c.end()) return true;
    if (!it->is_string()) return false;
    // A marker that no hex colour can produce, so every real colour, black included, is told apart
    // from a failed parse.
    const Color none(-1);
    const Color parsed = ParseHexColor(it->get<std::string>().c_str(), none);
    if (parsed == none) return false;
    out = parsed;
    return true;
}

bool Number(const json& c, const char* key, double lo, double hi, double& out) {
    auto it = c.find(key);
    if (it == c.end()) return true;
    if (!it->is_number()) return false;
    const double v = it->get<double>();
    // NaN would pass both range comparisons, so finiteness is tested separately. The bounds
    // themselves are allowed: a duration of 1 or 60 is accepted.
    if (!std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// The match is exact and case-sensitive, so "Banner" is refused.
std::optional<AdFormat> Format(const json& c) {
    auto it = c.find("format");
    if (it == c.end() || !it->is_string()) return std::nullopt;
    const std::string f = it->get<std::string>();
    if (f == "rewarded") return AdFormat::Rewarded;
    if (f == "interstitial") return AdFormat::Interstitial;
    if (f == "banner") return AdFormat::Banner;
    return std::nullopt;
}

// The reason a creative is unusable, or empty when `out` is filled.
std::string ReadCreative(const json& c, HouseCreative& out) {
    if (!c.is_object()) return "not an object";
    auto id = Text(c, "id", true);
    if (!id || id->empty()) return "no id";
    out.id = *id;
    auto format = Format(c);
    if (!format) return "format must be rewarded, interstitial or banner";
    out.format = *format;
    // The default depends on the format, so it is set after the format is known and before the
    // document's own duration is read.
    out.duration = out.format == AdFormat::Interstitial ? 3.0f : 5.0f;
    auto network = Text(c, "network", false), title = Text(c, "title", false), text = Text(c, "text", false);
    if (!network || !title || !text) return "network, title and text must be texts";
    // An absent and an empty network are treated alike, so the card's tag always has a name to
    // show.
    out.network = network->empty() ? "house" : *network;
    out.title = *title;
    out.text = *text;
    if (!Colour(c, "background", out.background) || !Colour(c, "foreground", out.foreground) ||
        !Colour(c, "accent", out.accent))
        return "colours must be \"#RRGGBB\" or \"#RRGGBBAA\"";
    // Number works in doubles, so the value passes through one. It starts from the default, and an
    // interstitial without a duration therefore keeps its 3 seconds.
    double duration = out.duration;
    if (!Number(c, "duration", 1, 60, duration)) return "duration must be 1 to 60 seconds";
    out.duration = static_cast<float>(duration);
    if (!Number(c, "revenue", 0, 100, out.revenue)) return "revenue must be 0 to 100";
    return "";
}

}  // namespace

// Both output strings may be null. `error` is written only on failure, and warnings are appended
// to whatever the string already holds.
std::optional<HouseInventory> ParseHouseInventory(const std::string& body, std::string* error,
                                                  std::string* warnings) {
    const json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return std::nullopt;
    };
    if (doc.is_discarded()) return fail("not JSON");
    if (!doc.is_object()) return fail("not a JSON object");
    auto list = doc.find("creatives");
    if (list == doc.end() || !list->is_array()) return fail("no list of creatives");
    HouseInventory inventory;
    // The cap counts accepted creatives, not entries, so skipped ones use up no place. Entries
    // after the 200th usable one are not read and give no warning.
    for (std::size_t i = 0; i < list->size() && inventory.creatives.size() < kMaxCreatives; ++i) {
        // A new object for each entry, so nothing read from a refused creative carries over to the
        // next.
        HouseCreative creative;
        const std::string why = ReadCreative((*list)[i], creative);
        if (why.empty()) {
            inventory.creatives.push_back(std::move(creative));
        } else if (warnings) {
            if (!warnings->empty()) *warnings += "; ";
            *warnings += "creatives[" + std::to_string(i) + "] skipped: " + why;
        }
    }
    if (inventory.creatives.empty()) return fail("no usable creative");
    return inventory;
}

}  // namespace engine
