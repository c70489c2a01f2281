#pragma once
// Registers the kinds of the game's core: the game-wide controller. (The level controller and the
// pause menu it asks about through its hooks belong to the platformer; the composition root
// registers them.)
#include "engine/core/world.h"

namespace quorvel {

void registerCoreKinds(engine::World& w);

}  // namespace quorvel
