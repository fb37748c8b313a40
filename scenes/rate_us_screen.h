// The rate-us card: a template the rate-us manager instantiates on top of everything.
#pragma once

#include "platform/scene.h"

engine::Template RateUsViewTemplate();
