// The headless run's JSON report, built from sections that parts of the game contribute.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>

namespace engine {
class World;
}

using ReportSection = std::function<void(nlohmann::json& report, engine::World& world)>;

// Sections run in the order they were added, after the runner's own figures are in place.
void AddReportSection(ReportSection section);
nlohmann::json BuildReport(nlohmann::json base, engine::World& world);
