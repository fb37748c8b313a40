// The outside services of a native run: the analytics log file and the desktop backends that write to it.
#pragma once

#include "app/core/front_end_loop.h"
#include "app/native/cli.h"

#include <filesystem>

// The analytics log of a run: --analytics, else loopline-analytics.jsonl beside the store file.
std::filesystem::path AnalyticsFile(const CommandLine& options, const std::filesystem::path& storeFile);

// Attribution and social SDK calls go to the analytics log; the review service is unavailable. Only a run
// in a window opens addresses (through xdg-open): the others log the address instead of starting a browser.
void AddNativeServices(Backends& backends, const CommandLine& options, const std::filesystem::path& storeFile,
                       bool inWindow);
