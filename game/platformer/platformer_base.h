#pragma once
// Registers the platformer's base kinds: terrain, particles and decorations.
#include "engine/core/world.h"

namespace quorvel {

void registerPlatformerBase(engine::World& world);

}  // namespace quorvel
