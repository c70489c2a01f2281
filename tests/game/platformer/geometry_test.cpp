#include "game/platformer/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/mathutil.h"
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
