/*
 * Checks how bounces, aimed motion, gravity, friction and obstacle-avoiding steps change a probe's
 * speed and place. The tests build walls and floors from blocks in the fixture's collision world,
 * set the probe's motion and call the motion functions directly, or step the world where the
 * built-in travel is meant. Directions are degrees counterclockwise with y growing downward, so
 * 270 is a fall. bounce answers whether the motion was blocked and leaves a free probe where it
 * is, so the flight loops move the probe themselves.
 */
#include "engine/motion/motion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../collision/collision_fixture.h"
#include "engine/base/mathutil.h"

using namespace engine::collision;
using collision_fixture::Block;
using collision_fixture::CollisionWorld;
using collision_fixture::Probe;
using collision_fixture::Slope;
using collision_fixture::Solid;
using collision_fixture::Thing;
using engine::Instance;

namespace {

class Motion : public CollisionWorld {
 protected:
  // A column of blocks from (x, top) down, `n` blocks high.
  void column(double x, double top, int n) {
    // The spacing equals the block's 16 px, so the wall has no gaps: 14 blocks from y 0 reach y
    // 223.
    for (int k = 0; k < n; ++k) make<Block>(x, top + 16 * k, sBlock);
  }
  void row(double left, double y, int n) {
    for (int k = 0; k < n; ++k) make<Block>(left + 16 * k, y, sBlock);
  }
};

// Start position and speed of one bounce, with the result expected.
struct SimpleCase {
  const char* what;
  double x, y, h, v;
  double h2, v2;  // the motion after the bounce
  double x2, y2;  // where it stands after the bounce
};

// The probe is 16 px wide. At x 82 it covers 82..97, and 4 px further it would cover 86..101 and
// overlap the wall at 100. Its hspeed becomes -4 and it stays at 82. In the last case it starts
// inside the wall at 86 and is put back by its own motion, 86 - 4 = 82.
TEST_F(Motion, SimpleBounceFlipsTheBlockedAxes) {
  column(100, 0, 14);  // a wall at x 100..115, y 0..223
  row(0, 200, 6);      // a floor at y 200..215, x 0..95, meeting the wall
  const SimpleCase cases[] = {
      {"into the wall", 82, 50, 4, 0, -4, 0, 82, 50},
      {"into the wall at a slant", 82, 50, 4, 3, -4, 3, 82, 50},
      {"onto the floor", 40, 182, 0, 5, 0, -5, 40, 182},
      {"onto the floor at a slant", 40, 182, -2, 5, -2, -5, 40, 182},
      {"into the corner of wall and floor", 82, 182, 4, 4, -4, -4, 82, 182},
      {"already moved into the wall: back out", 86, 50, 4, 0, -4, 0, 82, 50},
  };
  // One probe serves all the cases, so each sets both position and both speeds anew.
  Probe* p = make<Probe>(0, 0, sBlock);
  for (const auto& c : cases) {
    p->x = c.x;
    p->y = c.y;
    p->setHspeed(c.h);
    p->setVspeed(c.v);
    double speed = p->speed();
    EXPECT_TRUE(engine::motion::bounce(world, *p, solid(), false)) << c.what;
    EXPECT_DOUBLE_EQ(p->hspeed(), c.h2) << c.what;
    EXPECT_DOUBLE_EQ(p->vspeed(), c.v2) << c.what;
    EXPECT_DOUBLE_EQ(p->speed(), speed) << c.what;
    EXPECT_EQ(p->x, c.x2) << c.what;
    EXPECT_EQ(p->y, c.y2) << c.what;
  }
}

TEST_F(Motion, SimpleBounceOffAnOutsideCornerFlipsBoth) {
  make<Block>(100, 100, sBlock);
  // The probe covers 82..97 on both axes. A move of 4 on one axis alone stays clear of the block
  // at 100..115, and only the diagonal move touches it. With neither axis to blame, both flip.
  Probe* p = make<Probe>(82, 82, sBlock);  // up and left of the block's corner
  p->setHspeed(4);
  p->setVspeed(4);
  EXPECT_TRUE(engine::motion::bounce(world, *p, solid(), false));
  EXPECT_DOUBLE_EQ(p->hspeed(), -4);
  EXPECT_DOUBLE_EQ(p->vspeed(), -4);
}

TEST_F(Motion, BounceLeavesFreeMotionAloneAndKnowsWhatItBouncesOff) {
  make<Thing>(100, 0, sBlock);
  Probe* p = make<Probe>(82, 0, sBlock);
  p->setHspeed(4);
  EXPECT_FALSE(engine::motion::bounce(world, *p, solid(), false)) << "a thing is no solid";
  EXPECT_DOUBLE_EQ(p->hspeed(), 4);
  EXPECT_TRUE(engine::motion::bounce(world, *p, kAll, false)) << "but it is something";
  EXPECT_DOUBLE_EQ(p->hspeed(), -4);
  // One step of 1 px takes the right edge from 97 to 98, still short of the thing at 100.
  p->setHspeed(1);
  EXPECT_FALSE(engine::motion::bounce(world, *p, kAll, false)) << "nothing one step ahead";
}

// Headings in degrees before and after the bounce.
struct PreciseCase {
  const char* what;
  double x, y, dir;
  double dir2;
};

// A heading d off a surface facing n leaves at 2n - 180 - d. The wall faces 180, so 30 becomes
// 150; the floor faces 90, so 300 becomes -300, which is 60; the bar faces 135, so 0 becomes 90.
TEST_F(Motion, PreciseBounceReflectsAboutTheSurface) {
  column(300, 0, 10);  // a wall at x 300..315
  row(0, 300, 10);     // a floor at y 300..315
  Instance* ramp = make<Block>(420, 100, sBar);  // a long bar turned 45 degrees: a face toward up-left
  ramp->image_xscale = 4;
  ramp->image_angle = 45;
  const PreciseCase cases[] = {
      {"30 degrees into a wall", 280, 50, 30, 150},
      {"-60 degrees onto a floor", 100, 282, 300, 60},
      {"straight down onto the floor", 100, 282, 270, 90},
      {"right into a 45-degree wall", 390, 60, 0, 90},
  };
  Probe* p = make<Probe>(0, 0, sCentred);
  for (const auto& c : cases) {
    p->x = c.x;
    p->y = c.y;
    p->motionSet(c.dir, 6);
    // Let it fly until it bounces.
    bool bounced = false;
    // The limit of 40 steps ends the loop when no bounce comes, and the assertion after it then
    // names the case.
    for (int t = 0; t < 40 && !bounced; ++t) {
      bounced = engine::motion::bounce(world, *p, solid(), true);
      if (!bounced) p->x += p->hspeed(), p->y += p->vspeed();
    }
    ASSERT_TRUE(bounced) << c.what;
    // The difference is taken as an angle, so that 359 and 1 count as 2 degrees apart and not 358.
    EXPECT_NEAR(engine::angleDifference(p->direction(), c.dir2), 0, 1.0) << c.what;
    EXPECT_NEAR(p->speed(), 6, 1e-9) << c.what;
    // A probe left overlapping the surface would start its next step already blocked.
    EXPECT_FALSE(placeMeeting(world, *p, p->x, p->y, solid())) << c.what;
  }
}

TEST_F(Motion, PreciseBounceOffASlopeTurnsAFallSideways) {
  // A right triangle with its right angle at the bottom right: its surface faces up and left.
  auto* s = make<Slope>(200, 200, sSlope);
  s->image_xscale = 4;
  s->image_yscale = 4;  // 64 x 64: a 45-degree face
  Probe* p = make<Probe>(220, 150, sSmall);
  p->motionSet(270, 5);
  bool bounced = false;
  for (int t = 0; t < 40 && !bounced; ++t) {
    bounced = engine::motion::bounce(world, *p, solid(), true);
    // The fall has no sideways part, so moving y is enough.
    if (!bounced) p->y += p->vspeed();
  }
  ASSERT_TRUE(bounced);
  EXPECT_NEAR(engine::angleDifference(p->direction(), 180), 0, 1.0) << "a fall onto a 45-degree face goes left";
}

TEST_F(Motion, MoveTowardsAimsTheBuiltInMotion) {
  Probe* p = make<Probe>(10, 10, sSmall);
  // The way to the point is 30 across and 40 down, 50 long. Speed 5 along it gives 3 and 4.
  engine::motion::moveTowards(*p, 40, 50, 5);
  EXPECT_NEAR(p->hspeed(), 3, 1e-9);
  EXPECT_NEAR(p->vspeed(), 4, 1e-9);
  engine::motion::moveTowards(*p, 10, 10, 2);
  // The zero distance gives no heading, so the old one stays with the new speed: 2 x 3/5 = 1.2 and
  // 2 x 4/5 = 1.6.
  EXPECT_NEAR(p->hspeed(), 1.2, 1e-9) << "at the point itself the direction stays";
  world.step();
  EXPECT_NEAR(p->x, 11.2, 1e-9);
  EXPECT_NEAR(p->y, 11.6, 1e-9);
}

TEST_F(Motion, GravityAlongItsDirectionAndFriction) {
  Probe* p = make<Probe>(100, 100, sSmall);
  p->gravity = 1;
  p->gravity_direction = 0;  // pulls to the right
  // Gravity is added before the move: speed 1 takes x to 101, then speed 2 to 103. Adding it after
  // the move would end at 101.
  world.step();
  world.step();
  EXPECT_NEAR(p->x, 103, 1e-9);
  EXPECT_NEAR(p->y, 100, 1e-9);
  p->gravity = 0;
  p->friction = 0.5;
  world.step();  // speed 2 -> 1.5
  EXPECT_NEAR(p->x, 104.5, 1e-9);
  // Two of the five steps still move it, at speeds 1 and 0.5. The others run at 0 and would show a
  // friction that goes on into negative speed.
  for (int k = 0; k < 5; ++k) world.step();
  EXPECT_NEAR(p->speed(), 0, 1e-12) << "friction stops, never reverses";
  EXPECT_NEAR(p->x, 106, 1e-9);  // 1.5 + 1 + 0.5
}

TEST_F(Motion, PotentialStepGoesStraightWhenTheWayIsClear) {
  Probe* p = make<Probe>(50, 100, sCentred);
  p->motionSet(90, 2);  // its own travel is not touched
  EXPECT_FALSE(engine::motion::potentialStep(world, *p, 150, 100, 8, solid()));
  EXPECT_NEAR(p->x, 58, 1e-9);
  EXPECT_NEAR(p->y, 100, 1e-9);
  EXPECT_NEAR(p->direction(), 90, 1e-9);
  EXPECT_NEAR(p->speed(), 2, 1e-9);
  // Only 5 px remain of a step of 8, so it must land on the goal exactly and not overshoot it.
  p->x = 145;
  EXPECT_TRUE(engine::motion::potentialStep(world, *p, 150, 100, 8, solid())) << "within a step: arrives";
  EXPECT_EQ(p->x, 150);
}

TEST_F(Motion, PotentialStepReachesAPointRoundAWall) {
  column(150, 40, 8);  // a wall at x 150..165, y 40..167, right between start and goal
  Probe* p = make<Probe>(60, 100, sCentred);
  bool reached = false;
  int steps = 0;
  for (; steps < 300 && !reached; ++steps) {
    reached = engine::motion::potentialStep(world, *p, 260, 100, 4, solid());
    ASSERT_FALSE(placeMeeting(world, *p, p->x, p->y, solid())) << "step " << steps << " went into the wall";
    world.step();
  }
  EXPECT_TRUE(reached) << "stuck at " << p->x.get() << ", " << p->y.get();
  EXPECT_EQ(p->x, 260);
  EXPECT_EQ(p->y, 100);
  // The straight way is 200 px, or 50 steps of 4. The bound leaves room for going round the wall
  // but not for drifting back and forth.
  EXPECT_LT(steps, 120) << "a detour, not a wander";
}

}  // namespace
