// Rocket: the boost itself comes later; the train already calls in here.
#include "train/rocket.h"

void Rocket::SetDistanceTravelled() {}
void Rocket::SlideAfterNewCar() {}
void Rocket::UpdatePath() {}
