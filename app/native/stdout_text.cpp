// Standard output with its failures reported.
#include "app/native/stdout_text.h"

#include <cstdio>
#include <iostream>

// Flushes both the stream and the C buffer before judging success, because a buffered write can
// fail only then.
int WriteToStdout(const std::string& text, const std::string& what) {
    std::cout << text << std::flush;
    if (std::cout && std::fflush(stdout) == 0) return 0;
    std::cerr << "loopline: error: " << what << " could not be written to standard output\n";
    return 1;
}
