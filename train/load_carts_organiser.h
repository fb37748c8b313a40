// LoadCartsOrganiser: the start-up hook that sets up the train and then the upgrade panel.
#pragma once

#include "platform/object.h"

class LoadCartsOrganiser : public engine::Behaviour {
protected:
    void Start() override;
};
