// Printing a command's result on standard output, where a failed write is an error too.
#pragma once

#include <string>

// Writes and flushes `text`; returns 0, or 1 with an error line naming `what` when the write failed
// (a closed pipe, a full disk behind a redirect).
int WriteToStdout(const std::string& text, const std::string& what);
