// TouchControls: the rail and the train already call in here; tapping comes with touch input.
#include "control/touch_controls.h"

void TouchControls::SetSpeedLimits() {}
void TouchControls::SpeedDown() {}
