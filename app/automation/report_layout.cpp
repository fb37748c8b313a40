// The layout's section of the headless report: where the controls and the track are on screen.
#include "app/automation/layout_probe.h"
#include "app/automation/report.h"

namespace {

void LayoutSection(nlohmann::json& report, engine::World& world) {
    report["layout"] = ProbeLayout(world);
}

const bool registered = (AddReportSection(LayoutSection), true);

}  // namespace
