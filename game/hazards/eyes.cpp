#include "game/hazards/eyes.h"

#include "game/platformer/deadly_kinds.h"

namespace quorvel {

void registerEyes(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_OjoVerde>("Obj_OjoVerde");
  k.add<Obj_BulletTurret>("Obj_BulletTurret");
  k.add<Obj_BulletDivisionBlue>("Obj_BulletDivisionBlue");

  addDeadlyKind<Obj_BulletTurret>(world, {.death = DeathKind::Crush, .rank = ContactRank::TurretBullet});
}

}  // namespace quorvel
