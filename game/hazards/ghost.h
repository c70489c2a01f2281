#pragma once
// The ghost generator and the echo ghost: a ghost that retraces the robot's own path one second
// behind it.
//
// Rules:
// - A ready generator with the robot within a box gap of 200 px, while no ghost exists and no
//   other generator is recording, records the robot's look (position, sprite, frame, facing,
//   squash, gravity side) for one second, one row a step from the step that starts it: 30 rows.
//   Then it releases the ghost at the first row, hands it the rows and waits until it ends.
// - The ghost replays the rows through a ring buffer: each step it takes the row of its slot and
//   writes the robot's present look into that same slot, so it stays one second behind the robot
//   for as long as it lives and the buffer never grows. It waits one frame before replaying.
// - The ghost crushes the robot on touch (with the mask of the pose it shows, which is the
//   robot's own box) and ends then; it also ends when the robot stands within 60 px of the
//   nearest checkpoint of either kind, when every generator is more than 1200 px away (box gap),
//   or when no robot exists. Its end resets its generator, which may record again at its next
//   step.
// - While no robot exists a generator is reset at once: ready, timers off, recording dropped.
//   Room end and game end drop the recording the same way.
// - Only one ghost exists at a time: one generator records at a time, and none starts while a
//   ghost is out.
// - The culling keeps both kinds running everywhere.
#include <vector>

#include "engine/core/world.h"
#include "game/platformer/movement.h"

namespace quorvel {

class oPlayer;

// One recorded row of the robot's look.
struct GhostRow {
  double x = 0, y = 0;
  engine::SpriteId sprite = engine::kNoSprite;
  // The collision mask that goes with the sprite: the robot's box, as the poses have no masks
  // of their own (kNoSprite: the sprite's own mask).
  engine::SpriteId mask = engine::kNoSprite;
  double frame = 0;
  int facing = 1;                             // 1 right, -1 left
  double xscale = 1, yscale = 1;              // the squash factors
  GravitySide Gravedad = GravitySide::Down;   // Down or Up
};

// The generator: records the robot and releases the ghost.
class Obj_Enemy7_Generator : public engine::Instance {
 public:
  static constexpr double kRecordSeconds = 1;
  static constexpr double kStartGap = 200;      // px, box gap to the robot that starts a recording
  static constexpr double kImageSpeed = 0.12;
  static constexpr double kGhostDepth = -10000;
  static constexpr double kBoltSide = 10;       // px either side of x where the bolts start
  static constexpr double kBoltRise = 26;       // px above y where the bolts start

  enum Timer {
    kRecordTimer = 0,  // the second is over: release the ghost
    kSpareTimer = 1,   // no event of its own; kept off by every reset
  };

  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
  void onDraw() override;
  void onRoomEnd() override { reset(); }
  void onGameEnd() override { reset(); }

  // Ready again: timers off, recording dropped (a death, the ghost's end, the room's end).
  void reset();
  // Recording: the second is running.
  bool recording() const;

  bool CanCreate = true;              // ready (not recording, no ghost of its own out)
  std::vector<GhostRow> PlayerData;   // the recording so far, empty when none
  int PosRegister = 0;                // rows recorded so far
};

// The echo ghost.
class Obj_Enemy7 : public engine::Instance {
 public:
  static constexpr double kCheckpointReach = 60;  // px from the robot to the nearest checkpoint
  static constexpr double kLeash = 1200;          // px, box gap to the nearest generator
  static constexpr double kAlpha = 0.9;
  static constexpr double kBodyHeight = 16;       // px, for the squash offset
  static constexpr double kSquashOffset = 0.25;
  static constexpr double kArrowDistance = 25;    // px from the ghost to each pointer

  enum Timer { kStartTimer = 0 };  // the first frame is over: replay

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  void onDraw() override;
  void onDestroy() override;

  std::vector<GhostRow> PlayerData;  // the ring buffer, from the generator
  int RegisterLength = 0;            // rows in the buffer (30)
  int PosRegister = 0;               // the slot to replay next
  engine::InstanceId Creator = engine::kNoone;  // its generator
  bool CanStart = false;             // replaying (after its first frame)
  // The look taken from the last row, for drawing.
  int facing = 1;
  double xscale = 1, yscale = 1;
  GravitySide Gravedad = GravitySide::Down;
  double shownFrame = 0;
};

// The robot's present look as a row.
GhostRow recordRow(const oPlayer& robot);

// Registers the generator and the ghost.
void registerEchoGhost(engine::World& world);

}  // namespace quorvel
