#pragma once
// Where the robot comes back, and the checkpoints that move that point forward.
//
// Rules:
// - A checkpoint not yet reached is passed by a living robot at or to the right of its x whose
//   y is at most 32 px below the checkpoint's y; it is passed at most once (it removes itself).
// - Passing one replaces every respawn point by one at the checkpoint's cell centre and moves
//   the one reached flag there, so the last checkpoint passed decides where the robot returns.
#include "engine/core/world.h"

namespace quorvel {

// The respawn point: placed once per level room, or made by a checkpoint. Only its position
// matters; made while no robot lives (the level's start) it makes the robot there.
class Obj_Respawn : public engine::Instance {
 public:
  void onCreate() override;
};

// Makes the robot at (x, y), at its depth.
engine::Instance* Scr_SpawnPlayer(engine::World& w, double x, double y);

// A checkpoint not yet reached.
class Obj_CheckPointOff : public engine::Instance {
 public:
  static constexpr double kReachBelow = 32;   // px below its y that still passes it
  static constexpr double kCellCentre = 16;   // px from its corner to the new respawn point
  static constexpr double kFlagDepth = -82;
  static constexpr double kStarsDepth = -10;
  static constexpr double kStarsRise = 10;    // px above its y where the stars start

  void onCreate() override;
  void onStep() override;
  // Whether a robot at (px, py) passes this checkpoint.
  bool passedBy(double px, double py) const { return px >= x && py <= y + kReachBelow; }
};

// The reached checkpoint (at most one): its flag, and the CHECKPOINT text that rises and fades.
class Obj_CheckPointOn : public engine::Instance {
 public:
  static constexpr double kFadeDelay = 20;   // frames before the text starts fading
  static constexpr double kFadeStep = 0.035; // alpha lost per frame once fading
  static constexpr double kRise = 0.5;       // px the text rises per frame
  static constexpr double kTextLift = 5;     // px above the flag's y where the text starts

  enum Timer { kFadeTimer = 0 };  // the fade may start

  void onCreate() override;
  void onBeginStep() override;
  void onTimer(int n) override;
  void onDraw() override;

  bool DrawText = true;   // the text shows
  bool CanFade = false;   // the text fades (after kFadeDelay frames)
  double yPos = 0;        // the text's centre line, px (y - 5 at creation)
  double CurAlpha = 1;    // the text's opacity
};

// The content check of a room that places its robot: a respawn point made before the robot finds
// none and makes one, and then the room's robot comes too, two robots, one hidden under the other,
// that can die apart. Answers the problems found (0 or 1) and names them in the log.
int checkRobotBeforeRespawn(engine::World& world, const engine::RoomDef& room);

// Registers the respawn point and the checkpoint kinds (and the check above, and the checks of
// where a robot is made and of what a level room holds).
void registerCheckpointKinds(engine::World& w);

}  // namespace quorvel
