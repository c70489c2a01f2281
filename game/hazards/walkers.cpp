#include "game/hazards/walkers.h"


namespace quorvel {

void registerWalkersAndShooters(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_EnemyParent>("Obj_EnemyParent");
  k.add<Obj_Enemy0, Obj_EnemyParent>("Obj_Enemy0");
  k.add<Obj_Enemy3, Obj_EnemyParent>("Obj_Enemy3");
  k.add<Obj_Enemy1>("Obj_Enemy1");
  k.add<Obj_Enemy2>("Obj_Enemy2");
  k.add<Obj_Enemy2_Bullet>("Obj_Enemy2_Bullet");
  k.add<Obj_Enemy4_Bullet>("Obj_Enemy4_Bullet");
}

}  // namespace quorvel
