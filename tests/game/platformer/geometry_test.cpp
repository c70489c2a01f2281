#include "game/platformer/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/mathutil.h"
#include "game/platformer/platformer_fixture.h"
#include "game/platformer/terrain.h"
#include "support/test_world.h"

namespace {

using quorvel::angle_diff;
using quorvel::angle_fix;
using quorvel::angle_rotate;
using quorvel::cycle;

TEST(Cycle, WrapsIntoHalfOpenRange) {
  struct Case { double v, lo, hi, want; } cases[] = {
      {180, -180, 180, -180}, {-30, 0, 360, 330}, {540, 0, 360, 180},
      {360, 0, 360, 0},        {0, 0, 360, 0},     {-180, -180, 180, -180},
      {-190, -180, 180, 170},  {719.5, 0, 360, 359.5}, {-720, 0, 360, 0},
      {7, 5, 5, 5},  // an empty range answers its bound instead of NaN
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(cycle(c.v, c.lo, c.hi), c.want) << c.v << " in [" << c.lo << "," << c.hi << ")";
}

TEST(AngleRotate, TurnsTheShortWayByAtMostTheStep) {
  struct Case { double a, t, step, want; } cases[] = {
      {350, 10, 4.4, 354.4},  // across 0, not wrapped
      {358, 10, 4.4, 362.4},
      {10, 12, 4, 12},        // a smaller turn is taken whole
      {0, 180, 5, -5},        // exactly behind: clockwise
      {90, 45, 4.1, 85.9},
      {10, 10, 4, 10},
      {-170, 170, 30, -190},
  };
  for (const auto& c : cases) EXPECT_NEAR(angle_rotate(c.a, c.t, c.step), c.want, 1e-9) << c.a << " -> " << c.t;
}

TEST(AngleFixAndDiff, FollowTheirTruncatedRemainders) {
  EXPECT_DOUBLE_EQ(angle_fix(370), 10);
  EXPECT_DOUBLE_EQ(angle_fix(360), 0);
  EXPECT_DOUBLE_EQ(angle_fix(-10), 350);
  EXPECT_DOUBLE_EQ(angle_fix(-360), 360);  // a negative whole turn stays 360
  EXPECT_DOUBLE_EQ(angle_diff(10, 350), 20);
  EXPECT_DOUBLE_EQ(angle_diff(350, 10), -20);
  EXPECT_DOUBLE_EQ(angle_diff(180, 0), -180);
  EXPECT_DOUBLE_EQ(angle_diff(0, 180), -180);
  EXPECT_DOUBLE_EQ(angle_diff(-725, 0), -5);
}

class Mover : public engine::Instance {};

TEST(CircularMove, KeepsTheCallerOnTheCircleAndTurnsCounterclockwise) {
  testing_support::TestWorld w;
  w.kinds().add<Mover>("Mover");
  w.start();
  auto* m = w.create<Mover>(110, 100);  // right of the centre (100, 100)
  auto s = quorvel::Scr_CircularMove(*m, 100, 100, 20, 90);
  EXPECT_DOUBLE_EQ(s.dir_now, 0);
  EXPECT_DOUBLE_EQ(s.dir_new, 90);
  EXPECT_NEAR(m->x, 100, 1e-9);  // straight up on screen: y smaller
  EXPECT_NEAR(m->y, 80, 1e-9);
  for (int i = 0; i < 7; ++i) quorvel::Scr_CircularMove(*m, 100, 100, 20, 10);
  EXPECT_NEAR(engine::pointDistance(100, 100, m->x, m->y), 20, 1e-9);
  EXPECT_NEAR(engine::pointDirection(100, 100, m->x, m->y), 160, 1e-9);
  // A negative step goes clockwise, and past 0 the angle stays in [0, 360).
  auto back = quorvel::Scr_CircularMove(*m, 100, 100, 20, -170);
  EXPECT_NEAR(back.dir_new, 350, 1e-9);
}

TEST(CircularMove, ZeroStepSnapsOntoTheCircleAndTheCentreCountsAsBearingZero) {
  testing_support::TestWorld w;
  w.kinds().add<Mover>("Mover");
  w.start();
  auto* m = w.create<Mover>(103, 96);  // bearing of (3, -4) is up-right, distance 5
  quorvel::Scr_CircularMove(*m, 100, 100, 10, 0);
  EXPECT_NEAR(m->x, 106, 1e-9);
  EXPECT_NEAR(m->y, 92, 1e-9);
  auto* c = w.create<Mover>(50, 50);  // on the centre itself
  quorvel::Scr_CircularMove(*c, 50, 50, 8, 30);
  EXPECT_NEAR(c->x, 50 + 8 * std::cos(engine::kPi / 6), 1e-9);
  EXPECT_NEAR(c->y, 50 - 8 * std::sin(engine::kPi / 6), 1e-9);
}

}  // namespace

namespace {

using platformer_test::GameWorld;

class Probe : public engine::Instance {};

// Free space round a point, in a room of plain blocks: a floor (rows 320 and below from x 0 to
// 639), a wall (columns below 96, rows 0 to 319) and a deep block of 5 x 5 cells.
TEST(CollisionNormal, PointsFromTheSurfaceIntoTheFreeSide) {
  GameWorld w;
  w.kinds().add<Probe>("Probe");
  w.enterRoom();
  for (int x = 0; x < 640; x += 32) w.create<quorvel::oBlock>(x, 320);
  for (int y = 0; y < 320; y += 32) {
    w.create<quorvel::oBlock>(0, y);
    w.create<quorvel::oBlock>(64, y);
  }
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 5; ++y) w.create<quorvel::oBlock>(800 + 32 * x, 96 + 32 * y);
  auto* self = w.create<Probe>(0, 0);
  const engine::KindId solid = w.kinds().find("oParSolid");
  struct Case { const char* what; double x, y, rad, res, want; } cases[] = {
      {"resting on the floor", 300, 320, 4, 1, 90},
      {"resting on the floor, acid size", 300, 320, 8, 1, 90},
      {"just above the floor, within reach", 300, 317, 4, 1, 90},
      {"against the wall on its left", 96, 200, 4, 1, 0},
      {"against the wall on its left, acid size", 96, 200, 8, 1, 0},
      {"free space", 400, 100, 8, 1, -1},
      {"out of reach of the floor", 300, 315, 4, 1, -1},
      {"deep inside a block", 880, 176, 8, 1, -1},
      {"defaults for a size of 0 or less", 300, 320, 0, -2, 90},
      {"a coarser step", 300, 320, 8, 2, 90},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(quorvel::Scr_CollisionNormal(*self, c.x, c.y, solid, c.rad, c.res), c.want, 1e-9) << c.what;
  EXPECT_DOUBLE_EQ(quorvel::Scr_CollisionNormal(*self, 300, 320, solid), 90) << "rad 4 and res 1 by default";
  // In the corner of wall and floor: up and to the right (the free column x = 96 tips it upward).
  const double corner = quorvel::Scr_CollisionNormal(*self, 96, 320, solid, 8, 1);
  EXPECT_GT(corner, 0);
  EXPECT_LT(corner, 90);
}

TEST(CollisionNormal, LeavesTheCallerOut) {
  GameWorld w;
  w.enterRoom();
  auto* block = w.create<quorvel::oBlock>(100, 100);
  const engine::KindId solid = w.kinds().find("oParSolid");
  EXPECT_DOUBLE_EQ(quorvel::Scr_CollisionNormal(*block, 116, 116, solid, 8, 1), -1);
  auto* other = w.create<quorvel::oBlock>(100, 132);  // a block below the first one
  EXPECT_DOUBLE_EQ(quorvel::Scr_CollisionNormal(*block, 116, 132, solid, 8, 1), 90);
  EXPECT_DOUBLE_EQ(quorvel::Scr_CollisionNormal(*other, 116, 132, solid, 8, 1), 270);
}

}  // namespace
