#pragma once
// The dasher and the orb spinner with its orbs.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_Enemy5 : public engine::Instance {};
class Obj_Enemy6 : public engine::Instance {};
class Obj_Enemy6_Orb : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerDasherAndOrbSpinner(engine::World& world);

}  // namespace quorvel
