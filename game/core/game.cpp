#include "game/core/game.h"

#include "game/core/demo_kinds.h"

namespace quorvel {

void registerGame(engine::World& world) { registerDemoKinds(world); }

}  // namespace quorvel
