// An analytics sink that appends each event to a file as one JSON line.
#pragma once

#include "platform/analytics.h"

#include <filesystem>
#include <fstream>
#include <mutex>

namespace engine {

// Lines look like {"event":"attribution_connect","time":"2026-01-02T03:04:05.678Z","params":{"store":
// "GooglePlay"}}: the UTC time of the event, and the parameters in the order they were logged, strings as
// strings and numbers as numbers. Each line is flushed as it is written, so a killed run keeps every event
// before it.
class FileAnalytics : public AnalyticsSink {
public:
    explicit FileAnalytics(const std::filesystem::path& file);
    bool ok() const { return static_cast<bool>(_out); }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

private:
    std::mutex _lock;
    std::ofstream _out;
};

}  // namespace engine
