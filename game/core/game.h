#pragma once
// Sets a world up as Quorvel: registers the game's kinds, rooms and content.
#include "engine/core/world.h"

namespace quorvel {

// Registers every kind of the game with the world. Safe to call once per world.
void registerGame(engine::World& world);

}  // namespace quorvel
