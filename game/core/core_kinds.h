#pragma once
// Registers the kinds of the game's core: the game-wide controller, and the stand-ins of the
// level controller and the pause menu that it looks for until the platformer brings the real ones.
#include "engine/core/world.h"

namespace quorvel {

void registerCoreKinds(engine::World& w);

}  // namespace quorvel
