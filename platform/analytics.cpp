// The analytics facade and its discarding default sink.
#include "platform/analytics.h"

namespace engine {
namespace {
// Hands logged events to one installed sink, or to one that drops them: Sink() fills an empty slot
// on demand, so SetSink(nullptr) brings the discarding sink back at the next call.
class DiscardAnalytics : public AnalyticsSink {
public:
    void LogEvent(const std::string&, const std::vector<AnalyticsParameter>&) override {}
};
std::unique_ptr<AnalyticsSink>& Slot() {
    static std::unique_ptr<AnalyticsSink> sink;
    return sink;
}
}  // namespace

AnalyticsSink& Analytics::Sink() {
    if (!Slot()) Slot() = std::make_unique<DiscardAnalytics>();
    return *Slot();
}

void Analytics::SetSink(std::unique_ptr<AnalyticsSink> sink) {
    Slot() = std::move(sink);
}

}  // namespace engine
