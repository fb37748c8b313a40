// `loopline serve`: the local static server for trying the remote configuration and the house ads.
#pragma once

#include "app/native/cli.h"

// Serves until SIGINT or SIGTERM. 2 when the folder or port cannot be used.
int RunServe(const CommandLine& options);
