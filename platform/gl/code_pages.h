// Dropping the code pages that start-up touched once. Opening a software GL driver runs the static
// initialisers spread all through its compiler library, which maps in ~50 MB of its code; little of it
// runs again. Dropped pages stay in the system's file cache and come back, one fault each, when run.
#pragma once

#include <cstddef>

namespace engine::gl {

// Unmaps the resident pages of every shared-library code mapping that nothing wrote to; returns the bytes
// they held (0 where the system has no such call, or with LOOPLINE_KEEP_CODE_PAGES=1 set to compare).
std::size_t ReleaseCodePages();

}  // namespace engine::gl
