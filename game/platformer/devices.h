#pragma once
// Level devices that the robot tests for by kind: the slow, boost and oil zones, the jump
// booster, the teleporters, the reality spikes, the push block and the breakable block.
//
// These are stand-ins with their real names, parents and the fields the robot reads or writes;
// their own behaviour is built with the devices, the reality change and the push blocks, which
// replace these classes.
#include "engine/core/world.h"
#include "game/platformer/movement.h"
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

// A solid that the robot pushes by giving it its own horizontal speed.
class oPushBlock : public oParSolid {
 public:
  double h = 0, v = 0;
  GravitySide Gravedad = GravitySide::Down;  // push blocks always fall down
  engine::InstanceId platformTarget = engine::kNoone;
  double Type = 0;
};

// The breakable block: a solid that the robot's bullets and beam destroy for good. It shows one
// frame of its sprite, picked at random when it is made.
class Obj_BlockDestruible : public oParSolid {
 public:
  void onCreate() override;
};

// Registers the device kinds above (after the terrain).
void registerDeviceKinds(engine::World& w);

}  // namespace quorvel
