#pragma once
// The drone terminal and the guided drone it launches: a flyer that makes attack runs at the
// robot, fires a fan of five bullets from 200 px away, circles it, and runs in again. "The robot"
// below is the living avatar nearest the terminal or the drone.
//
// Rules:
// - A terminal launches a drone 20 px above itself while the robot lives within a box gap of
//   250 px and no drone exists anywhere in the room: one drone a room, whichever terminal.
// - A drone is refused at creation while no robot exists, and ends at its first step without
//   one; it also ends when the robot stands within 60 px of the checkpoint (not reached, or
//   reached) nearest the robot, and, when drawn, beyond a box gap of 1800 px of the terminal
//   nearest it (or with no terminal at all).
// - Its bearing `Ang` (seen from the robot) is drawn on the drone's side of the robot: 0..60 or
//   300..360 when the robot is to its right, 120..240 when to its left. At creation a robot
//   straight above or below counts as to its right, so the first run always has a bearing; at
//   the end of a circling the bearing then stays.
// - Attack run: toward the robot's position plus 200 px along `Ang`, at 4.6 + d / 30 px per
//   frame (d the box-to-point distance to that goal); under 25 px it stops, fires five aiming
//   turret bullets (speed 6) at the robot and 30 and 60 degrees to either side, and circles for
//   200..280 frames: `Ang` turns by `AngSpeed`, the radius `Dis` grows from 200 by `DistGrowth`
//   up to 230, at 1 + d / 25 px per frame.
// - Both kinds stay awake wherever they are; the drone's bullets are the aiming turret's kind.
// - Play-changing draws (bearings, turning rates, circling times) come from the play stream.
#include "engine/core/world.h"

namespace quorvel {

// The terminal: harmless, shows its first frame, launches the room's drone.
class Obj_GuidedTurret_Terminal : public engine::Instance {
 public:
  static constexpr double kLaunchGap = 250;   // px of box gap to the robot below which it launches
  static constexpr double kLaunchAbove = 20;  // px above the terminal the drone starts
  static constexpr double kDroneDepth = -2000;

  void onCreate() override;
  void onStep() override;
};

class Obj_GuidedTurret : public engine::Instance {
 public:
  static constexpr double kRunRadius = 200;      // px from the robot of the attack point
  static constexpr double kRunSpeed = 4.6;       // px per frame, plus d / kRunSpeedFall
  static constexpr double kRunSpeedFall = 30;
  static constexpr double kArrive = 25;          // px from the goal at which the run ends
  static constexpr double kCircleSpeed = 1;      // px per frame, plus d / kCircleSpeedFall
  static constexpr double kCircleSpeedFall = 25;
  static constexpr double kMaxDis = 230;         // px: the circling's widest radius
  static constexpr int kCircleMin = 200, kCircleMax = 280;  // frames of circling
  static constexpr double kVolleySpread = 30;    // degrees between the volley's bullets
  static constexpr double kBulletSpeed = 6;      // px per frame
  static constexpr double kBulletDepth = -2001;
  static constexpr double kCheckpointNear = 60;  // px from the robot to a checkpoint that ends it
  static constexpr double kLeash = 1800;         // px of box gap to the nearest terminal
  static constexpr double kSignalAbove = 36;     // px above the drone the signal is drawn
  static constexpr double kSignalFrames = 5;     // the weakest signal's frame
  static constexpr double kSlowFlight = 1.5;     // px per frame at or below which it shows frame 1

  // The frames of its sprite.
  enum Frame { kFrameRight = 0, kFrameLevel = 1, kFrameLeft = 2 };
  enum Timer { kCircleTimer = 0 };  // the circling ends: a new attack run

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
  void onDraw() override;

  // The frame its present flight shows: slow or mostly vertical 1, left 2, right 0.
  static double flightFrame(double speed, double direction);

  bool Goal = true;       // true during an attack run, false while circling
  double Ang = 0;         // degrees: the goal's bearing as seen from the robot
  double xGoal = 0, yGoal = 0;  // px: the present goal point
  double Dis = kRunRadius;      // px: radius of the circling
  double AngSpeed = 0;    // whole degrees per frame: -4..-2 or 2..4
  double DistGrowth = 0;  // whole px per frame: 0..2

 private:
  // A new bearing on the drone's side of the robot at (rx, ry). `level` says what a robot
  // straight above or below gives: a bearing as for one to the right, or the bearing kept.
  enum class Level { AsRight, Keep };
  void chooseBearing(double rx, Level level);
  void attackRun(engine::Instance& robot);
  void circle(engine::Instance& robot);
  void fireVolley(engine::Instance& robot);
  bool nearCheckpoint(engine::Instance& robot);
  // Sets its motion toward (gx, gy) at base + d / fall, d the box-to-point distance; answers d.
  double headFor(double gx, double gy, double base, double fall);
};

// Registers the terminal and the drone.
void registerDrone(engine::World& world);

}  // namespace quorvel
