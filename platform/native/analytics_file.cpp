// FileAnalytics: JSON lines, appended.
#include "platform/native/analytics_file.h"

#include <nlohmann/json.hpp>

namespace engine {

FileAnalytics::FileAnalytics(const std::filesystem::path& file)
    : _out(file, std::ios::binary | std::ios::app) {}

void FileAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::json params = nlohmann::json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& value) { params[p.name] = value; }, p.value);
    const std::string line = nlohmann::json{{"event", name}, {"params", params}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(_lock);
    _out << line << '\n';
    _out.flush();
}

}  // namespace engine
