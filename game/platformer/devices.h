#pragma once
// Level devices that act on the robot's motion: the spring, the jump booster, the gravity
// switch, the slow, boost and oil zones and the two teleporter kinds. The reality kinds and the
// coloured platforms are in reality.h, the push block in push_block.h.
//
// Rules:
// - The spring throws toward its face (rotation 0 up, 180 down, 90 left, -90 right) whatever the
//   robot's gravity: 2 x jumpHeight up or down, 2.4 x jumpHeight sideways; a throw of the robot
//   shakes the camera and plays the spring sound unless it still plays. A push block is thrown
//   at 14 px per frame and the robot riding or touching that side of it moves 14 px at once; a
//   block's throw makes no shake and no sound. Every throw makes dust. The eight tests repeat in
//   every end step while the touch lasts.
// - The jump booster gives v = -(jumpHeight + 2) in every frame the jump key is pressed, held or
//   released inside it; it counts one jump in the statistics per entry, however long the key is
//   held through it.
// - The gravity switch is inert for its first 2 frames (the level's Type arrives after creation);
//   then it gives its side to a robot with another side and stops his vertical speed. Only Up and
//   Down are sides the robot moves by: a switch of another or no Type shows and does nothing.
// - The zones are shapes only: the robot tests them in its begin step.
// - A teleporter sends the robot to the teleporter of its own kind furthest from it (the first
//   placed of equally far ones; itself when alone) and disarms the whole kind for 17 frames; the
//   first timer of the kind to run out re-arms them all.
#include <string>

#include "engine/core/world.h"
#include "game/platformer/movement.h"
#include "game/platformer/push_block.h"
#include "game/platformer/reality.h"
#include "game/platformer/terrain.h"

namespace quorvel {

// Zones: only their shapes matter to the robot.
class Obj_Ralentizador : public engine::Instance {  // movement x 0.5
 public:
  static constexpr double kImageSpeed = 0.05;
  void onCreate() override;
};
class Obj_Potenciador : public engine::Instance {  // movement x 1.6
 public:
  void onCreate() override;
};
class Obj_Oil : public engine::Instance {  // ground friction 0.05
 public:
  void onCreate() override;
};

class oSpring : public engine::Instance {
 public:
  static constexpr double kVerticalThrow = 2;    // x jumpHeight
  static constexpr double kSidewaysThrow = 2.4;  // x jumpHeight
  static constexpr double kBlockThrow = 14;      // px per frame, and the robot's shift in px
  static constexpr double kDustOffset = 8;       // px right of the spring's position
  static constexpr double kDustSpread = 8;       // px either side
  static constexpr double kDustLow = 45, kDustHigh = 135;  // degrees

  // Which way the face looks, from the placed rotation.
  enum class Face { Up, Down, Left, Right, None };
  static Face faceOf(double angle);

  void onCreate() override;
  void onEndStep() override;

 private:
  void throwRobot(Face face);
  void throwBlock(Face face);
  void dust();
};

// The jump booster: while the robot overlaps one its guns do not fire.
class Obj_Jumper : public engine::Instance {
 public:
  static constexpr double kImageSpeed = 0.5;
  static constexpr double kExtraRise = 2;  // px per frame above jumpHeight

  void onCreate() override;
  void onStep() override;

 private:
  bool counted_ = false;  // a jump of this stay inside has been counted
};

class Obj_GravityChange : public engine::Instance {
 public:
  static constexpr double kArmFrames = 2;
  enum Timer { kArmTimer = 0 };  // the level's Type is in place: arm and show it

  std::string Type;         // "Up" or "Down" (the kind also shows "Right" and "Left"), from the level
  bool CanChange = false;   // armed

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;

 private:
  std::optional<GravitySide> side_;  // the side it gives once armed; none for a side the robot lacks
};

// The two teleporter kinds: each sends only to its own kind. While the robot overlaps one a gap
// enters its scarf.
class TeleporterBase : public engine::Instance {
 public:
  static constexpr double kImageSpeed = 0.2;
  static constexpr double kRearmFrames = 17;
  enum Timer { kRearmTimer = 0 };  // the kind may send again

  bool canTP = true;

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;

 protected:
  virtual engine::KindId ownKind() const = 0;
  virtual const char* spriteName() const = 0;
};
class Obj_TeleporterW0 : public TeleporterBase {
 protected:
  engine::KindId ownKind() const override;
  const char* spriteName() const override { return "Spr_TeleporterW0"; }
};
class Obj_TeleporterW1 : public TeleporterBase {
 protected:
  engine::KindId ownKind() const override;
  const char* spriteName() const override { return "Spr_TeleporterW1"; }
};

// Registers the device kinds above, the reality kinds, the movers and the breakable, fade and
// push blocks (after the terrain, the particles and the hazards).
void registerDeviceKinds(engine::World& w);

}  // namespace quorvel
