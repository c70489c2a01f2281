/*
 * Registers three instance kinds that add no fields or behaviour to the engine's base.
 */
#include "game/hazards/dasher.h"


namespace quorvel {

void registerDasherAndOrbSpinner(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Enemy5>("Obj_Enemy5");
  k.add<Obj_Enemy6>("Obj_Enemy6");
  k.add<Obj_Enemy6_Orb>("Obj_Enemy6_Orb");
}

}  // namespace quorvel
