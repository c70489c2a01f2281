/*
 * Registers four kinds and makes the flame alone a deadly contact, one that kills by burning; the
 * other three get only their names.
 */
#include "game/hazards/flames.h"

#include "game/platformer/deadly_kinds.h"

namespace quorvel {

void registerShockWavesFlamesAndAcid(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_OndaExplosiva>("Obj_OndaExplosiva");
  k.add<Obj_Flame>("Obj_Flame");
  k.add<Obj_AcidGun_Bullet>("Obj_AcidGun_Bullet");
  k.add<Obj_AcidGun_Residuo>("Obj_AcidGun_Residuo");

  addDeadlyKind<Obj_Flame>(world, {.death = DeathKind::Burn, .rank = ContactRank::Flame});
}

}  // namespace quorvel
