#pragma once
// The ghost generator and the echo ghost.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_Enemy7_Generator : public engine::Instance {};
class Obj_Enemy7 : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerEchoGhost(engine::World& world);

}  // namespace quorvel
