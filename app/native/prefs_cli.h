// The prefs commands (get, set, dump) and the opening of the store every mode shares.
#pragma once

#include "app/native/cli.h"

#include "platform/prefs.h"

#include <filesystem>
#include <memory>

// The SQLite store at --save, else at the user data folder's loopline.db; its file in `file`. Throws
// StorageError.
std::unique_ptr<engine::PrefsBackend> OpenStore(const CommandLine& options,
                                                std::filesystem::path* file = nullptr);
// Opens the store as OpenStore does and installs it.
std::filesystem::path InstallStore(const CommandLine& options);

int RunPrefsCommand(const CommandLine& options);
