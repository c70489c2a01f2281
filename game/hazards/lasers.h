#pragma once
// The laser turret, the thunder port and the hyper laser.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_Laser : public engine::Instance {};
class Obj_ThunderPort : public engine::Instance {};
class Obj_HyperLaser : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerLasers(engine::World& world);

}  // namespace quorvel
