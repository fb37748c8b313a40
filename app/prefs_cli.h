// The prefs commands (get, set, dump) and the opening of the store every mode shares.
#pragma once

#include "app/cli.h"

#include <filesystem>

// Installs the SQLite store at --save, else at the user data folder's loopline.db. Throws StorageError.
std::filesystem::path InstallStore(const CommandLine& options);

int RunPrefsCommand(const CommandLine& options);
