#pragma once
// The crusher, the aiming turret with its bullet, and the sniper eye: three enemies that watch the
// robot before they strike.
//
// Rules:
// - The crusher (Obj_Enemy8) is a solid block that stands at a right angle; its face is the side
//   its placed rotation points to (0 right, 90 up, 180 left, 270 down). At creation it measures
//   its corridor in 2-px steps along the face up to the first solid, or up to the room's edge when
//   there is none (then it warns: a level's crusher always faces a wall, and the content check
//   refuses a room whose crusher does not). When the robot's box meets the 64-px band in front of
//   it, it charges pixel by pixel at MovSpeed until a solid stops it, pauses 30 frames, backs off
//   at half speed until a solid behind stops it, pauses 30 frames and is ready again. The room's
//   edge stops it as a wall would. Each pixel moves what it carries first: a vertical crusher
//   the robot at its back and the push blocks above and below it; a horizontal one the robot it
//   pushes, the robot riding it (unless a solid blocks that robot) and the push blocks above and
//   below. A push block it carries is no wall to it unless a solid stops that block. It kills
//   only with its face; touching any other side is harmless.
// - MovSpeed comes from the level (no default), read once two frames after creation; for the
//   rotations 90 and 180 it is negated then, so its sign is the sense along the axis. A speed
//   below one whole pixel is refused with a warning and that crusher never moves.
// - With no robot the crusher is back at its placed position at once, idle, its pause cancelled
//   and its charge speed restored.
// - The aiming turret (Obj_Enemy9) turns toward the robot every step and, within 245 px (from its
//   box to the robot's position), fires a bullet at 9 px a frame from 16 px ahead of it, then
//   reloads for 90 frames. Its body is harmless and it keeps its angle while no robot exists.
// - The turret's bullet (Obj_Enemy9_Bullet, also the drone's) brakes by 0.5 a frame to 4.5 px a
//   frame, lives 180 frames fading over its last 45, passes through everything but the robot, and
//   vanishes while no robot exists or when it leaves the room.
// - The sniper eye (Obj_Enemy10) casts a 600-px sight ray at the robot in 2-px steps; solids stop
//   it except where a transparent block covers the point, and spikes stop it. Seen, the eye opens
//   (0.15 frames a frame, held on its last frame) and then charges by 0.9 a step; at 100 it kills
//   with one shot and starts again from 0. Unseen, it closes and its charge drains by 2.2 a step.
//   A robot farther than 600 px (box gap) changes nothing: the charge is held.
// - Every kill is the crush kill with the standard blood.
#include <string>

#include "engine/core/world.h"
#include "game/platformer/terrain.h"

namespace quorvel {

class oPlayer;
class oParAvatar;

// Where a crusher's corridor ends, measured along its face from where a body stands.
struct CorridorEnd {
  double PointX = 0, PointY = 0;  // px, the far end
  bool open = false;              // no solid met: the measure stopped at the room's edge
};
// Measures the corridor of a body with the crusher's shape standing at rotation (0, 90, 180 or
// 270) in a room of roomW x roomH px: the first 2-px offset at which its shape meets a solid, or
// at which its box would leave the room, and the far end 16 px beyond it.
CorridorEnd measureCorridor(engine::World& w, const engine::Instance& body, int rotation, int roomW, int roomH);

class Obj_Enemy8 : public oParSolid {
 public:
  enum Timer { kSetUpTimer = 0, kPauseTimer = 11 };  // speed and sense from the level; the pause after a stop
  static constexpr double kSetUpDelay = 2;     // frames
  static constexpr double kPause = 30;         // frames, after each stop
  static constexpr double kMeasureStep = 2;    // px between corridor samples
  static constexpr double kFaceReach = 16;     // px from its centre to its face
  static constexpr double kBandHalfWidth = 32; // px either side of its axis

  double MovSpeed = 0;      // px per frame, signed along the axis once set up; from the level
  double InitialSpeed = 0;  // px per frame, the charge speed a death restores; set up at 2 frames
  bool CanCrash = false;    // set up and ready to act
  bool Attack = false;      // charging
  bool Crashed = false;     // backing off after a stop
  double PointX = 0, PointY = 0;  // px, the far end of its corridor

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;

  int rotation() const { return rotation_; }

 private:
  // One pixel along the axis (dx, dy), moving what it carries first.
  void stepPixel(int dx, int dy);
  // Whether the pixel (dx, dy) further is barred: a solid there, or the room's edge.
  bool blocked(int dx, int dy);
  // Back at its placed position, idle, as after a death.
  void reset();
  void carryVertical(int dy);
  void carryHorizontal(int dx);
  int rotation_ = 0;         // 0, 90, 180 or 270
  bool setUp_ = false;       // the level's speed has been taken
  bool refused_ = false;     // its speed was unusable: it never moves
  engine::KindId solid_ = engine::kNoKind, player_ = engine::kNoKind, pushBlock_ = engine::kNoKind;
};

class Obj_Enemy9 : public engine::Instance {
 public:
  enum Timer { kReloadTimer = 0 };
  static constexpr double kImageSpeed = 0.35;  // frames per frame
  static constexpr double kRange = 245;        // px, from its box to the robot's position
  static constexpr double kMuzzle = 16;        // px ahead of its position
  static constexpr double kBulletSpeed = 9;    // px per frame
  static constexpr double kBulletDepth = -122;
  static constexpr double kReload = 90;        // frames

  bool CanShoot = true;  // ready to fire

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
};

class Obj_Enemy9_Bullet : public engine::Instance {
 public:
  enum Timer { kLifeTimer = 0 };
  static constexpr double kLife = 180;        // frames
  static constexpr double kFade = 45;         // frames, the last of its life
  static constexpr double kCruise = 4.5;      // px per frame, where it stops braking
  static constexpr double kBrake = 0.5;       // px per frame, each frame

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  void onOutsideRoom() override { destroySelf(); }
};

class Obj_Enemy10 : public engine::Instance {
 public:
  enum Timer { kShotTimer = 0 };  // the shot's line fades while it runs
  enum class Phase { Idle, Attack, Stop };
  static constexpr double kOpenFrame = 4;     // the last frame: fully open
  static constexpr double kChargeGain = 0.9;  // a step, while seen and open
  static constexpr double kChargeDrain = 2.2; // a step, while closed
  static constexpr double kFullCharge = 100;
  static constexpr double kRayStep = 2;       // px between sight samples
  static constexpr double kShotFade = 45;     // frames
  static constexpr int kRed = 255;
  static constexpr double kRingRadius = 18, kRingThickness = 4;  // px
  static constexpr double kAimDotRadius = 6;  // px
  static constexpr double kShotWidth = 3;     // px

  bool Vision = false;      // the sight ray reached the robot this step
  std::string State = "Idle";  // "Idle" closed, "Attack" opening or open, "Stop" closing
  double Charge = 0;        // 0..100
  double AnimSpeed = 0.15;  // frames per frame, opening and closing
  double max_length = 600;  // px, the reach of its sight
  double XDead = 0, YDead = 0;  // px, where its last shot hit

  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  Phase phase() const { return State == "Attack" ? Phase::Attack : State == "Stop" ? Phase::Stop : Phase::Idle; }
  bool fullyOpen() const { return image_index >= kOpenFrame; }

 private:
  // Casts the sight ray toward the robot: whether it reaches it before a blocker.
  bool sees(oParAvatar& robot);
  engine::KindId solid_ = engine::kNoKind, transparent_ = engine::kNoKind, spikes_ = engine::kNoKind;
};

// Registers the kinds above (the crusher after the terrain, as a solid), the crusher's speed as a
// required field, its right-angle rule and the content check of its corridor.
void registerCrusherAndSniper(engine::World& world);

// The content check's look at one room: every crusher whose corridor meets no solid, each named
// in a "CONTENT:" line. Answers how many it found.
int checkCrusherCorridors(engine::World& world, const engine::RoomDef& room);

}  // namespace quorvel
