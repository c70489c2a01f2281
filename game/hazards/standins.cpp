/*
 * Fills a world's kind table with the placeholder hazards and enemies, then lists seven of those
 * kinds as deadly to the robot. Each class is registered under a string equal to its own name, and
 * the deadly entries refer to the same classes by type. Five of the seven crush and two burn; only
 * the arrow's entry carries a condition, which looks at the instance itself.
 */
#include "game/hazards/standins.h"

#include "engine/base/mathutil.h"
#include "game/platformer/deadly_kinds.h"

namespace quorvel {

namespace {
// A flying arrow kills; one stuck in a wall does not.
bool arrowFlying(const engine::Instance& i) {
  const auto* arrow = dynamic_cast<const Obj_Arrow*>(&i);
  // The cast gives null for an instance that is not an Obj_Arrow, and the answer is then false.
  // With CanDmg at its initial 1 the answer is true; at 0 it is false.
  return arrow && engine::realEq(arrow->CanDmg, 1);
}
}  // namespace

void registerHazardStandins(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Pinchos>("Obj_Pinchos");
  k.add<Obj_PinchosSalir>("Obj_PinchosSalir");
  k.add<Obj_Sierra>("Obj_Sierra");
  k.add<Obj_SierraCollider>("Obj_SierraCollider");
  k.add<Obj_LavaUP>("Obj_LavaUP");

  k.add<Obj_ArrowShooter>("Obj_ArrowShooter");
  k.add<Obj_Arrow>("Obj_Arrow");
  k.field("CanDmg", &Obj_Arrow::CanDmg);
  k.add<Obj_Misil>("Obj_Misil");
  k.add<Obj_MisilAlpha>("Obj_MisilAlpha");

  k.add<Obj_Laser>("Obj_Laser");
  k.add<Obj_ThunderPort>("Obj_ThunderPort");
  k.add<Obj_HyperLaser>("Obj_HyperLaser");
  k.add<Obj_OndaExplosiva>("Obj_OndaExplosiva");
  k.add<Obj_Flame>("Obj_Flame");
  k.add<Obj_AcidGun_Bullet>("Obj_AcidGun_Bullet");
  k.add<Obj_AcidGun_Residuo>("Obj_AcidGun_Residuo");

  k.add<Obj_OjoVerde>("Obj_OjoVerde");
  k.add<Obj_BulletTurret>("Obj_BulletTurret");
  k.add<Obj_BulletDivisionBlue>("Obj_BulletDivisionBlue");
  k.add<Obj_GuidedTurret_Terminal>("Obj_GuidedTurret_Terminal");
  k.add<Obj_GuidedTurret>("Obj_GuidedTurret");

  // The parent goes in before the two kinds that name it as their second template argument.
  k.add<Obj_EnemyParent>("Obj_EnemyParent");
  k.add<Obj_Enemy0, Obj_EnemyParent>("Obj_Enemy0");
  k.add<Obj_Enemy3, Obj_EnemyParent>("Obj_Enemy3");
  // From here on no parent is named, matching classes that derive straight from engine::Instance.
  k.add<Obj_Enemy1>("Obj_Enemy1");
  k.add<Obj_Enemy2>("Obj_Enemy2");
  k.add<Obj_Enemy2_Bullet>("Obj_Enemy2_Bullet");
  k.add<Obj_Enemy4_Bullet>("Obj_Enemy4_Bullet");
  k.add<Obj_Enemy5>("Obj_Enemy5");
  k.add<Obj_Enemy6>("Obj_Enemy6");
  k.add<Obj_Enemy6_Orb>("Obj_Enemy6_Orb");
  k.add<Obj_Enemy7_Generator>("Obj_Enemy7_Generator");
  k.add<Obj_Enemy7>("Obj_Enemy7");
  k.add<Obj_Enemy8>("Obj_Enemy8");
  k.add<Obj_Enemy9_Bullet>("Obj_Enemy9_Bullet");
  k.add<Obj_Enemy10>("Obj_Enemy10");

  // What kills the robot on touch.
  addDeadlyKind<Obj_BulletTurret>(world, {.death = DeathKind::Crush, .rank = ContactRank::TurretBullet});
  addDeadlyKind<Obj_Pinchos>(world, {.death = DeathKind::Crush, .rank = ContactRank::Spikes});
  addDeadlyKind<Obj_PinchosSalir>(world, {.death = DeathKind::Crush, .rank = ContactRank::AnimatedSpikes});
  addDeadlyKind<Obj_Sierra>(world, {.death = DeathKind::Crush, .rank = ContactRank::Saw});
  // The kind stays listed for good; arrowFlying decides by the state of the single arrow, so one
  // flying arrow can kill while a stuck one does not.
  addDeadlyKind<Obj_Arrow>(world, {.death = DeathKind::Crush, .rank = ContactRank::Arrow}, arrowFlying);
  addDeadlyKind<Obj_LavaUP>(world, {.death = DeathKind::Burn, .rank = ContactRank::Lava});
  addDeadlyKind<Obj_Flame>(world, {.death = DeathKind::Burn, .rank = ContactRank::Flame});
}

}  // namespace quorvel
