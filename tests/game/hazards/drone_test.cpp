// The drone terminal and the guided drone in a small level: the launch, one drone a room, the
// bearings, the attack run and its volley, the circling, and the three ways a drone ends.
#include "game/hazards/drone.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/hazards/conventions.h"
#include "game/hazards/turret_bullet.h"
#include "game/platformer/death_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using death_test_fixture::kStandY;
using death_test_fixture::LevelWorld;
using quorvel::Obj_GuidedTurret;
using quorvel::Obj_GuidedTurret_Terminal;

death_test_fixture::LevelOptions wideLevel() {
  death_test_fixture::LevelOptions o;
  o.respawn = false;
  o.width = 4000;
  return o;
}
// A level 4000 px wide without respawn point; its floor's top row is 320.
struct Level : LevelWorld {
  Level() : LevelWorld(wideLevel()) {}
  // A terminal standing on the floor with its corner at x (its box x .. x + 31, 288 .. 319).
  Obj_GuidedTurret_Terminal* terminal(double x) { return create<Obj_GuidedTurret_Terminal>(x, 288); }
  void dropBullets() {
    with(kinds().id<quorvel::Obj_Enemy9_Bullet>(), [&](engine::Instance& b) { destroy(&b); });
  }
};

bool inRightRanges(double a) { return (a >= 0 && a <= 60) || (a >= 300 && a <= 360); }
bool inLeftRange(double a) { return a >= 120 && a <= 240; }

TEST(DroneTerminal, LaunchesOneDroneAboveItselfWhileTheRobotIsNear) {
  for (double gap : {249.0, 250.0}) {
    Level w;
    auto* t = w.terminal(400);
    // The terminal's box ends at 431, the robot's starts 8 px left of its x.
    auto* robot = w.robot(431 + 8 + gap, kStandY);
    ASSERT_DOUBLE_EQ(engine::collision::boxGap(w, *t, *robot), gap);
    w.step();
    const bool launches = gap < 250;
    ASSERT_EQ(w.count("Obj_GuidedTurret"), launches ? 1 : 0) << gap;
    if (!launches) continue;
    auto* d = requireFirst<Obj_GuidedTurret>(w);
    EXPECT_EQ(d->xstart, 400);
    EXPECT_EQ(d->ystart, 268);
    EXPECT_EQ(d->depth, -2000);
    EXPECT_EQ(t->image_index, 0);
    EXPECT_EQ(t->image_speed, 0);
  }
}

TEST(DroneTerminal, TwoTerminalsNeverHaveTwoDronesOutAndNoneLaunchesWithoutARobot) {
  Level w;
  w.terminal(400);
  w.terminal(600);
  w.step();
  EXPECT_EQ(w.count("Obj_GuidedTurret"), 0) << "no robot";
  auto* robot = w.robot(520, kStandY);  // near both
  for (int f = 0; f < 30; ++f) {
    w.step();
    w.dropBullets();
    ASSERT_EQ(w.count("Obj_GuidedTurret"), 1) << f;
  }
  // A drone lost is replaced at once, by either terminal.
  w.destroy(requireFirst<Obj_GuidedTurret>(w));
  w.step();
  EXPECT_EQ(w.count("Obj_GuidedTurret"), 1);
  // A death ends it, and none comes while the robot is gone.
  quorvel::Scr_CrushKill(w, *robot);
  w.stepN(3);
  EXPECT_EQ(w.count("Obj_GuidedTurret"), 0);
}

TEST(GuidedDrone, IsRefusedWithoutARobotAndDrawsItsBearingOnItsSideOfTheRobot) {
  {
    Level w;
    auto* d = w.create<Obj_GuidedTurret>(500, 200);
    EXPECT_FALSE(d->alive());
    EXPECT_EQ(w.count("Obj_GuidedTurret"), 0);
  }
  struct Case {
    double robotX;
    bool right;  // the drawn bearing is in 0..60 or 300..360
  } cases[] = {{700, true}, {300, false}, {500, true}};  // the last straight below it
  for (const Case& c : cases) {
    Level w;
    w.robot(c.robotX, kStandY);
    std::set<bool> lowHalf;
    std::set<double> seen;
    for (int i = 0; i < 200; ++i) {
      auto* d = w.create<Obj_GuidedTurret>(500, 200);
      ASSERT_TRUE(d->alive());
      EXPECT_TRUE(d->Goal);
      const double a = d->Ang;
      EXPECT_EQ(a, std::floor(a)) << "a whole number";
      if (c.right) {
        EXPECT_TRUE(inRightRanges(a)) << c.robotX << ": " << a;
        lowHalf.insert(a <= 60);
      } else {
        EXPECT_TRUE(inLeftRange(a)) << c.robotX << ": " << a;
      }
      seen.insert(a);
      w.destroy(d);
    }
    if (c.right) {
      EXPECT_EQ(lowHalf.size(), 2u) << "both ranges drawn";
    }
    EXPECT_GT(seen.size(), 20u);
  }
}

TEST(GuidedDrone, RunsInAtItsSpeedAndUnder25PxFiresAFanOfFiveAtTheRobot) {
  Level w;
  auto* robot = w.robot(800, kStandY);
  w.terminal(1500);  // its leash; too far from the robot to launch
  auto* d = w.create<Obj_GuidedTurret>(500, 150);
  const engine::KindId bulletKind = w.kinds().id<quorvel::Obj_Enemy9_Bullet>();
  int frames = 0;
  while (d->Goal && frames < 300) {
    // The goal and the speed it sets this step, from where it stands now.
    const double gx = robot->x + engine::lengthdirX(200, d->Ang), gy = robot->y + engine::lengthdirY(200, d->Ang);
    const double dist = engine::collision::boxToPoint(w, *d, gx, gy);
    const double x0 = d->x, y0 = d->y;
    w.step();
    ++frames;
    EXPECT_DOUBLE_EQ(d->xGoal, gx);
    EXPECT_DOUBLE_EQ(d->yGoal, gy);
    if (!d->Goal) {
      EXPECT_LT(dist, 25);
      EXPECT_EQ(d->speed(), 0);
      EXPECT_EQ(d->x, x0);
      break;
    }
    ASSERT_EQ(w.count(bulletKind), 0) << "no shot during the run";
    EXPECT_GE(dist, 25);
    EXPECT_NEAR(d->speed(), 4.6 + dist / 30, 1e-9);
    EXPECT_NEAR(d->direction(), engine::pointDirection(x0, y0, gx, gy), 1e-9);
  }
  ASSERT_FALSE(d->Goal) << "the goal was reached";
  EXPECT_EQ(d->Dis, 200);
  EXPECT_TRUE((d->AngSpeed >= 2 && d->AngSpeed <= 4) || (d->AngSpeed >= -4 && d->AngSpeed <= -2)) << d->AngSpeed;
  EXPECT_TRUE(d->DistGrowth >= 0 && d->DistGrowth <= 2);
  const double circling = d->timer[Obj_GuidedTurret::kCircleTimer];
  EXPECT_GE(circling, 200);
  EXPECT_LE(circling, 280);

  const auto bullets = w.all(bulletKind);
  ASSERT_EQ(bullets.size(), 5u);
  const double aim = engine::pointDirection(d->x, d->y, robot->x, robot->y);
  const double offsets[] = {60, 30, 0, -30, -60};
  for (int i = 0; i < 5; ++i) {
    const engine::Instance* b = bullets[static_cast<std::size_t>(i)];
    EXPECT_NEAR(engine::angleDifference(b->direction(), aim + offsets[i]), 0, 1e-9);
    EXPECT_DOUBLE_EQ(b->image_angle, aim + offsets[i]);
    EXPECT_DOUBLE_EQ(b->speed(), 6);
    EXPECT_EQ(b->depth, -2001);
    EXPECT_DOUBLE_EQ(b->xstart, d->x);
    EXPECT_DOUBLE_EQ(b->ystart, d->y);
  }
}

TEST(GuidedDrone, CirclesWideningTo230ThenRunsInAgainFromANewBearing) {
  Level w;
  auto* robot = w.robot(800, kStandY);
  w.terminal(1500);  // its leash; too far from the robot to launch
  auto* d = w.create<Obj_GuidedTurret>(500, 150);
  ASSERT_TRUE(w.pumpUntil([&] { return !d->Goal; }, 300));
  w.dropBullets();
  d->DistGrowth = 2;
  d->AngSpeed = -3;
  for (int f = 1; f <= 40; ++f) {
    const double ang = d->Ang, dis = d->Dis;
    const double gx = robot->x + engine::lengthdirX(std::min(230.0, dis + 2), ang - 3);
    const double gy = robot->y + engine::lengthdirY(std::min(230.0, dis + 2), ang - 3);
    const double dist = engine::collision::boxToPoint(w, *d, gx, gy);
    w.step();
    ASSERT_FALSE(d->Goal) << f;
    EXPECT_DOUBLE_EQ(d->Ang, ang - 3) << f;
    EXPECT_DOUBLE_EQ(d->Dis, std::min(230.0, 200.0 + 2 * f)) << f;
    EXPECT_NEAR(d->speed(), 1 + dist / 25, 1e-9) << f;
  }
  EXPECT_EQ(d->Dis, 230);
  // The circling ends: a new attack run on its side of the robot.
  const double left = d->timer[Obj_GuidedTurret::kCircleTimer];
  w.stepN(static_cast<int>(left));
  EXPECT_TRUE(d->Goal);
  EXPECT_TRUE(d->x < robot->x ? inRightRanges(d->Ang) : inLeftRange(d->Ang)) << d->Ang;
  EXPECT_EQ(w.count(w.kinds().id<quorvel::Obj_Enemy9_Bullet>()), 0);
}

TEST(GuidedDrone, AtTheEndOfACirclingARobotStraightBelowLeavesTheBearing) {
  Level w;
  w.robot(500, kStandY);
  auto* d = w.create<Obj_GuidedTurret>(500, 150);
  d->Goal = false;
  d->Ang = 77;
  d->onTimer(Obj_GuidedTurret::kCircleTimer);
  EXPECT_TRUE(d->Goal);
  EXPECT_EQ(d->Ang, 77);
}

TEST(GuidedDrone, EndsWithTheRobotWithin60PxOfTheNearestCheckpointOfEitherKind) {
  struct Case {
    const char* kind;
    double dist;
    bool ends;
  } cases[] = {{"Obj_CheckPointOff", 59, true}, {"Obj_CheckPointOff", 61, false}, {"Obj_CheckPointOn", 59, true}};
  for (const Case& c : cases) {
    Level w;
    w.robot(500, kStandY);
    // To the robot's right, so it is not passed; a farther one of the kind does not count.
    w.create(c.kind, 500 + c.dist, kStandY);
    w.create(c.kind, 900, kStandY);
    w.terminal(1500);
    auto* d = w.create<Obj_GuidedTurret>(300, 150);
    const engine::InstanceId id = d->id();
    w.step();
    EXPECT_EQ(w.find(id) != nullptr, !c.ends) << c.kind << " at " << c.dist;
  }
  // Near a checkpoint and a terminal: a drone appears and vanishes, again and again.
  Level w;
  w.robot(500, kStandY);
  w.create("Obj_CheckPointOff", 540, kStandY);
  w.terminal(400);
  std::set<engine::InstanceId> drones;
  for (int f = 0; f < 10; ++f) {
    w.step();
    if (auto* d = w.first<Obj_GuidedTurret>()) drones.insert(d->id());
  }
  EXPECT_GE(drones.size(), 4u);
}

TEST(GuidedDrone, ShowsItsSignalToTheNearestTerminalAndEndsBeyond1800Px) {
  // The drone's box reaches 12 px left of its x; the first terminal's box ends at 131.
  struct Case {
    double gap;
    bool lives;
    double frame;
  } cases[] = {{0, true, 0}, {900, true, 3}, {1700, true, 5}, {1800, true, 5}, {1801, false, 0}};
  for (const Case& c : cases) {
    Level w;
    w.robot(200, kStandY);
    auto* t = w.terminal(100);
    auto* d = w.create<Obj_GuidedTurret>(131 + 12 + c.gap, 300);
    ASSERT_DOUBLE_EQ(engine::collision::boxGap(w, *d, *t), c.gap);
    w.recorder->clear();
    d->onDraw();
    EXPECT_EQ(d->alive(), c.lives) << c.gap;
    const auto sprites = w.recorder->find("sprite");
    if (!c.lives) {
      EXPECT_EQ(sprites.size(), 1u) << "the drone was drawn, no signal";
      continue;
    }
    ASSERT_EQ(sprites.size(), 2u) << c.gap;
    EXPECT_EQ(sprites[1]->name, "Spr_GuidedTurret_Cobertura");
    EXPECT_EQ(sprites[1]->args[0], c.frame) << c.gap;
    EXPECT_EQ(sprites[1]->x, d->x);
    EXPECT_EQ(sprites[1]->y, d->y - 36);
  }
  // A second terminal near it holds it, however far the first one is.
  Level w;
  w.robot(2000, kStandY);
  w.terminal(100);
  w.terminal(2000);
  auto* d = w.create<Obj_GuidedTurret>(2100, 300);
  d->onDraw();
  EXPECT_TRUE(d->alive());
  // Without any terminal it ends, drawn in a frame like any other.
  Level alone;
  alone.robot(200, kStandY);
  auto* lost = alone.create<Obj_GuidedTurret>(300, 200);
  const engine::InstanceId id = lost->id();
  alone.step();
  EXPECT_FALSE(alone.find(id));
}

TEST(GuidedDrone, ShowsAFrameForItsFlight) {
  struct Case {
    double speed, direction, frame;
  } cases[] = {{1.5, 0, 1},  {1.6, 0, 0},   {3, 180, 2}, {3, 90, 1},  {3, 70, 1}, {3, 69, 0},
               {3, 111, 2}, {3, 250, 1}, {3, 291, 0}, {3, 249, 2}, {3, -90, 1}, {0, 180, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(Obj_GuidedTurret::flightFrame(c.speed, c.direction), c.frame) << c.speed << " at " << c.direction;
  Level w;
  w.robot(900, kStandY);
  w.terminal(1500);
  auto* d = w.create<Obj_GuidedTurret>(300, 200);
  w.step();  // made at rest: frame 1, then off at speed toward its goal
  EXPECT_EQ(d->image_index, 1);
  const double speed = d->speed(), direction = d->direction();
  ASSERT_GT(speed, 1.5);
  w.step();
  EXPECT_EQ(d->image_index, Obj_GuidedTurret::flightFrame(speed, direction));
}

}  // namespace
