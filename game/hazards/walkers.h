#pragma once
// The walker, the patroller, the mortar, the crawler and the star turret, with their bullets.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_EnemyParent : public engine::Instance {};
class Obj_Enemy0 : public Obj_EnemyParent {};
class Obj_Enemy3 : public Obj_EnemyParent {};
class Obj_Enemy1 : public engine::Instance {};
class Obj_Enemy2 : public engine::Instance {};
class Obj_Enemy2_Bullet : public engine::Instance {};
class Obj_Enemy4_Bullet : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerWalkersAndShooters(engine::World& world);

}  // namespace quorvel
