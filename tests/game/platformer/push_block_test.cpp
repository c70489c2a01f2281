// Push blocks: the fall and its cap, friction, landing with a rider, pushes along a row, enemies
// and stacks, the return of types 2 and 3, and what destroys them. Fade and breakable blocks.
//
// A push block stands on its bottom-centre point: a small one at (x, y) covers x - 16 .. x + 15
// and y - 32 .. y - 1, so one placed at a floor's top row rests on the floor.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/collision/collision.h"
#include "game/hazards/hazards.h"
#include "game/platformer/blocks.h"
#include "game/platformer/movers.h"
#include "game/platformer/push_block.h"
#include "player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::oPlayer;
using quorvel::oPushBlock;

constexpr double kFloor = 320;

oPushBlock* block(PlayerWorld& w, double x, double y, double type = 0) {
  auto* b = w.create<oPushBlock>(x, y);
  b->Type = type;
  return b;
}

TEST(PushBlock, FallsFasterUntilSixteenAndNoFaster) {
  PlayerWorld w;
  w.enterRoom(2000, 4000);
  auto* b = block(w, 500, 100);
  for (int f = 1; f <= 40; ++f) {
    w.step();
    EXPECT_DOUBLE_EQ(b->v, std::min(0.5 * f, 16.0)) << "frame " << f;
  }
  // Whole pixels, ceil(v) a frame: 0.5 + 1 + ... (rounded up) to frame 32, then 16 a frame.
  double fallen = 0;
  for (int f = 1; f <= 40; ++f) fallen += std::ceil(std::min(0.5 * f, 16.0));
  EXPECT_EQ(b->y, 100 + fallen);
}

TEST(PushBlock, FrictionIsStrongOnTheGroundAndWeakInTheAir) {
  struct Case {
    const char* where;
    bool onFloor;
    double h, wantH, wantDx;
  } cases[] = {
      {"ground", true, 5, 4.34, 5},
      {"ground, slow", true, 0.5, 0, 0},
      {"air", false, 5, 4.9, 5},
      {"air, leftward", false, -3, -2.9, -3},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    auto* b = block(w, 500, c.onFloor ? kFloor : 100);
    b->h = c.h;
    w.step();
    EXPECT_NEAR(b->h, c.wantH, 1e-9) << c.where;
    EXPECT_EQ(b->x, 500 + c.wantDx) << c.where;
  }
}

// A robot riding a falling block comes down with it and stands on it when it lands, not one
// pixel inside it (which would crush him).
TEST(PushBlock, ARiderLandsWithItAndStaysOnTop) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 1200, kFloor);
  auto* b = block(w, 500, kFloor - 40);  // 40 px above the floor
  oPlayer* p = w.robot(500, kFloor - 40 - 32 - 8);
  for (int f = 0; f < 30; ++f) w.step();
  EXPECT_EQ(b->y, kFloor);
  ASSERT_NE(w.robotOrNull(), nullptr) << "the robot was crushed on landing";
  EXPECT_EQ(p->y, kFloor - 32 - 8);
  EXPECT_EQ(w.count("Obj_PlayerDie"), 0);
}

TEST(PushBlock, ARisingBlockLiftsItsRiderUnlessACeilingHoldsHim) {
  for (bool ceiling : {false, true}) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    auto* b = block(w, 500, kFloor);
    oPlayer* p = w.robot(500, kFloor - 32 - 8);
    if (ceiling) w.block(484, kFloor - 32 - 16 - 32);  // its bottom row touches the robot's head
    b->v = -3;
    b->onStep();
    EXPECT_EQ(b->y, kFloor - 3);
    EXPECT_EQ(p->y, ceiling ? kFloor - 40 : kFloor - 43) << (ceiling ? "ceiling" : "free");
  }
}

TEST(PushBlock, AFallingBlockPushesARobotBeneathItDown) {
  PlayerWorld w;
  w.enterRoom();
  auto* b = block(w, 500, 300);
  oPlayer* p = w.robot(500, 308);  // its top row 300 touches the block's bottom row 299
  b->v = 3.5;  // 4 after this frame's gravity
  b->onStep();
  EXPECT_EQ(b->y, 304);
  EXPECT_EQ(p->y, 312);
  EXPECT_EQ(p->v, 0);  // the block falling on him stops his own fall
}

TEST(PushBlock, ObstaclesAhead) {
  struct Case {
    const char* what;
    const char* obstacle;  // a kind with the plain block's box 32 px right of the block, or a push block
    double wantH, wantDx, wantOtherH;
  } cases[] = {
      {"nothing", nullptr, 2.34, 3, 0},
      {"a wall", "oBlock", 0, 0, 0},
      {"an enemy", "Obj_Enemy0", 0, 0, 0},
      {"a second push block: it takes the robot's speed, the first keeps its own", "oPushBlock", 2.34, 0, 5.5},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    oPlayer* p = w.robot(100, kFloor - 8);
    p->h = 5.5;
    auto* b = block(w, 500, kFloor);
    b->h = 3;
    engine::Instance* other = nullptr;
    if (c.obstacle && std::string(c.obstacle) == "oPushBlock") other = block(w, 532, kFloor);
    else if (c.obstacle) other = w.zone(c.obstacle, 516, kFloor - 32);
    b->onStep();
    EXPECT_NEAR(b->h, c.wantH, 1e-9) << c.what;
    EXPECT_EQ(b->x, 500 + c.wantDx) << c.what;
    if (auto* ob = dynamic_cast<oPushBlock*>(other)) EXPECT_EQ(ob->h, c.wantOtherH) << c.what;
  }
}

TEST(PushBlock, ABlockOnABlockMovesWithIt) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 1200, kFloor);
  auto* lower = block(w, 500, kFloor);
  auto* upper = block(w, 500, kFloor - 32);
  lower->h = 4;
  for (int f = 0; f < 5; ++f) {
    w.step();
    EXPECT_EQ(upper->x, lower->x) << "frame " << f;
    EXPECT_EQ(upper->y, kFloor - 32);
  }
  EXPECT_GT(lower->x + 0.0, 505);
}

TEST(PushBlock, AfterADeathTypesTwoAndThreeGoBackAndTheOthersStay) {
  struct Case {
    double type;
    const char* sprite;
    bool returns;
  } cases[] = {{0, "sPushBlock", false}, {1, "sPushBlockLarge", false}, {2, "sPushBlock", true}, {3, "sPushBlockLarge", true}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    oPlayer* p = w.robot(100, kFloor - 8);
    auto* b = block(w, 500, kFloor, c.type);
    w.step();
    EXPECT_EQ(b->sprite_index, w.assets().sprite(c.sprite)) << c.type;
    b->h = 5;  // pushed away
    w.stepN(3);
    const double pushedTo = b->x;
    ASSERT_GT(pushedTo, 505);
    w.destroy(p);
    b->h = 2;
    w.step();
    EXPECT_EQ(b->x, c.returns ? 500 : pushedTo + 2) << c.type;
    EXPECT_NEAR(b->h, c.returns ? 0 : 1.34, 1e-9) << c.type;
  }
}

TEST(PushBlock, SawsLavaAndTheRoomsEdgeDestroyIt) {
  struct Case {
    const char* what;
    const char* kind;
    const char* leaves;
    int pieces;
  } cases[] = {{"saw", "Obj_Sierra", "Obj_ParticleBox", 8}, {"lava", "Obj_LavaUP", "oParticle", 22}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    block(w, 500, kFloor);
    w.zone(c.kind, 510, kFloor - 20);
    w.step();
    EXPECT_EQ(w.count("oPushBlock"), 0) << c.what;
    EXPECT_EQ(w.count(c.leaves), c.pieces) << c.what;
  }
  PlayerWorld w;
  w.enterRoom(1000, 400);
  block(w, 500, 380);
  w.stepN(30);
  EXPECT_EQ(w.count("oPushBlock"), 0) << "fell out of the room";
}

// ------------------------------------------------------------------ fade and breakable blocks

struct FadeRoom {
  PlayerWorld w;
  quorvel::oFadeBlock* fade = nullptr;
  oPlayer* robot = nullptr;
  // A fade block at (300, 300), 32 x 32, and the robot standing at (rx, ry) on a block at
  // (fx, fy) when one is given (none: it stands on the fade block).
  FadeRoom(double rx, double ry, double fx, double fy) {
    w.enterRoom();
    fade = w.create<quorvel::oFadeBlock>(300, 300);
    if (fx >= 0) w.block(fx, fy);
    robot = w.robot(rx, ry);
  }
};

TEST(FadeBlock, TouchedOnAnySideItFadesAndIsGoneInItsTenthFrame) {
  struct Case {
    const char* side;
    double rx, ry, fx, fy;
    bool fades;
  } cases[] = {
      {"left", 292, 316, 260, 324, true},
      {"right", 340, 316, 332, 324, true},
      {"top", 316, 292, -1, -1, true},
      {"below", 316, 340, 300, 348, true},
      {"two pixels off the left side", 290, 316, 258, 324, false},
  };
  for (const Case& c : cases) {
    FadeRoom r(c.rx, c.ry, c.fx, c.fy);
    for (int f = 1; f <= 9; ++f) {
      r.w.step();
      ASSERT_EQ(r.w.count("oFadeBlock"), 1) << c.side << " frame " << f;
      EXPECT_NEAR(r.fade->image_alpha, c.fades ? 1 - 0.1 * f : 1, 1e-9) << c.side;
    }
    r.w.step();
    EXPECT_EQ(r.w.count("oFadeBlock"), c.fades ? 0 : 1) << c.side;
    EXPECT_EQ(r.w.count("Obj_FadeBlockPose"), c.fades ? 1 : 0) << c.side;
    EXPECT_EQ(r.robot->y, c.ry) << c.side << ": solid until it vanished";
  }
}

TEST(FadeBlock, ComesBackWhileNoRobotExists) {
  FadeRoom r(316, 292, -1, -1);
  r.w.stepN(10);
  ASSERT_EQ(r.w.count("oFadeBlock"), 0);
  r.w.stepN(5);  // the robot falls on; the block stays gone while it lives
  EXPECT_EQ(r.w.count("oFadeBlock"), 0);
  r.w.destroy(r.robot);
  r.w.step();
  ASSERT_EQ(r.w.count("oFadeBlock"), 1);
  EXPECT_EQ(r.w.count("Obj_FadeBlockPose"), 0);
  auto* back = requireFirst<quorvel::oFadeBlock>(r.w);
  EXPECT_EQ(back->x, 300);
  EXPECT_EQ(back->y, 300);
  EXPECT_FALSE(back->fade);
  EXPECT_EQ(back->image_alpha, 1);
}

TEST(FadeBlock, OfTwoCopiesInOnePlaceOneRemains) {
  PlayerWorld w;
  w.enterRoom();
  w.create<quorvel::oFadeBlock>(300, 300);
  w.create<quorvel::oFadeBlock>(300, 300);
  w.create<quorvel::oFadeBlock>(340, 300);  // beside them, touching nothing
  w.step();
  EXPECT_EQ(w.count("oFadeBlock"), 2);
}

TEST(BreakableBlock, ShowsOneStillFrameOfItsSprite) {
  PlayerWorld w;
  w.enterRoom();
  bool seen[4] = {};
  for (int i = 0; i < 40; ++i) {
    auto* b = w.create<quorvel::Obj_BlockDestruible>(32.0 * i, 300);
    ASSERT_GE(b->image_index, 0);
    ASSERT_LT(b->image_index, 4);
    seen[static_cast<int>(b->image_index)] = true;
  }
  w.stepN(3);
  w.with<quorvel::Obj_BlockDestruible>([](quorvel::Obj_BlockDestruible& b) { EXPECT_EQ(b.image_speed, 0); });
  EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

}  // namespace

namespace {

int warnings(PlayerWorld& w, const std::string& code) {
  int n = 0;
  for (const auto& r : w.log().records())
    if (r.severity == engine::Severity::Warning && r.code == code) ++n;
  return n;
}

// Values no room should give: one warning each, and the block or mover plays on safely.
TEST(BadRoomData, APushBlockTypeOutsideZeroToThreeIsSmallStaysAndWarnsOnce) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 1200, kFloor);
  oPlayer* p = w.robot(100, kFloor - 8);
  auto* b = block(w, 500, kFloor, 7);
  w.step();
  b->h = 4;
  w.stepN(10);  // pushed, and come to rest
  const double x = b->x;
  ASSERT_GT(x, 505);
  w.destroy(p);
  w.stepN(3);
  EXPECT_EQ(b->x, x);
  EXPECT_EQ(b->sprite_index, w.assets().sprite("sPushBlock"));
  EXPECT_EQ(warnings(w, "pushblock.bad_type"), 1);
}

TEST(BadRoomData, ACircleMoverWithRadiusZeroRunsStraightAndWarnsOnce) {
  PlayerWorld w;
  w.enterRoom();
  auto* m = w.create<quorvel::oCircleMover>(500, 500);
  m->radius = 0;
  m->spd = 3;
  w.stepN(10);
  EXPECT_EQ(m->x, 530);
  EXPECT_EQ(m->y, 500);
  EXPECT_EQ(warnings(w, "mover.bad_radius"), 1);
}

}  // namespace
