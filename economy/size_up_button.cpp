// SizeUpButton: its label is drawn with the panel.
#include "economy/size_up_button.h"

void SizeUpButton::SetLevelText(int) {}
