#pragma once
// Placeholder kinds for the traps, turrets, projectiles and enemies that the platformer names
// before the real ones exist: each has its real name and parent, so culling lists, contact
// handlers and beam lists can name it. A hazard built for real replaces its line here.
#include "engine/core/world.h"

namespace quorvel {

// Spikes, saws and lava. The static spikes take their sprite so that rooms can place them.
class Obj_Pinchos : public engine::Instance {
 public:
  void onCreate() override { sprite_index = world().assets().sprite("Spr_Pinchos"); }
};
class Obj_PinchosSalir : public engine::Instance {};
class Obj_Sierra : public engine::Instance {};
class Obj_SierraCollider : public engine::Instance {};
class Obj_LavaUP : public engine::Instance {};

// Arrows and missiles.
class Obj_ArrowShooter : public engine::Instance {};
class Obj_Arrow : public engine::Instance {
 public:
  double CanDmg = 1;  // 1 while flying; 0 once stuck in a plain block
};
class Obj_Misil : public engine::Instance {};
class Obj_MisilAlpha : public engine::Instance {};

// Energy weapons, shock waves, flames and acid.
class Obj_Laser : public engine::Instance {};
class Obj_ThunderPort : public engine::Instance {};
class Obj_HyperLaser : public engine::Instance {};
class Obj_OndaExplosiva : public engine::Instance {};
class Obj_Flame : public engine::Instance {};
class Obj_AcidGun_Bullet : public engine::Instance {};
class Obj_AcidGun_Residuo : public engine::Instance {};

// Eye turrets and their bullets, the guided drone.
class Obj_OjoVerde : public engine::Instance {};
class Obj_BulletTurret : public engine::Instance {};
class Obj_BulletDivisionBlue : public engine::Instance {};
class Obj_GuidedTurret_Terminal : public engine::Instance {};
class Obj_GuidedTurret : public engine::Instance {};

// Enemies. The walker and the crawler are created through their parent kind.
class Obj_EnemyParent : public engine::Instance {};
class Obj_Enemy0 : public Obj_EnemyParent {};
class Obj_Enemy3 : public Obj_EnemyParent {};
class Obj_Enemy1 : public engine::Instance {};
class Obj_Enemy2 : public engine::Instance {};
class Obj_Enemy2_Bullet : public engine::Instance {};
class Obj_Enemy4_Bullet : public engine::Instance {};
class Obj_Enemy5 : public engine::Instance {};
class Obj_Enemy6 : public engine::Instance {};
class Obj_Enemy6_Orb : public engine::Instance {};
class Obj_Enemy7_Generator : public engine::Instance {};
class Obj_Enemy7 : public engine::Instance {};
class Obj_Enemy8 : public engine::Instance {};
class Obj_Enemy9_Bullet : public engine::Instance {};
class Obj_Enemy10 : public engine::Instance {};

// Registers every placeholder kind (parents before children), and the deadly ones in the robot's
// table of deadly kinds.
void registerHazardStandins(engine::World& world);

}  // namespace quorvel
