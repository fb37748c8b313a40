// Rocket: the boost itself comes later; the train already calls in here.
#include "train/rocket.h"

void Rocket::SetDistanceTravelled() {}
void Rocket::SlideAfterNewCar() {}
void Rocket::UpdatePath() {}
void Rocket::SlideAfterMerge(Cart&) {}
engine::Routine Rocket::DelayedSlideAfterNewCar() {
    co_return;
}
engine::Routine Rocket::DelayedSlideAfterMerge(engine::Ref<Cart>) {
    co_return;
}
