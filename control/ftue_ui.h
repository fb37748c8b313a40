// FtueUI: the hand guide's screen piece; the UI hub finds it by type. Its behaviour comes with the guide.
#pragma once

#include "platform/object.h"

class FtueUI : public engine::Behaviour {};
