// The report's section list.
#include "app/automation/report.h"

#include <vector>

namespace {

std::vector<ReportSection>& Sections() {
    static std::vector<ReportSection> sections;
    return sections;
}

}  // namespace

void AddReportSection(ReportSection section) {
    if (section) Sections().push_back(std::move(section));
}

nlohmann::json BuildReport(nlohmann::json base, engine::World& world) {
    for (const ReportSection& section : Sections()) section(base, world);
    return base;
}
