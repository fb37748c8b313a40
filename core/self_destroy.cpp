// SelfDestroy: placeholders never survive into play.
#include "core/self_destroy.h"

namespace Orvix::Utilities {

void SelfDestroy::Awake() {
    engine::Destroy(gameObject());
}

}  // namespace Orvix::Utilities
