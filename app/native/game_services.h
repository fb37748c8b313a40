// The ad services of a native game run: the remote configuration and ad inventory addresses from the
// command line, the curl network backend and the house ad network.
#pragma once

#include "app/core/front_end_loop.h"
#include "app/native/cli.h"

// --config-url and --ad-inventory-url over the data's settings. Given only a configuration address, the
// inventory is looked for beside it (inventory.json in the same folder), as the local server lays them out.
void ApplyServiceOptions(const CommandLine& options, GameContent& content);

// Network and ad backends for `backends`.
void AddAdServices(Backends& backends, const GameContent& content);
