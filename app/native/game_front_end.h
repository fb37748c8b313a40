// The game in a window or in one offscreen frame: data, store, scenes and sound set up as the headless run
// does.
#pragma once

#include "app/native/cli.h"

// Plays in a desktop window with sound and the mouse as the finger. Without a display it says so in one
// line and runs the headless game instead.
int RunDesktopGame(const CommandLine& options);

// Plays `options.seconds` of game time offscreen (with the input script, if any) and writes the last
// frame to `options.screenshot` as PNG. 3 when there is no display.
int RunGameScreenshot(const CommandLine& options);
