// loopline save export FILE / save import FILE: the player's whole save as one file and back.
#pragma once

#include "app/native/cli.h"

int RunSaveCommand(const CommandLine& options);
