#include "game/hazards/walkers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/collision/collision.h"
#include "game/platformer/particles.h"
#include "game/platformer/player_fixture.h"
#include "game/platformer/push_block.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::Obj_Enemy0;
using quorvel::Obj_Enemy1;
using quorvel::Obj_Enemy2;
using quorvel::Obj_Enemy2_Bullet;
using quorvel::Obj_Enemy3;
using quorvel::Obj_Enemy4;
using quorvel::Obj_Enemy4_Bullet;
using quorvel::oPlayer;
using quorvel::oPushBlock;

namespace col = engine::collision;

constexpr double kFloor = 400;  // top row of the floor in the rooms below

double enemiesKilled(PlayerWorld& w) { return w.save().numberOr("Data_EnemiesKilled", 0); }

// A walker standing on the floor: its feet at the floor's top, its box 24 x 24 above them.
Obj_Enemy0* walker(PlayerWorld& w, double x, double dir = -1) {
  auto* e = w.create<Obj_Enemy0>(x, kFloor);
  e->dir = dir;
  return e;
}

// A small push block: it stands on its bottom centre, its box 32 x 32 above it.
oPushBlock* pushBlock(PlayerWorld& w, double x, double y) {
  auto* b = w.create<oPushBlock>(x, y);
  b->Type = 0;
  return b;
}

// Where the robot touches a walker decides who dies: a y at most 3 px below the walker's top is a
// stomp (the robot bounces as from a jump and the kill is counted), anything lower kills him.
TEST(Walker, StompFromAboveOrDieFromTheSide) {
  struct Case {
    const char* what;
    double below;  // the robot's y less the walker's box top
    double dx;     // the robot's x less the walker's
    bool stomped;
  } cases[] = {
      {"landing 3 px into it", 3, 0, true},
      {"landing well on top", -6, 4, true},
      {"4 px into it", 4, 0, false},
      {"from the side", 12, 16, false},
      {"from below", 24, 0, false},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    w.save().set("Data_EnemiesKilled", 4);
    auto* e = walker(w, 500, 1);
    const double top = w.bbox(*e).top;
    ASSERT_EQ(top, kFloor - 24);
    // The walker steps 3 px right before it looks for the robot: he stands where it arrives.
    oPlayer* p = w.robot(503 + c.dx, top + c.below);
    p->v = 4;
    const double jump = p->jumpHeight;
    ASSERT_EQ(jump, 7) << "the jump speed at the plain movement factor";
    e->onStep();
    if (c.stomped) {
      EXPECT_FALSE(e->alive()) << c.what;
      ASSERT_EQ(quorvel::livingRobot(w), p) << c.what;
      EXPECT_EQ(p->v, -jump) << c.what;
      EXPECT_EQ(p->state, oPlayer::JUMP) << c.what;
      EXPECT_EQ(enemiesKilled(w), 5) << c.what;
      EXPECT_EQ(w.count("oBlood"), 15) << c.what;
      EXPECT_EQ(w.count("Obj_PlayerDie"), 0) << c.what;
    } else {
      EXPECT_TRUE(e->alive()) << c.what;
      EXPECT_EQ(quorvel::livingRobot(w), nullptr) << c.what;
      ASSERT_EQ(w.count("Obj_PlayerDie"), 1) << c.what;
      EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound") << c.what;
      EXPECT_EQ(w.count("oBlood"), 40) << c.what;
      EXPECT_EQ(enemiesKilled(w), 4) << c.what;
    }
  }
}

// A push block that falls on a walker from above crushes it, with blood but without counting it;
// one standing beside it on the same floor only turns it round.
TEST(Walker, APushBlockFromHighAboveCrushesOneBesideTurns) {
  struct Case {
    const char* what;
    double blockY;  // the block's bottom
    bool crushed;
  } cases[] = {
      {"falling into its top, the block's bottom 16 px above its feet", kFloor - 16, true},
      {"its bottom 1 px above its feet", kFloor - 1, true},
      {"on the floor beside it", kFloor, false},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    auto* e = walker(w, 500, 1);
    pushBlock(w, 496, c.blockY);  // overlaps the walker wherever it steps this frame
    e->onStep();
    EXPECT_EQ(e->alive(), !c.crushed) << c.what;
    EXPECT_EQ(w.count("oBlood"), c.crushed ? 15 : 0) << c.what;
    if (!c.crushed) EXPECT_EQ(e->dir, -1) << c.what;
    EXPECT_EQ(enemiesKilled(w), 0) << c.what;
  }
}

// The whole fall in play: a walker pacing in a slot one block wide, a push block dropped into it.
TEST(Walker, APushBlockDroppedIntoItsSlotCrushesIt) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 1200, kFloor);
  w.block(468, kFloor - 32);
  w.block(532, kFloor - 32);
  auto* e = walker(w, 516);
  auto* b = pushBlock(w, 516, kFloor - 200);
  const engine::InstanceId id = e->id();
  int frames = 0;
  while (w.find(id) && frames < 60) {
    w.step();
    ++frames;
    if (w.find(id)) {
      EXPECT_GE(e->x, 512) << "kept in the slot, frame " << frames;
      EXPECT_LE(e->x, 520) << "kept in the slot, frame " << frames;
    }
  }
  EXPECT_EQ(w.find(id), nullptr) << "crushed";
  EXPECT_LT(b->y, kFloor) << "by the block still falling";
  EXPECT_EQ(enemiesKilled(w), 0);
  EXPECT_EQ(w.count("oBlood"), 15);
}

// It walks out over the end of its floor until, 6 px further on, no part of it would stand on a
// block; then it turns back, so it never falls off.
TEST(Walker, TurnsAtTheLedgeWithoutFalling) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(400, 527, kFloor);  // four blocks: columns 400 .. 527
  auto* e = walker(w, 500, 1);
  double furthest = e->x;
  std::vector<double> turns;
  double lastDir = e->dir;
  for (int i = 0; i < 120; ++i) {
    w.step();
    ASSERT_TRUE(e->alive());
    furthest = std::max(furthest, e->x.get());
    EXPECT_NEAR(e->y, kFloor, 0.5) << "on the floor, frame " << i;
    if (e->dir != lastDir) turns.push_back(e->x);
    lastDir = e->dir;
  }
  EXPECT_EQ(furthest, 536) << "its box reaches 4 px past the last block's edge at most";
  EXPECT_GE(turns.size(), 2u) << "turned at both ends";
  EXPECT_EQ(e->image_xscale, e->dir) << "faces where it walks";
}

// In the air it finds no ground ahead or below, so it turns every frame and drops straight down
// onto the floor, where it walks on.
TEST(Walker, FallsStraightDownOntoTheFloor) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 1200, kFloor);
  auto* e = walker(w, 500);
  e->y = kFloor - 100;
  int frames = 0;
  while (e->vsp != 0 || frames == 0) {
    w.step();
    ++frames;
    ASSERT_LT(frames, 60);
    if (e->vsp != 0) EXPECT_EQ(e->x, 500) << "frame " << frames;
  }
  EXPECT_EQ(w.bbox(*e).bottom + 1, kFloor) << "stands on the floor";
  const double landedX = e->x;
  w.step();
  EXPECT_EQ(std::fabs(e->x - landedX), 3) << "and walks on";
}

// What stands in its way turns it round; it first walks up against a wall.
TEST(Walker, TurnsAtWallsOtherEnemiesAndPushBlocks) {
  struct Case {
    const char* what;
    const char* kind;
    double x, y;
    double wantX;  // where the walker ends its step
  } cases[] = {
      {"a plain block 2 px ahead: it walks up against it", "oBlock", 514, kFloor - 32, 502},
      {"another walker 2 px ahead", "Obj_Enemy0", 526, kFloor, 502},
      {"a crawler (another enemy) 2 px ahead", "Obj_Enemy3", 522, kFloor - 8, 502},
      {"a push block beside it: it steps in and turns", "oPushBlock", 530, kFloor, 503},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    auto* e = walker(w, 500, 1);
    auto* other = w.create(c.kind, c.x, c.y);
    ASSERT_NE(other, nullptr) << c.what;
    if (auto* b = dynamic_cast<oPushBlock*>(other)) b->Type = 0;
    e->onStep();
    EXPECT_EQ(e->dir, -1) << c.what;
    EXPECT_EQ(e->x, c.wantX) << c.what;
  }
}

// An eye bullet ends a walker silently and a crawler with blood; neither counts.
TEST(Walker, AnEyeBulletKillsWalkersSilentlyAndCrawlersBleeding) {
  for (bool crawler : {false, true}) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    engine::Instance* e = crawler ? static_cast<engine::Instance*>(w.create<Obj_Enemy3>(500, kFloor - 8))
                                  : walker(w, 500);
    w.zone("Obj_BulletTurret", 484, kFloor - 40);
    e->onStep();
    EXPECT_FALSE(e->alive()) << (crawler ? "crawler" : "walker");
    EXPECT_EQ(w.count("oBlood"), crawler ? 40 : 0);
    EXPECT_EQ(enemiesKilled(w), 0);
  }
}

// A room's dir sends a walker right from its first step; without one it walks left.
TEST(Walker, TheRoomsDirIsReadAtTheFirstStep) {
  PlayerWorld w;
  testing_support::RoomBuilder b("Room_WalkerDir");
  b.size(2000, 1000);
  for (double x = 0; x <= 1200; x += 32) b.place("oBlock", x, kFloor);
  b.place("Obj_Enemy0", 300, kFloor, {{"dir", engine::Value(1.0)}});
  b.place("Obj_Enemy0", 700, kFloor);
  b.addTo(w);
  w.start();
  w.step();
  ASSERT_EQ(w.count("Obj_Enemy0"), 2);
  EXPECT_EQ(w.nth<Obj_Enemy0>(0)->x, 303);
  EXPECT_EQ(w.nth<Obj_Enemy0>(1)->x, 697);
}

// A sense other than -1 or 1 is taken as the nearer of the two, with one warning: a sense of 0
// would scale the walker to nothing.
TEST(Walker, ASenseOtherThanLeftOrRightIsMendedOnce) {
  struct Case {
    double dir, want;
  } cases[] = {{0, -1}, {2.5, 1}, {-7, -1}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    auto* e = walker(w, 500, c.dir);
    e->onStep();
    e->onStep();
    EXPECT_EQ(e->dir, c.want) << c.dir;
    EXPECT_EQ(e->image_xscale, c.want) << c.dir;
    EXPECT_EQ(e->x, 500 + 6 * c.want) << c.dir;
    EXPECT_EQ(w.log().countCode("walker.dir"), 1u) << c.dir;
  }
}

// The patroller paces 160 px legs through anything: at the left turn both moves fall in one
// frame, so it turns 158 px left of its start; at the right turn it stands at its start.
TEST(Patroller, PacesOneHundredAndSixtyPixelLegs) {
  PlayerWorld w;
  w.enterRoom();
  w.block(880, 380);  // a wall in its way changes nothing
  auto* e = w.create<Obj_Enemy1>(1000, 400);
  std::vector<double> xs;
  for (int i = 0; i < 240; ++i) {
    e->onStep();
    xs.push_back(e->x);
  }
  EXPECT_EQ(xs[0], 998);
  EXPECT_EQ(xs[79], 842) << "the turning frame";
  EXPECT_EQ(*std::min_element(xs.begin(), xs.end()), 842);
  EXPECT_EQ(*std::max_element(xs.begin(), xs.end()), 1000);
  EXPECT_EQ(xs[158], 1000) << "back at the start";
  EXPECT_EQ(xs[159], 998);
  EXPECT_EQ(xs[238], 842) << "the next left turn, 160 frames after the first";
}

// The mortar shows its warning frame over the 20 frames before each volley, lobs two bullets 30
// frames after its creation and every 130 frames after that.
TEST(Mortar, WarnsThenLobsTwoBulletsEveryHundredAndThirtyFrames) {
  PlayerWorld w;
  w.enterRoom();
  auto* m = w.create<Obj_Enemy2>(300, 300);
  std::vector<int> volleys;
  std::vector<int> warnings;  // frames that show the warning frame
  int before = 0;
  for (int f = 1; f <= 300; ++f) {
    w.step();
    const int now = w.count("Obj_Enemy2_Bullet");
    if (now > before) {
      volleys.push_back(f);
      EXPECT_EQ(now - before, 2) << "frame " << f;
      if (volleys.size() == 1) {
        std::set<double> hs;
        for (auto* b : w.all(w.kinds().id<Obj_Enemy2_Bullet>())) {
          hs.insert(b->hspeed());
          EXPECT_EQ(b->xstart, 308);
          EXPECT_EQ(b->ystart, 300);
          EXPECT_EQ(b->depth, 9);
        }
        EXPECT_EQ(hs, (std::set<double>{-2, 2}));
      }
    }
    before = now;
    if (m->image_index == 1) warnings.push_back(f);
  }
  EXPECT_EQ(volleys, (std::vector<int>{30, 160, 290}));
  // Frames 10 .. 29 read the timer at 20 .. 1; in the volley's own frame it reads 130 again.
  EXPECT_EQ(warnings.front(), 10);
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(), [](int f) { return f <= 30; }), 20);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), 30), 0);
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), 140), 1);
}

// Both enemies' bullets end the same way: on the robot (crushed), on the terrain, a saw or
// static spikes (dust); popping spikes let them through.
TEST(EnemyBullets, EndOnTheRobotTheTerrainSawsAndStaticSpikes) {
  struct Case {
    const char* what;
    const char* kind;  // placed with the plain block's box over the bullet
    bool ends, robotDies;
  } cases[] = {
      {"the robot", "oPlayer", true, true},
      {"a plain block", "oBlock", true, false},
      {"a transparent block", "oBlockTransparent", true, false},
      {"a saw", "Obj_Sierra", true, false},
      {"static spikes", "Obj_Pinchos", true, false},
      {"popping spikes", "Obj_PinchosSalir", false, false},
  };
  for (bool star : {false, true}) {
    for (const Case& c : cases) {
      const std::string what = std::string(star ? "star bullet, " : "mortar bullet, ") + c.what;
      PlayerWorld w;
      w.enterRoom();
      engine::Instance* b = star ? static_cast<engine::Instance*>(w.create<Obj_Enemy4_Bullet>(316, 316))
                                 : w.create<Obj_Enemy2_Bullet>(316, 316);
      if (std::string(c.kind) == "oPlayer") w.robot(316, 316);
      else w.zone(c.kind, 300, 300);
      b->onStep();
      EXPECT_EQ(!b->alive(), c.ends) << what;
      EXPECT_EQ(w.count("Obj_PlayerDie"), c.robotDies ? 1 : 0) << what;
      EXPECT_EQ(w.count("oParticle"), c.ends && !c.robotDies ? 15 : 0) << what;
    }
  }
}

TEST(EnemyBullets, TheMortarBulletFallsInAnArcOntoTheFloor) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 1200, kFloor);
  auto* b = w.create<Obj_Enemy2_Bullet>(500, kFloor - 40);
  b->setHspeed(2);
  b->setVspeed(-4);
  const engine::InstanceId id = b->id();
  double highest = b->y;
  int frames = 0;
  while (w.find(id) && frames < 100) {
    highest = std::min(highest, b->y.get());
    w.step();
    ++frames;
  }
  EXPECT_EQ(w.find(id), nullptr) << "burst on the floor";
  EXPECT_LT(highest, kFloor - 70) << "rose first";
  EXPECT_GT(frames, 40);
}

// Every enemy body but the star turret's kills the robot it touches.
TEST(Enemies, TheirBodiesCrushTheRobot) {
  struct Case {
    const char* kind;
    bool kills;
  } cases[] = {{"Obj_Enemy1", true}, {"Obj_Enemy2", true}, {"Obj_Enemy3", true}, {"Obj_Enemy4", false}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    auto* e = w.create(c.kind, 500, 500);
    const engine::BBox box = w.bbox(*e);
    w.robot((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    w.step();
    EXPECT_EQ(w.count("Obj_PlayerDie"), c.kills ? 1 : 0) << c.kind;
    if (c.kills) EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound") << c.kind;
  }
}

// The crawler keeps the surface on its right: along the top of a lone block it runs right, then
// down the right side, left along the underside and up the left side, and round again.
TEST(Crawler, GoesClockwiseRoundALoneBlock) {
  PlayerWorld w;
  w.enterRoom();
  auto* block = w.block(200, 200);  // columns and rows 200 .. 231
  auto* c = w.create<Obj_Enemy3>(210, 192);  // on the top, its box 202 .. 217 by 184 .. 199
  c->setDirection(0);
  std::vector<double> headings{0};
  for (int i = 0; i < 200; ++i) {
    w.step();
    ASSERT_TRUE(c->alive());
    ASSERT_FALSE(col::instanceMeets(w, *c, 0, 0, *block)) << "never inside the block, frame " << i;
    EXPECT_LE(col::boxGap(w, *c, *block), 4) << "never leaves it, frame " << i;
    if (c->direction() != headings.back()) headings.push_back(c->direction());
    EXPECT_EQ(c->image_angle, c->direction());
  }
  ASSERT_GE(headings.size(), 5u);
  EXPECT_EQ(std::vector<double>(headings.begin(), headings.begin() + 5), (std::vector<double>{0, 270, 180, 90, 0}));
}

// The heading it picks for itself, and the wall it climbs at an inner corner.
TEST(Crawler, StartsAwayFromASolidOnItsLeftAndClimbsAWallAhead) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 1200, kFloor);
  w.block(532, kFloor - 32);  // columns 532 .. 563
  w.block(700, kFloor - 32);  // columns 700 .. 731
  auto* free = w.create<Obj_Enemy3>(300, kFloor - 8);
  auto* byWall = w.create<Obj_Enemy3>(572, kFloor - 8);  // its box starts at column 564
  EXPECT_EQ(free->direction(), 180);
  EXPECT_EQ(byWall->direction(), 0);
  EXPECT_EQ(free->speed(), 3);
  // Running right along the floor, the floor on its right, into a wall: it turns up the wall.
  free->destroySelf();
  int frames = 0;
  while (byWall->direction() == 0 && frames < 60) {
    w.step();
    ++frames;
  }
  EXPECT_EQ(byWall->direction(), 90);
  EXPECT_EQ(w.bbox(*byWall).right, 699) << "against the wall";
  w.step();
  EXPECT_EQ(byWall->direction(), 90) << "climbing";
  EXPECT_LT(byWall->y, kFloor - 8 - 3);
}

// A push block from high above crushes a crawler with blood; a lower one it ignores.
TEST(Crawler, APushBlockFromHighAboveCrushesIt) {
  // The block's bottom 4 px above the crawler's centre, or on the crawler's floor.
  for (double blockY : {kFloor - 8 - 4.0, kFloor}) {
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 1200, kFloor);
    auto* c = w.create<Obj_Enemy3>(500, kFloor - 8);
    pushBlock(w, 490, blockY);
    c->onStep();
    const bool crushed = blockY < kFloor - 8;
    EXPECT_EQ(c->alive(), !crushed) << blockY;
    EXPECT_EQ(w.count("oBlood"), crushed ? 40 : 0) << blockY;
  }
}

// The star turret's stars: eight bullets 45 degrees apart at speed 4 from its placed rotation,
// the next star turned 22.5 degrees, so the volleys alternate between two stars.
TEST(StarTurret, VolleysAlternateByHalfAGap) {
  PlayerWorld w;
  w.enterRoom(4000, 4000);
  auto* t = w.create<Obj_Enemy4>(2000, 2000);
  t->image_angle = 10;
  std::vector<std::vector<double>> stars;
  std::vector<int> at;
  std::set<engine::InstanceId> seen;
  for (int f = 1; f <= 60 + 90 * 3; ++f) {
    w.step();
    std::vector<double> star;
    for (auto* b : w.all(w.kinds().id<Obj_Enemy4_Bullet>())) {
      if (!seen.insert(b->id()).second) continue;
      star.push_back(b->direction());
      EXPECT_DOUBLE_EQ(b->speed(), 4);
      EXPECT_EQ(b->depth, 16);
    }
    if (!star.empty()) {
      std::sort(star.begin(), star.end());
      stars.push_back(star);
      at.push_back(f);
    }
  }
  ASSERT_EQ(stars.size(), 4u);
  EXPECT_EQ(at, (std::vector<int>{60, 150, 240, 330}));
  for (std::size_t s = 0; s < stars.size(); ++s) {
    ASSERT_EQ(stars[s].size(), 8u);
    const double first = std::fmod(10 + 22.5 * s, 45);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(stars[s][i], first + 45 * i, 1e-9) << "star " << s;
  }
  EXPECT_NEAR(t->image_angle, 10 + 90, 1e-9);
}

// Far from the view the culling puts plain blocks to sleep while a walker keeps running: on them
// it falls out of the level; on the blocks that never sleep it walks on.
TEST(Walker, FarFromTheViewItWalksOnBlocksThatNeverSleep) {
  struct Case {
    const char* ground;
    bool falls;
  } cases[] = {{"oBlock", true}, {"oBlockNoDeactivation", false}};
  for (const Case& c : cases) {
    PlayerWorld w;
    testing_support::RoomBuilder b("Room_WalkerFar");
    b.size(4000, 1000).view(0, 0, 640, 360);
    for (double x = 0; x < 640; x += 32) b.place("oBlock", x, kFloor);
    for (double x = 2400; x < 3200; x += 32) b.place(c.ground, x, kFloor);
    b.place("Obj_Controller", 0, 0);
    b.addTo(w);
    w.start();
    w.robot(100, kFloor - 8);
    auto* e = walker(w, 2800);
    const engine::InstanceId id = e->id();
    for (int f = 0; f < 60; ++f) w.step();
    auto* still = static_cast<Obj_Enemy0*>(w.find(id));
    if (c.falls) {
      EXPECT_TRUE(!still || still->y > kFloor + 32) << c.ground;
    } else {
      ASSERT_NE(still, nullptr) << c.ground;
      EXPECT_NEAR(still->y, kFloor, 1) << c.ground;
      EXPECT_NE(still->x, 2800) << c.ground << ": it walks on";
    }
  }
}

}  // namespace
