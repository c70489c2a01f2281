#pragma once
// The moving solids: switch movers that run along a rail while ridden, rail movers that shuttle
// along one all the time, and the circle mover. All five are solids, and all carry the robot and
// push blocks with one shared pixel-by-pixel carry step.
//
// Rules:
// - Positions change by whole pixels only: each frame the velocity is added to a sub-pixel
//   remainder (cx, cy), the remainder is rounded (halves away from zero) into whole steps, and
//   the steps are taken one pixel at a time. The remainders are never reset.
// - Within a one-pixel step what the mover carries or pushes moves first, then the mover.
// - Horizontal step: what touches the leading side is pushed, with no test of what lies beyond
//   it; a rider on top (its platformTarget is this mover and it still stands on it) is carried
//   while its way is free, so a wall stops it and it slides off.
// - Vertical step: a rider on top is carried unless another solid is in its way (a rider under a
//   ceiling is not lifted); anything touching the underside is always moved (a robot standing
//   under it with gravity up rides both ways, one below a descending mover is pushed down).
// - Switch and rail movers take a step only while a rail continues one sprite length ahead.
// - Phases: switch movers sense riding in the begin step and move in the step; the circle mover
//   turns in the step; rail and circle movers move in the end step.
#include <vector>

#include "engine/core/world.h"
#include "game/platformer/terrain.h"

namespace quorvel {

// Whether self's shape placed at (x, y) meets an instance of kind (its descendants included)
// other than `exception`. Run for the caller; its callers pass the solid family and the moving
// solid itself.
bool PlaceMeetingException(engine::World& w, const engine::Instance& self, double x, double y, engine::KindId kind,
                           const engine::Instance& exception);

// The kinds the movers and push blocks test for in every frame, looked up once when an instance
// is made (a lookup by class costs a hash each time).
struct CarryKinds {
  engine::KindId solid = engine::kNoKind, rail = engine::kNoKind, player = engine::kNoKind,
                 pushBlock = engine::kNoKind, enemy = engine::kNoKind;
  static CarryKinds of(const engine::World& w);
};

// What the five movers share: the velocity, the sub-pixel remainders, the drawing squash and the
// one-pixel carry steps.
class MoverBase : public oParSolid {
 public:
  double vx = 0, vy = 0;          // px per frame, right and down positive
  double cx = 0, cy = 0;          // sub-pixel remainders, within half a pixel of 0 after a frame
  double xscale = 1, yscale = 1;  // drawing squash, 1 at rest

  // The whole steps of this frame: the remainders take the velocity and give back the rounded
  // part (halves away from zero).
  struct Steps {
    int nx = 0, ny = 0;
  };
  Steps accumulate();
  // One pixel to the right (s = 1) or left (s = -1), carrying and pushing first.
  void stepHorizontal(int s);
  // One pixel down (s = 1) or up (s = -1), carrying and pushing first.
  void stepVertical(int s);
  // Whether a rail continues one sprite length ahead in the direction (dx, dy) of travel.
  bool railAhead(int dx, int dy);
  // The squash of a start, an end or a reversal, wide and flat or tall and narrow.
  void squashWide() { xscale = kSquashLong, yscale = kSquashShort; }
  void squashTall() { xscale = kSquashShort, yscale = kSquashLong; }
  // Both squash factors move 0.1 toward 1.
  void relaxSquash();

  void onDraw() override;

  // Looks up the kinds it tests for; every mover's create event starts with it.
  void onCreate() override { kinds_ = CarryKinds::of(world()); }

  static constexpr double kSquashLong = 1.34, kSquashShort = 0.67, kSquashRelax = 0.1;

 protected:
  // Finds the robots and push blocks that `reach` one-pixel steps can meet, once before the
  // frame's steps: only the mover's own steps move them meanwhile.
  void gatherNearby(int reach);
  std::vector<engine::Instance*> nearby_;  // robots first, then push blocks; this frame only
  CarryKinds kinds_;

 private:
  // Notes a slide of the mover's own steps, which the rail memory follows.
  void slid(int sx, int sy);
  // The rail the last rail test found, with both boxes as they stood then and how far the mover
  // has slid since by its own steps (any other move of it makes the memory stale).
  struct RailMemory {
    bool valid = false;
    engine::InstanceId id = engine::kNoone;
    engine::BBox mover, rail;
    double atX = 0, atY = 0;  // the mover's position when the boxes were taken
    double dx = 0, dy = 0;    // slid since, by its own steps
  } rail_;
};

// A switch mover: moves along its rail only while a robot or a push block stands on it, and goes
// the other way on each new ride. Its sprite holds the direction of the next ride.
class SwitchMover : public MoverBase {
 public:
  enum Timer { kLevelFrameTimer = 0 };  // the level's frame index is in place: take the first direction
  static constexpr double kLevelFrameDelay = 2;  // frames
  static constexpr double kRideImageSpeed = 0.6;  // frames per frame

  double spd = 1;           // px per frame while ridden
  bool playerAbove = false;  // something stood on top at the last begin step
  engine::SpriteId InitialIndex = engine::kNoSprite;  // the sprite a reset takes back; none until set

  void onCreate() override;
  void onTimer(int n) override;
  void onBeginStep() override;
  void onStep() override;

 protected:
  explicit SwitchMover(bool horizontal) : horizontal_(horizontal) {}
  // The sprites of the two directions: forward (right, down) and back (left, up).
  engine::SpriteId forwardSprite() const;
  engine::SpriteId backSprite() const;

 private:
  bool standsOnTop();
  const bool horizontal_;
};

class oSwitchMoverH : public SwitchMover {
 public:
  oSwitchMoverH() : SwitchMover(true) {}
};
class oSwitchMoverV : public SwitchMover {
 public:
  oSwitchMoverV() : SwitchMover(false) {}
};

// A rail mover: shuttles along its rail at the speed the level gives it (vx for the horizontal
// kind, vy for the vertical), squashing and turning back at each end. Deaths do not touch it.
class RailMover : public MoverBase {
 public:
  void onEndStep() override;

 protected:
  explicit RailMover(bool horizontal) : horizontal_(horizontal) {}

 private:
  const bool horizontal_;
};

class oRailMoverH : public RailMover {
 public:
  oRailMoverH() : RailMover(true) {}
  void onCreate() override;
};
class oRailMoverV : public RailMover {
 public:
  oRailMoverV() : RailMover(false) {}
  void onCreate() override;
};

// The circle mover: runs counterclockwise round a circle, starting to the right, at spd px per
// frame. Each frame its heading turns by atan(spd / (2 radius)), so it runs on a polygon of side
// spd round a centre 2 radius above its placed point, and it draws that circle.
class oCircleMover : public MoverBase {
 public:
  static constexpr int kCircleColour = 20 | (0 << 8) | (48 << 16);  // red 20, green 0, blue 48

  double spd = 2;      // px per frame
  double radius = 10;  // half the radius of the circle it runs on, px
  double heading = 0;  // degrees, 0 right, counterclockwise

  void onCreate() override;
  void onStep() override;
  void onEndStep() override;
  void onDraw() override;

 private:
  bool warnedRadius_ = false;
};

// Registers the five movers (after the terrain).
void registerMovers(engine::World& w);

}  // namespace quorvel
