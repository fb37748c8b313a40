// ParticlePooler: ready-made particle effects handed out by tag (filled in with the pools).
#pragma once

#include "core/singleton.h"

namespace Orvix::Utilities {

class ParticlePooler : public Singleton<ParticlePooler> {};

}  // namespace Orvix::Utilities
