// Tutorial: the scripted first steps; its screens come with the onboarding.
#pragma once

#include "core/singleton.h"

class Tutorial : public Orvix::Utilities::Singleton<Tutorial> {
public:
    void SetTutorial() {}
    void StartMergeTutorial() {}
};
