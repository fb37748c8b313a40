// Text components hold only data read by the renderer; this file keeps their translation unit.
#include "platform/text.h"
