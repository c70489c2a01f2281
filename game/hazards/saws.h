#pragma once
// Saws, spikes and lava: the kinds that cut, impale and burn on touch.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_Pinchos : public engine::Instance {
 public:
  void onCreate() override { sprite_index = world().assets().sprite("Spr_Pinchos"); }
};
class Obj_PinchosSalir : public engine::Instance {};
class Obj_Sierra : public engine::Instance {};
class Obj_SierraCollider : public engine::Instance {};
class Obj_LavaUP : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerSawsSpikesAndLava(engine::World& world);

}  // namespace quorvel
