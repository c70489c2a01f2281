/*
 * Registers the three laser kinds by name and adds no deadly contact.
 */
#include "game/hazards/lasers.h"


namespace quorvel {

void registerLasers(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Laser>("Obj_Laser");
  k.add<Obj_ThunderPort>("Obj_ThunderPort");
  k.add<Obj_HyperLaser>("Obj_HyperLaser");
}

}  // namespace quorvel
