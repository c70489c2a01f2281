#pragma once
// Sets a world up as Quorvel: registers the game's kinds, rooms and content.
#include <string>

#include "engine/core/world.h"

namespace quorvel {

// Registers every kind of the game with the world. Safe to call once per world.
void registerGame(engine::World& world);

// Loads what the build supplies from contentDir into a registered world: the sprite and sound
// manifests, and the rooms from their map files in the room order (the first is Room_LangPick).
void loadGameContent(engine::World& world, const std::string& contentDir);

}  // namespace quorvel
