#pragma once
// The crusher: a solid block that watches the band in front of its face and charges across it.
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
// - Its kill is the crush kill with the standard blood.
#include "engine/core/world.h"
#include "game/platformer/terrain.h"

namespace quorvel {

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

// Registers the crusher (after the terrain, as a solid), its speed as a required field, its
// right-angle rule and the content check of its corridor.
void registerCrusher(engine::World& world);

// The content check's look at one room: every crusher whose corridor meets no solid, each named
// in a "CONTENT:" line. Answers how many it found.
int checkCrusherCorridors(engine::World& world, const engine::RoomDef& room);

}  // namespace quorvel
