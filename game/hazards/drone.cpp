/*
 * Launches a guided drone from a terminal and flies it as a two-state machine switched by Goal.
 * While Goal is true each step steers to a point at bearing Ang from the robot; arrival fires the
 * volley, arms the circling timer and clears Goal. The timer then picks a new bearing and sets
 * Goal again. Both states recompute the goal from the robot's present position, so the drone
 * follows a moving target. Drawing also matters to play, since the leash to the terminal is
 * enforced there.
 */
#include "game/hazards/drone.h"

#include <algorithm>
#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/hazards/conventions.h"
#include "game/hazards/turret_bullet.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace coll = engine::collision;

namespace {
constexpr const char* kSprTerminal = "Spr_GuidedTurret_Terminal";
constexpr const char* kSprDrone = "Spr_GuidedTurret";
constexpr const char* kSprSignal = "Spr_GuidedTurret_Cobertura";

// A whole number from one of two ranges, each with equal odds.
double fromEitherRange(engine::Rng& rng, int lo1, int hi1, int lo2, int hi2) {
  // Takes two draws from the stream, the coin first and then the number, so adding or reordering
  // draws shifts what later callers get from the same seed.
  const bool first = rng.irandom(1) == 0;
  return static_cast<double>(first ? rng.irandomRange(lo1, hi1) : rng.irandomRange(lo2, hi2));
}
}  // namespace

// ------------------------------------------------------------------ terminal

void Obj_GuidedTurret_Terminal::onCreate() {
  sprite_index = world().assets().sprite(kSprTerminal);
  image_index = 0;
  image_speed = 0;
}

void Obj_GuidedTurret_Terminal::onStep() {
  engine::World& w = world();
  oParAvatar* robot = nearestAvatar(w, x, y);
  if (!robot || w.exists<Obj_GuidedTurret>()) return;
  if (coll::boxGap(w, *this, *robot) >= kLaunchGap) return;
  auto* drone = w.create<Obj_GuidedTurret>(x, y - kLaunchAbove);
  // Creation can end the drone at once when it finds no robot, hence the alive test as well as the
  // null test.
  if (drone && drone->alive()) drone->depth = kDroneDepth;
}

// ------------------------------------------------------------------ drone

void Obj_GuidedTurret::onCreate() {
  engine::World& w = world();
  sprite_index = w.assets().sprite(kSprDrone);
  image_speed = 0;
  image_index = kFrameLevel;
  Goal = true;
  oParAvatar* robot = nearestAvatar(w, x, y);
  if (!robot) {
    destroySelf();
    return;
  }
  chooseBearing(robot->x, Level::AsRight);
}

// With Level::Keep and rx equal to x neither branch runs, so Ang stays and nothing is drawn from
// the stream.
void Obj_GuidedTurret::chooseBearing(double rx, Level level) {
  auto& rng = world().playRng();
  if (rx > x || (rx == x && level == Level::AsRight)) Ang = fromEitherRange(rng, 0, 60, 300, 360);
  else if (rx < x) Ang = static_cast<double>(rng.irandomRange(120, 240));
}

double Obj_GuidedTurret::flightFrame(double speed, double direction) {
  if (speed <= kSlowFlight) return kFrameLevel;
  // Wraps any angle into one turn before the sector tests: -30 becomes 330 and shows the right
  // frame. The vertical sectors are tested first, so left is left with just the angles between 110
  // and 250.
  const double d = engine::clampd(direction - 360.0 * std::floor(direction / 360.0), 0, 360);
  if ((d >= 70 && d <= 110) || (d >= 250 && d <= 290)) return kFrameLevel;
  if (d >= 90 && d <= 270) return kFrameLeft;
  return kFrameRight;
}

// Speed grows with distance, so the drone eases in as it nears the goal: in a run, 300 px away
// gives 4.6 + 300 / 30 = 14.6 px per frame.
double Obj_GuidedTurret::headFor(double gx, double gy, double base, double fall) {
  const double d = coll::boxToPoint(world(), *this, gx, gy);
  motionSet(engine::pointDirection(x, y, gx, gy), base + d / fall);
  return d;
}

void Obj_GuidedTurret::onStep() {
  engine::World& w = world();
  // Uses the motion set by the previous step, because the steering below has not run yet.
  image_index = flightFrame(speed(), direction());
  oParAvatar* robot = nearestAvatar(w, x, y);
  if (!robot) {
    destroySelf();
    return;
  }
  if (Goal) attackRun(*robot);
  else circle(*robot);
  if (nearCheckpoint(*robot)) destroySelf();
}

void Obj_GuidedTurret::attackRun(engine::Instance& robot) {
  engine::World& w = world();
  xGoal = robot.x + engine::lengthdirX(kRunRadius, Ang);
  yGoal = robot.y + engine::lengthdirY(kRunRadius, Ang);
  const double d = headFor(xGoal, yGoal, kRunSpeed, kRunSpeedFall);
  if (d >= kArrive) return;
  auto& rng = w.playRng();
  AngSpeed = fromEitherRange(rng, -4, -2, 2, 4);
  DistGrowth = static_cast<double>(rng.irandomRange(0, 2));
  Goal = false;
  timer[kCircleTimer] = static_cast<double>(rng.irandomRange(kCircleMin, kCircleMax));
  setSpeed(0);
  // Circling starts at the run's own radius and bearing, so the goal does not jump. With a growth
  // of 2 the radius reaches its cap of 230 after 15 steps; with 0 it stays at 200.
  Dis = kRunRadius;
  fireVolley(robot);
}

void Obj_GuidedTurret::fireVolley(engine::Instance& robot) {
  engine::World& w = world();
  const double aim = engine::pointDirection(x, y, robot.x, robot.y);
  // An aim of 90 gives bullets at 150, 120, 90, 60 and 30 degrees.
  for (int i = 2; i >= -2; --i) {
    auto* b = w.create<Obj_Enemy9_Bullet>(x, y);
    if (!b) break;
    const double dir = aim + i * kVolleySpread;
    b->depth = kBulletDepth;
    b->setDirection(dir);
    b->setSpeed(kBulletSpeed);
    b->image_angle = dir;
  }
}

void Obj_GuidedTurret::circle(engine::Instance& robot) {
  Ang += AngSpeed;
  Dis = std::min(kMaxDis, Dis + DistGrowth);
  xGoal = robot.x + engine::lengthdirX(Dis, Ang);
  yGoal = robot.y + engine::lengthdirY(Dis, Ang);
  headFor(xGoal, yGoal, kCircleSpeed, kCircleSpeedFall);
}

bool Obj_GuidedTurret::nearCheckpoint(engine::Instance& robot) {
  engine::World& w = world();
  for (engine::KindId k : {w.kinds().id<Obj_CheckPointOff>(), w.kinds().id<Obj_CheckPointOn>()}) {
    if (k == engine::kNoKind) continue;
    const engine::Instance* cp = w.nearest(k, robot.x, robot.y);
    // Measured from the robot, not the drone, so a drone far away ends too.
    if (cp && engine::pointDistance(cp->x, cp->y, robot.x, robot.y) < kCheckpointNear) return true;
  }
  return false;
}

void Obj_GuidedTurret::onTimer(int n) {
  if (n != kCircleTimer) return;
  oParAvatar* robot = nearestAvatar(world(), x, y);
  if (!robot) return;
  chooseBearing(robot->x, Level::Keep);
  Goal = true;
}

// The leash is held while drawn: every frame the drone is shown, also in headless runs.
void Obj_GuidedTurret::onDraw() {
  engine::World& w = world();
  drawSelf();
  const engine::Instance* terminal = w.nearest(w.kinds().id<Obj_GuidedTurret_Terminal>(), x, y);
  const double gap = terminal ? coll::boxGap(w, *this, *terminal) : HUGE_VAL;
  // Written as a negated test; a missing terminal gives an infinite gap and so also ends the
  // drone.
  if (!(gap <= kLeash)) {
    destroySelf();
    return;
  }
  const engine::SpriteId signal = w.assets().sprite(kSprSignal);
  // The frame rises with the gap: 900 px gives 5 * 900 / 1800 = 2.5, rounded to frame 3. The leash
  // test above keeps it within 0..5.
  if (signal != engine::kNoSprite)
    w.gfx().drawSprite(signal, engine::roundHalfAway(kSignalFrames * gap / kLeash), x, y - kSignalAbove);
}

void registerDrone(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_GuidedTurret_Terminal>("Obj_GuidedTurret_Terminal");
  k.add<Obj_GuidedTurret>("Obj_GuidedTurret");
}

}  // namespace quorvel
