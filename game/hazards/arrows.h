#pragma once
// Arrow shooters and their arrows, the missile launchers and their missiles.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_ArrowShooter : public engine::Instance {};
class Obj_Arrow : public engine::Instance {
 public:
  double CanDmg = 1;  // 1 while flying; 0 once stuck in a plain block
};
class Obj_Misil : public engine::Instance {};
class Obj_MisilAlpha : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerArrowsAndMissiles(engine::World& world);

}  // namespace quorvel
