// The framework core: singletons, persisted keys, logging and helpers.
#include "core/singleton.h"
