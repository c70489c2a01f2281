#include "game/platformer/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/gfx/recording_renderer.h"

#include "engine/base/mathutil.h"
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

namespace {

// One segment of a bolt as drawn: four lines over the same two points.
struct Segment {
  double x1, y1, x2, y2;
};

std::vector<Segment> segmentsOf(const std::vector<const engine::gfx::DrawCall*>& lines) {
  std::vector<Segment> out;
  for (std::size_t i = 0; i + 3 < lines.size(); i += 4) out.push_back({lines[i]->x, lines[i]->y, lines[i]->args[0], lines[i]->args[1]});
  return out;
}

struct Bolt {
  std::vector<const engine::gfx::DrawCall*> lines, circles;
  double alphaAfter = 0;
};

Bolt drawBolt(std::uint64_t seed, double x1, double y1, double x2, double y2, bool branches, int colour,
              std::unique_ptr<GameWorld>& keep) {
  keep = std::make_unique<GameWorld>();
  auto rec = std::make_unique<engine::gfx::RecordingRenderer>();
  auto* gfx = rec.get();
  keep->setRenderer(std::move(rec));
  keep->effectsRng().seed(seed);
  keep->gfx().setAlpha(0.3);
  quorvel::draw_lightning(*keep, x1, y1, x2, y2, branches, colour);
  Bolt b;
  b.lines = gfx->find("line");
  b.circles = gfx->find("circle");
  b.alphaAfter = keep->gfx().alpha();
  return b;
}

TEST(Lightning, StartsExactlyEndsNearTheTargetAndRestoresAlpha) {
  const int blue = 16711680;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    std::unique_ptr<GameWorld> w;
    const Bolt b = drawBolt(seed, 100, 50, 180, 250, false, blue, w);
    ASSERT_EQ(b.lines.size() % 4, 0u);
    ASSERT_FALSE(b.lines.empty());
    EXPECT_TRUE(b.circles.empty()) << "no glow without branches";
    const auto segs = segmentsOf(b.lines);
    EXPECT_DOUBLE_EQ(segs.front().x1, 100);
    EXPECT_DOUBLE_EQ(segs.front().y1, 50);
    EXPECT_LE(std::fabs(segs.back().x2 - 180), 7);
    EXPECT_LE(std::fabs(segs.back().y2 - 250), 7);
    for (std::size_t i = 1; i < segs.size(); ++i) {
      EXPECT_DOUBLE_EQ(segs[i].x1, segs[i - 1].x2) << "joints are shared";
      EXPECT_DOUBLE_EQ(segs[i].y1, segs[i - 1].y2);
    }
    // Each segment: glow in the colour, two white layers at alpha 0.1, then the white core.
    for (std::size_t i = 0; i < b.lines.size(); i += 4) {
      const double core = b.lines[i + 3]->args[2];
      EXPECT_GE(core, 0.1);
      EXPECT_LE(core, 1);
      EXPECT_NEAR(b.lines[i]->args[2], core + 5, 1e-12);
      EXPECT_NEAR(b.lines[i + 1]->args[2], core + 3, 1e-12);
      EXPECT_NEAR(b.lines[i + 2]->args[2], core + 1, 1e-12);
      EXPECT_EQ(b.lines[i]->colour, blue);
      for (int k = 1; k < 4; ++k) EXPECT_EQ(b.lines[i + k]->colour, 0xFFFFFF);
      for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(b.lines[i + k]->alpha, 0.1);
      EXPECT_DOUBLE_EQ(b.lines[i + 3]->alpha, 1);
    }
    EXPECT_DOUBLE_EQ(b.alphaAfter, 1);
  }
}

TEST(Lightning, SameSeedSameBoltAndBranchesAddSideBoltsAndAGlow) {
  std::unique_ptr<GameWorld> w1, w2;
  const Bolt a = drawBolt(7, 0, 0, 300, 0, true, 255, w1);
  const Bolt b = drawBolt(7, 0, 0, 300, 0, true, 255, w2);
  ASSERT_EQ(a.lines.size(), b.lines.size());
  for (std::size_t i = 0; i < a.lines.size(); ++i) EXPECT_DOUBLE_EQ(a.lines[i]->args[0], b.lines[i]->args[0]);
  int sideBolts = 0;
  for (std::uint64_t seed = 1; seed <= 30; ++seed) {
    std::unique_ptr<GameWorld> w;
    const Bolt bolt = drawBolt(seed, 0, 0, 300, 0, true, 255, w);
    // The glow: three discs in the colour at 0.1, then a white disc of radius 1 to 2.
    ASSERT_EQ(bolt.circles.size(), 4u);
    const double s = bolt.circles[3]->args[0];
    EXPECT_GE(s, 1);
    EXPECT_LE(s, 2);
    EXPECT_NEAR(bolt.circles[0]->args[0], s + 2.5, 1e-12);
    EXPECT_NEAR(bolt.circles[2]->args[0], s + 0.5, 1e-12);
    for (const auto* c : bolt.circles) {
      EXPECT_FALSE(c->outline);
      EXPECT_DOUBLE_EQ(c->x, 0);
      EXPECT_DOUBLE_EQ(c->y, 0);
    }
    EXPECT_EQ(bolt.circles[0]->colour, 255);
    EXPECT_DOUBLE_EQ(bolt.circles[0]->alpha, 0.1);
    EXPECT_EQ(bolt.circles[3]->colour, 0xFFFFFF);
    EXPECT_DOUBLE_EQ(bolt.circles[3]->alpha, 1);
    // Side bolts leave the horizontal main line at 25 to 45 degrees and reach at most 30 px
    // (plus the jitter) from the main bolt: every point stays within 30 + 7 + 7 of the line.
    for (const auto* l : bolt.lines) {
      EXPECT_LE(std::fabs(l->y), 44);
      EXPECT_LE(std::fabs(l->args[1]), 44);
    }
    // A side bolt is drawn just before the main segment it leaves from, so the main bolt picks up
    // again after it with a jump: one jump per side bolt.
    const auto segs = segmentsOf(bolt.lines);
    for (std::size_t i = 1; i < segs.size(); ++i)
      if (segs[i].x1 != segs[i - 1].x2 || segs[i].y1 != segs[i - 1].y2) ++sideBolts;
    EXPECT_DOUBLE_EQ(bolt.alphaAfter, 1);
  }
  EXPECT_GT(sideBolts, 30) << "about one in seven segments grows a side bolt";
}

TEST(Lightning, EqualPointsAndShortBolts) {
  int oneSegment = 0;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    std::unique_ptr<GameWorld> w;
    const Bolt same = drawBolt(seed, 50, 50, 50, 50, false, 255, w);
    const auto segs = segmentsOf(same.lines);
    EXPECT_GE(segs.size(), 1u);
    EXPECT_LE(segs.size(), 2u) << "at most two tiny segments";
    for (const auto& s : segs) {
      EXPECT_LE(std::fabs(s.x2 - 50), 8);
      EXPECT_LE(std::fabs(s.y2 - 50), 8);
    }
    std::unique_ptr<GameWorld> w2;
    const Bolt ten = drawBolt(seed, 0, 0, 10, 0, false, 255, w2);
    if (segmentsOf(ten.lines).size() == 1) ++oneSegment;
  }
  EXPECT_GT(oneSegment, 10) << "with no break point drawn a 10 px bolt is one segment";
}

}  // namespace
