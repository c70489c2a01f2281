/*
 * Hands one world to three registrars in turn, keeping no state of its own.
 */
#include "game/platformer/platformer_base.h"

#include "game/platformer/decorations.h"
#include "game/platformer/particles.h"
#include "game/platformer/terrain.h"

namespace quorvel {

// Must run before registerPlayerKinds, which needs terrain and particles registered.
void registerPlatformerBase(engine::World& world) {
  registerTerrain(world);
  registerParticles(world);
  registerDecorations(world);
}

}  // namespace quorvel
