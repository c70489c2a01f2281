#pragma once
// Shock waves, flame throwers and their flames, the acid gun with its blobs and puddles.
//
// Each kind here still stands in for the real one: its name, its parent and its place among the
// robot's deadly contacts, so rooms, culling lists and contact rules can name it.
#include "engine/core/world.h"

namespace quorvel {

class Obj_OndaExplosiva : public engine::Instance {};
class Obj_Flame : public engine::Instance {};
class Obj_AcidGun_Bullet : public engine::Instance {};
class Obj_AcidGun_Residuo : public engine::Instance {};

// Registers the kinds above (parents first) and the deadly ones among the robot's contacts.
void registerShockWavesFlamesAndAcid(engine::World& world);

}  // namespace quorvel
