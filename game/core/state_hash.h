#pragma once
// The digest of a running game between frames: the engine's (room, instances, both generators,
// globals) with the save map and the game's own globals added. Two runs fed the same input hash
// alike frame after frame.
#include <cstdint>

#include "engine/core/world.h"

namespace quorvel {

std::uint64_t gameStateHash(engine::World& w);

}  // namespace quorvel
