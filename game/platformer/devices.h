#pragma once
// Level devices that the robot tests for by kind: the slow, boost and oil zones, the jump
// booster, the teleporters and the reality spikes. The push block is in push_block.h.
//
// These are stand-ins with their real names, parents and the fields the robot reads or writes;
// their own behaviour is built with the devices and the reality change, which replace these
// classes.
#include "engine/core/world.h"
#include "game/platformer/movement.h"
#include "game/platformer/push_block.h"
#include "game/platformer/terrain.h"

namespace quorvel {

// Zones: only their shapes matter to the robot.
class Obj_Ralentizador : public engine::Instance {};  // movement x 0.5
class Obj_Potenciador : public engine::Instance {};   // movement x 1.6
class Obj_Oil : public engine::Instance {};           // ground friction 0.05

// The jump booster: while the robot overlaps one its guns do not fire.
class Obj_Jumper : public engine::Instance {};

// The two teleporter kinds: while the robot overlaps one a gap enters its scarf.
class Obj_TeleporterW0 : public engine::Instance {};
class Obj_TeleporterW1 : public engine::Instance {};

// Spikes that exist only in the alternate reality.
class Obj_Spike_RealityChange : public engine::Instance {};

// Registers the device kinds above, and the movers and the breakable, fade and push blocks
// (after the terrain, the particles and the hazards).
void registerDeviceKinds(engine::World& w);

}  // namespace quorvel
