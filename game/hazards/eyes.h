#pragma once
// The eye turrets and their bullets.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_OjoVerde : public engine::Instance {};
class Obj_BulletTurret : public engine::Instance {};
class Obj_BulletDivisionBlue : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerEyes(engine::World& world);

}  // namespace quorvel
