// FileAnalytics: JSON lines, appended.
#include "platform/native/analytics_file.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>

namespace engine {
namespace {

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // gmtime_r fills a caller-owned struct, so threads that log at the same time do not share the
    // static buffer gmtime would use.
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[40];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // strftime has no field for milliseconds, so they go in at offset n, padded to three digits:
    // 45 ms becomes ".045Z".
    std::snprintf(text + n, sizeof text - n, ".%03dZ", static_cast<int>(ms));
    return text;
}

}  // namespace

FileAnalytics::FileAnalytics(const std::filesystem::path& file)
    : _out(file, std::ios::binary | std::ios::app) {}

void FileAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    // The ordered object keeps insertion order; a repeated parameter name overwrites the earlier
    // value in its place.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
    // Indent -1 keeps the event on one line, with line breaks inside strings escaped. The replace
    // handler substitutes invalid UTF-8, where the default one would throw.
    const std::string line =
        nlohmann::ordered_json{{"event", name}, {"time", UtcNow()}, {"params", params}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The text is built before locking, so only the write and flush are serialised.
    std::lock_guard lock(_lock);
    _out << line << '\n';
    _out.flush();
}

}  // namespace engine
