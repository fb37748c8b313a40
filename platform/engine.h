// The engine layer in one include: objects, scenes, time, routines, tweens, physics, paths, prefs, log.
#pragma once

#include "platform/color.h"
#include "platform/debug_log.h"
#include "platform/dispatcher.h"
#include "platform/event.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/world.h"
