// Defensive reading of the remote configuration document.
#include "ads/remote_game_config.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {

using nlohmann::json;

// Reads the configuration document member by member, so that one bad value costs only that value.
// ParseRemoteGameConfig rejects a body that is not a JSON object, then starts from a default
// record and lets the typed readers overwrite fields. A reader leaves its field untouched when the
// member is absent, and also adds a note to the shared warnings text when the value is unusable.
void Note(std::string* warnings, const char* member, const char* expected) {
    if (!warnings) return;
    if (!warnings->empty()) *warnings += "; ";
    *warnings += std::string(member) + " is not " + expected + ", default kept";
}

void ReadBool(const json& doc, const char* member, bool& field, std::string* warnings) {
    auto it = doc.find(member);
    if (it == doc.end()) return;
    // There is no conversion: 1 or "true" in quotes is noted and the default stays.
    if (it->is_boolean())
        field = it->get<bool>();
    else
        Note(warnings, member, "true or false");
}

void ReadInt(const json& doc, const char* member, int& field, std::string* warnings) {
    auto it = doc.find(member);
    if (it == doc.end()) return;
    // Tested first because the library counts unsigned values as integers too. Read as signed,
    // 18446744073709551615 would turn into -1 and pass the range check; here it exceeds INT_MAX
    // and is noted.
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(INT_MAX)) {
            field = static_cast<int>(v);
            return;
        }
    } else if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v >= INT_MIN && v <= INT_MAX) {
            field = static_cast<int>(v);
            return;
        }
    }
    // Reached by out-of-range numbers such as 2147483648 and by other types, including 600.0,
    // which the library holds as a float. Negative whole numbers within the range are accepted.
    Note(warnings, member, "a whole number within the int range");
}

}  // namespace

std::optional<RemoteGameConfig> ParseRemoteGameConfig(const std::string& body, std::string* error,
                                                      std::string* warnings) {
    // With exceptions off, malformed text yields a discarded value instead of a throw, hence the
    // test that follows.
    json doc = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        if (error) *error = "not JSON";
        return std::nullopt;
    }
    if (!doc.is_object()) {
        if (error) *error = "not a JSON object";
        return std::nullopt;
    }
    // An empty object is valid and returns these defaults unchanged, with inAudit true.
    RemoteGameConfig config;
    ReadBool(doc, "inAudit", config.inAudit, warnings);
    ReadInt(doc, "videoShowInterval", config.videoShowInterval, warnings);
    ReadInt(doc, "showRateTime", config.showRateTime, warnings);
    ReadInt(doc, "SupporterShowInterval", config.SupporterShowInterval, warnings);
    ReadBool(doc, "isTest", config.isTest, warnings);
    ReadInt(doc, "showSharkTime", config.showSharkTime, warnings);
    ReadInt(doc, "showDragonTime", config.showDragonTime, warnings);
    ReadInt(doc, "showAutoClickTime", config.showAutoClickTime, warnings);
    ReadBool(doc, "offlineEarnings", config.offlineEarnings, warnings);
    return config;
}
