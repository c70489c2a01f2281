#pragma once
// The composition root: sets a world up as Quorvel. It is the one place that sees every layer of
// the game (core, ui, platformer, hazards), registers their kinds in order and connects the
// hooks through which the core asks the layers above it.
#include <string>

#include "engine/core/world.h"

namespace quorvel {

// Registers every kind of the game with the world and connects the core's hooks. Safe to call
// once per world.
void registerGame(engine::World& world);

// Loads what the build supplies from contentDir into a registered world: the sprite and sound
// manifests, and the rooms from their map files in the room order (the first is Room_LangPick).
void loadGameContent(engine::World& world, const std::string& contentDir);

}  // namespace quorvel
