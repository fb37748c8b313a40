// The headless front end: the game run with a fixed frame time, then a JSON report.
#pragma once

#include "app/cli.h"

int RunHeadless(const CommandLine& options);
