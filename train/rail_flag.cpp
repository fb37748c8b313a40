// RailFlag: the door animation comes with the gates; the calls are counted meanwhile.
#include "train/rail_flag.h"

namespace Orvix {

void RailFlag::DoorAnimStart() {
    ++doorOpenCount;
}
void RailFlag::DoorAnimStop() {
    ++doorCloseCount;
}

}  // namespace Orvix
