/*
 * Registers the generator and the ghost by name, with no deadly contact.
 */
#include "game/hazards/ghost.h"


namespace quorvel {

void registerEchoGhost(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Enemy7_Generator>("Obj_Enemy7_Generator");
  k.add<Obj_Enemy7>("Obj_Enemy7");
}

}  // namespace quorvel
