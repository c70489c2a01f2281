#pragma once
// The crusher, the aiming turret's bullet and the sniper eye.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_Enemy8 : public engine::Instance {};
class Obj_Enemy9_Bullet : public engine::Instance {};
class Obj_Enemy10 : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerCrusherAndSniper(engine::World& world);

}  // namespace quorvel
