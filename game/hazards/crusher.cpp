/*
 * Registers three bare instance kinds, one of which the drone's volley creates as bullets.
 */
#include "game/hazards/crusher.h"


namespace quorvel {

void registerCrusherAndSniper(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Enemy8>("Obj_Enemy8");
  k.add<Obj_Enemy9_Bullet>("Obj_Enemy9_Bullet");
  k.add<Obj_Enemy10>("Obj_Enemy10");
}

}  // namespace quorvel
