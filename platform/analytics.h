// The analytics event log: named events with typed parameters, in order, over a swappable sink.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// Keeps every event in memory: what tests install.
class RecordingAnalytics : public AnalyticsSink {
public:
    struct Entry {
        std::string name;
        std::vector<AnalyticsParameter> parameters;
    };
    std::vector<Entry> events;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
};

class Analytics {
public:
    static AnalyticsSink& Sink();  // discards everything until a sink is installed
    static void SetSink(std::unique_ptr<AnalyticsSink> sink);  // nullptr restores the discarding one
    static void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
        Sink().LogEvent(name, parameters);
    }
};

}  // namespace engine
