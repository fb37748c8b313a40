// The player's save as a file: the whole store as one versioned document with a checksum, and back. The
// command line and the page's options panel both use it, so a file from one opens in the other.
#pragma once

#include "platform/prefs_document.h"

#include <string>

// The document's text, ready to write; `values` gets how many values it holds.
std::string SaveFileText(const engine::PrefsBackend& store, std::size_t* values = nullptr);

// The entries of a save file, each game key checked against the type the game gives it; throws
// engine::PrefsDocumentError naming what is wrong.
engine::PrefEntries ReadSaveFile(const std::string& text);
