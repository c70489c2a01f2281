// The crusher (its corridor, charge, pause, return, riders, face-only kill and reset), the aiming
// turret and its bullet, the sniper eye (sight, opening, charge, shot, drain, reach), and the
// content check of a crusher that faces no wall.
//
// The crusher is 32 px deep along its face and 64 px across, round its position; the robot's box
// is 16 x 16 round its position; blocks are 32 x 32 from their top-left corner.
#include "game/hazards/crusher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/rooms/content_check.h"
#include "game/hazards/aiming_turret.h"
#include "game/hazards/conventions.h"
#include "game/hazards/sniper_eye.h"
#include "game/hazards/turret_bullet.h"
#include "game/platformer/player.h"
#include "game/platformer/push_block.h"
#include "game/platformer/player_fixture.h"
#include "support/require.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::Obj_Enemy10;
using quorvel::Obj_Enemy8;
using quorvel::Obj_Enemy9;
using quorvel::Obj_Enemy9_Bullet;
using quorvel::oPlayer;

// A room built in code before it is entered, so the crusher finds its walls when it is created
// as the room places it.
struct Plan {
  engine::RoomDef def;
  explicit Plan(int w = 2000, int h = 1000) {
    def.name = "Room_CrusherTest";
    def.width = w;
    def.height = h;
  }
  Plan& place(const char* kind, double x, double y) {
    engine::PlacedInstance p;
    p.kind = kind;
    p.x = x;
    p.y = y;
    p.label = "instance " + std::to_string(def.instances.size());
    def.instances.push_back(std::move(p));
    return *this;
  }
  Plan& blocks(double x0, double x1, double y) {
    for (double x = x0; x <= x1; x += 32) place("oBlock", x, y);
    return *this;
  }
  Plan& crusher(double x, double y, double rotation, double speed) {
    place("Obj_Enemy8", x, y);
    def.instances.back().angle = rotation;
    def.instances.back().params = {{"MovSpeed", engine::Value(speed)}};
    return *this;
  }
  // Enters the room; answers its first crusher.
  Obj_Enemy8* enter(PlayerWorld& w) const {
    w.addRoom(def);
    w.setRoomOrder({def.name});
    w.start();
    return requireFirst<Obj_Enemy8>(w);
  }
};

// Drops the robot from 3 px above onto what lies under (x, top) and runs until it stands there.
oPlayer* landRobot(PlayerWorld& w, double x, double top) {
  oPlayer* p = w.robot(x, top - 8 - 3);
  w.pumpUntil([&] { return p->onGround; }, 10);
  return p;
}

// An upward crusher at (200, 600) between a floor and a ceiling 250 px above its face, with the
// robot on a ledge beside it inside the band in front of it.
struct UpwardShaft {
  PlayerWorld w;
  Obj_Enemy8* c = nullptr;
  oPlayer* robot = nullptr;
  explicit UpwardShaft(double speed) {
    c = Plan()
            .blocks(128, 320, 616)
            .blocks(160, 224, 302)  // its bottom row is 333
            .place("oBlock", 232, 560)
            .crusher(200, 600, 90, speed)
            .enter(w);
    robot = w.robot(240, 552);
  }
};

TEST(Crusher, MeasuresItsCorridorAlongItsFaceAtCreation) {
  UpwardShaft s(10);
  // Its top (584) meets the ceiling's bottom row (333) at the 2-px offset 252; the end is 16 px on.
  EXPECT_EQ(s.c->PointX, 200);
  EXPECT_EQ(s.c->PointY, 600 - 252 - 16);
  EXPECT_FALSE(s.w.log().contains("faces no solid"));
}

// At rotation 90 with MovSpeed 10: up at 10 px a frame to the ceiling, 30 frames still, down at 5
// to the floor, 30 frames still, then ready: the robot still in the band starts the next charge.
TEST(Crusher, ChargesUpAtItsSpeedPausesAndReturnsAtHalf) {
  UpwardShaft s(10);
  std::vector<double> moves;
  for (int f = 0; f < 200; ++f) {
    const double before = s.c->y;
    s.w.step();
    moves.push_back(s.c->y - before);
  }
  ASSERT_NE(s.w.robotOrNull(), nullptr) << "beside the crusher, the robot is never touched by its face";
  // Runs of equal moves: (move, frames).
  std::vector<std::pair<double, int>> runs;
  for (double m : moves) {
    if (!runs.empty() && runs.back().first == m) ++runs.back().second;
    else runs.push_back({m, 1});
  }
  ASSERT_GE(runs.size(), 5u);
  EXPECT_EQ(runs[0].first, 0) << "setting up";
  EXPECT_EQ(runs[1], std::make_pair(-10.0, 25)) << "250 px up at 10";
  EXPECT_EQ(runs[2], std::make_pair(0.0, 30)) << "the pause at the ceiling";
  EXPECT_EQ(runs[3], std::make_pair(5.0, 50)) << "250 px back down at 5";
  EXPECT_EQ(runs[4], std::make_pair(0.0, 30)) << "the pause at home";
  ASSERT_GE(runs.size(), 6u);
  EXPECT_EQ(runs[5].first, -10) << "charges again: the robot is still in its corridor";
  EXPECT_EQ(s.c->InitialSpeed, -10) << "negated for rotation 90";
}

TEST(Crusher, TheRobotsDeathPutsItBackAtItsPlaceIdle) {
  UpwardShaft s(10);
  s.w.pumpUntil([&] { return s.c->y <= 500; }, 40);
  ASSERT_TRUE(s.c->Attack);
  quorvel::Scr_CrushKill(s.w, *s.robot);
  s.w.step();
  EXPECT_EQ(s.c->y, 600);
  EXPECT_FALSE(s.c->Attack);
  EXPECT_FALSE(s.c->Crashed);
  EXPECT_TRUE(s.c->CanCrash);
  EXPECT_EQ(s.c->MovSpeed, s.c->InitialSpeed);
  EXPECT_EQ(s.c->image_index, 0);
  EXPECT_LT(s.c->timer[Obj_Enemy8::kPauseTimer], 0);
  s.w.stepN(5);
  EXPECT_EQ(s.c->y, 600) << "it stays while no robot exists";
}

// A horizontal crusher at (200, 400) on a floor, facing right toward a wall at x 500 with room
// behind it up to a wall at x 40.
struct RightwardCorridor {
  PlayerWorld w;
  Obj_Enemy8* c = nullptr;
  explicit RightwardCorridor(double speed) {
    c = Plan()
            .blocks(0, 640, 432)
            .place("oBlock", 500, 368)
            .place("oBlock", 500, 400)
            .place("oBlock", 40, 368)
            .place("oBlock", 40, 400)
            .crusher(200, 400, 0, speed)
            .enter(w);
  }
};

TEST(Crusher, KillsOnlyWithItsFace) {
  {
    SCOPED_TRACE("in front, in its corridor");
    RightwardCorridor s(4);
    s.w.robot(400, 424);
    ASSERT_TRUE(s.w.pumpUntil([&] { return s.w.robotOrNull() == nullptr; }, 100));
    ASSERT_EQ(s.w.count("Obj_PlayerDie"), 1);
    EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(s.w)->Type, "CrushSound");
    EXPECT_GT(s.w.count("oBlood"), 0);
    s.w.step();
    EXPECT_EQ(s.c->x, 200) << "back at its place once the robot is gone";
  }
  {
    SCOPED_TRACE("standing on it, idle and charging");
    RightwardCorridor s(4);
    oPlayer* p = landRobot(s.w, 200, 368);
    ASSERT_EQ(p->platformTarget, s.c->id());
    s.w.stepN(5);
    EXPECT_EQ(s.w.robotOrNull(), p);
  }
}

TEST(Crusher, CarriesItsRiderBothWaysAndPushesWhatIsAtItsBack) {
  {
    SCOPED_TRACE("a rider on top");
    RightwardCorridor s(4);
    oPlayer* p = landRobot(s.w, 200, 368);
    ASSERT_EQ(p->platformTarget, s.c->id());
    s.w.stepN(2);
    s.c->Attack = true;  // the charge, as a robot in its corridor would start it
    const double offset = p->x - s.c->x;
    double furthest = s.c->x;
    for (int f = 0; f < 200 && s.w.robotOrNull(); ++f) {
      s.w.step();
      furthest = std::max(furthest, s.c->x.get());
      ASSERT_EQ(p->x - s.c->x, offset) << "frame " << f;
    }
    EXPECT_EQ(furthest, 500 - 16) << "rode it to the wall";
    EXPECT_LT(s.c->x, furthest) << "and back";
    EXPECT_EQ(s.w.robotOrNull(), p);
  }
  {
    SCOPED_TRACE("behind it while it backs off");
    RightwardCorridor s(4);
    oPlayer* p = s.w.robot(150, 424);
    s.w.stepN(3);
    s.c->Attack = true;
    ASSERT_TRUE(s.w.pumpUntil([&] { return s.c->Crashed && s.c->timer[Obj_Enemy8::kPauseTimer] <= 0; }, 200));
    ASSERT_TRUE(s.w.pumpUntil([&] { return p->x < 150; }, 200));
    EXPECT_EQ(s.w.robotOrNull(), p) << "its back does not kill";
    EXPECT_EQ(p->x + 8, s.c->x - 16) << "pushed ahead of its back";
  }
}

TEST(Crusher, CarriesPushBlocksThatLieOnIt) {
  PlayerWorld w;
  // Faces down onto the floor under a ceiling far above.
  auto* c = Plan().blocks(128, 288, 100).blocks(0, 640, 632).crusher(200, 600, 270, 4).enter(w);
  auto* b = w.create<quorvel::oPushBlock>(200, 584);  // its position is its bottom centre
  b->Type = 0;
  w.robot(600, 624);
  w.stepN(3);
  ASSERT_EQ(b->y, 584) << "resting on it";
  c->Crashed = true;  // backing off: up
  c->MovSpeed = -2;
  w.stepN(5);
  EXPECT_EQ(c->y, 590);
  EXPECT_EQ(b->y, 574) << "lifted with it";
}

TEST(Crusher, InAnOpenRoomItsMeasureEndsAtTheRoomsEdge) {
  PlayerWorld w;
  auto* c = Plan(2000, 1000).crusher(100, 300, 0, 12).crusher(500, 300, 90, 12).enter(w);
  EXPECT_TRUE(w.log().contains("faces no solid: its corridor ends at the room's edge"));
  EXPECT_GE(c->PointX, 1999);
  EXPECT_LE(c->PointX, 2003);
  EXPECT_EQ(c->PointY, 300);
  auto* up = w.nth<Obj_Enemy8>(1);
  EXPECT_GE(up->PointY, -3);
  EXPECT_LE(up->PointY, 1);
  // A charge there stops at the edge as at a wall and comes back.
  w.robot(1500, 300);
  c->Attack = true;
  w.stepN(400);
  EXPECT_LE(w.bbox(*c).right, 1999);
  EXPECT_EQ(c->x, 100) << "home again";
}

TEST(Crusher, AnUnusableSpeedIsRefusedAndItStaysStill) {
  PlayerWorld w;
  auto* c = Plan().blocks(0, 640, 432).place("oBlock", 500, 368).crusher(200, 400, 0, 0).enter(w);
  w.robot(400, 424);
  w.stepN(40);
  EXPECT_TRUE(w.log().contains("MovSpeed 0, not a positive whole number of px per frame: it stays still"));
  EXPECT_EQ(c->x, 200);
  EXPECT_NE(w.robotOrNull(), nullptr);
}

TEST(Crusher, ARoomThatPlacesItWithoutItsSpeedOrTurnedOddlyIsRefused) {
  PlayerWorld w;
  const auto& k = w.kinds();
  const engine::FieldSpec* f = k.findField(k.id<Obj_Enemy8>(), "MovSpeed");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->required);
  EXPECT_TRUE(k.placedAtRightAnglesOnly(k.id<Obj_Enemy8>()));
  EXPECT_TRUE(k.isA(k.id<Obj_Enemy8>(), k.find("oParSolid"))) << "the robot stands on it";
}

// ------------------------------------------------------------------ the content check

engine::RoomDef roomWithCrusher(bool wall) {
  testing_support::RoomBuilder b("Room_CrusherCheck");
  b.size(640, 360);
  b.place("Obj_Enemy8", 100, 100, {{"MovSpeed", engine::Value(4.0)}});
  if (wall) b.place("oBlock", 400, 64);
  return b.build();
}

TEST(CrusherContentCheck, NamesTheCrusherThatFacesNoSolid) {
  PlayerWorld w;
  EXPECT_EQ(quorvel::checkCrusherCorridors(w, roomWithCrusher(true)), 0);
  EXPECT_FALSE(w.log().contains("faces no solid"));
  EXPECT_EQ(quorvel::checkCrusherCorridors(w, roomWithCrusher(false)), 1);
  EXPECT_TRUE(w.log().contains("CONTENT: Room_CrusherCheck: instance 0: the crusher (Obj_Enemy8) faces no solid"));
  EXPECT_EQ(w.instances().size(), 0u) << "what it placed to measure is gone again";
}

TEST(CrusherContentCheck, TheContentCheckRunsItOnEveryRoom) {
  testing_support::TempDir dir;
  dir.write("sprites/sprites.json", R"({"sprites":[{"name":"sBlock","width":32,"height":32},
      {"name":"Spr_Enemy8","width":32,"height":64,"xorig":16,"yorig":32}]})");
  dir.write("sounds/sounds.json", R"({"sounds":[]})");
  dir.write("rooms/order.txt", "Room_Open\n");
  dir.write("rooms/Room_Open.tmj", R"({"type":"map","orientation":"orthogonal","width":20,"height":10,"tilewidth":32,
      "tileheight":32,"layers":[{"type":"objectgroup","name":"O","objects":[{"id":7,"type":"Obj_Enemy8","x":100,
      "y":100,"point":true,"rotation":0,"properties":[{"name":"MovSpeed","type":"int","value":4}]}]}]})");
  testing_support::TestWorld w;
  quorvel::registerGame(w);
  engine::rooms::ContentReport r = engine::rooms::checkContent(w, dir.path());
  EXPECT_EQ(r.problems, 1);
  EXPECT_TRUE(w.log().contains("Room_Open.tmj: object 7: the crusher (Obj_Enemy8) faces no solid"))
      << [&] {
           std::string s;
           for (const auto& l : w.log().lines()) s += l + "\n";
           return s;
         }();
}

// ------------------------------------------------------------------ the aiming turret and its bullet

TEST(AimingTurret, AimsFiresWithinRangeAndReloads) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 640, 208);
  auto* t = w.create<Obj_Enemy9>(100, 150);
  oPlayer* p = w.robot(300, 200);
  w.step();
  EXPECT_NEAR(t->image_angle, engine::pointDirection(100, 150, p->x, p->y), 1e-9);
  ASSERT_EQ(w.count<Obj_Enemy9_Bullet>(), 1) << "185 px from its box";
  auto* b = requireFirst<Obj_Enemy9_Bullet>(w);
  EXPECT_EQ(b->depth, Obj_Enemy9::kBulletDepth);
  EXPECT_NEAR(engine::pointDistance(100, 150, b->xstart, b->ystart), 16, 1e-9);
  EXPECT_NEAR(b->direction(), t->image_angle, 1e-9);
  EXPECT_FALSE(t->CanShoot);
  // Reloading for 90 frames, then it fires at once at a robot in range.
  w.destroy(p);
  w.stepN(89);
  EXPECT_FALSE(t->CanShoot);
  w.step();
  EXPECT_TRUE(t->CanShoot);
  w.robot(300, 200);
  w.step();
  EXPECT_EQ(w.count<Obj_Enemy9_Bullet>(), 1);
  EXPECT_FALSE(t->CanShoot);
}

TEST(AimingTurret, HoldsFireBeyondItsRangeAndWithoutARobot) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 640, 208);
  auto* t = w.create<Obj_Enemy9>(100, 200);
  w.robot(400, 200);  // 284 px from its box
  w.stepN(10);
  EXPECT_EQ(w.count<Obj_Enemy9_Bullet>(), 0);
  EXPECT_TRUE(t->CanShoot);
  w.destroy(w.robotOrNull());
  t->image_angle = 33;
  w.stepN(3);
  EXPECT_EQ(t->image_angle, 33) << "keeps its angle";
}

TEST(TurretBullet, BrakesTo4AndAHalfFadesOverItsLast45FramesAndPassesWalls) {
  PlayerWorld w;
  w.enterRoom(4000, 1000);
  for (double y = 0; y < 400; y += 32) w.block(120, y);  // a wall across its way
  w.floor(3400, 3600, 808);
  w.robot(3500, 800);
  auto* b = w.create<Obj_Enemy9_Bullet>(100, 100);
  b->setSpeed(9);
  b->setDirection(0);
  std::vector<double> speeds;
  for (int f = 0; f < 10; ++f) {
    w.step();
    speeds.push_back(b->speed());
  }
  EXPECT_EQ(speeds, (std::vector<double>{8.5, 8, 7.5, 7, 6.5, 6, 5.5, 5, 4.5, 4.5}));
  EXPECT_GT(b->x, 152) << "through the wall";
  const engine::InstanceId id = b->id();
  w.stepN(124);  // 134 frames old: 46 left
  ASSERT_NE(w.find(id), nullptr);
  EXPECT_EQ(b->image_alpha, 1);
  w.stepN(23);
  EXPECT_NEAR(b->image_alpha, 0.5, 0.03) << "half way through its fade";
  w.stepN(22);
  ASSERT_NE(w.find(id), nullptr) << "179 frames old";
  w.step();
  EXPECT_EQ(w.find(id), nullptr) << "gone at 180 frames";
}

TEST(TurretBullet, KillsTheRobotItTouchesAndVanishesWithoutOne) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 640, 208);
  oPlayer* p = w.robot(300, 200);
  auto* b = w.create<Obj_Enemy9_Bullet>(280, 200);
  b->setSpeed(6);  // the drone's
  b->setDirection(0);
  ASSERT_TRUE(w.pumpUntil([&] { return w.robotOrNull() == nullptr; }, 10));
  (void)p;
  EXPECT_EQ(w.count<Obj_Enemy9_Bullet>(), 0);
  EXPECT_EQ(w.count("Obj_PlayerDie"), 1);
  auto* stray = w.create<Obj_Enemy9_Bullet>(50, 50);
  const engine::InstanceId id = stray->id();
  w.step();
  EXPECT_EQ(w.find(id), nullptr) << "no robot: gone";
}

// ------------------------------------------------------------------ the sniper eye

// An eye at (100, 200) and the robot on a floor 200 px to its right, in plain sight.
struct SniperRange {
  PlayerWorld w;
  Obj_Enemy10* eye = nullptr;
  oPlayer* robot = nullptr;
  explicit SniperRange(double robotX = 300) {
    w.enterRoom(3000, 1000);
    w.floor(0, 2000, 208);
    eye = w.create<Obj_Enemy10>(100, 200);
    robot = w.robot(robotX, 200);
  }
};

TEST(SniperEye, ShootsOneHundredAndTwelveStepsAfterItIsFullyOpen) {
  SniperRange s;
  ASSERT_TRUE(s.w.pumpUntil([&] { return s.eye->fullyOpen(); }, 40));
  EXPECT_EQ(s.eye->State, "Attack");
  EXPECT_EQ(s.eye->Charge, 0);
  int steps = 0;
  while (s.w.robotOrNull() && steps < 200) {
    s.w.step();
    ++steps;
  }
  EXPECT_EQ(steps, 112);
  EXPECT_EQ(s.eye->XDead, 300);
  EXPECT_EQ(s.eye->YDead, 200);
  EXPECT_EQ(s.eye->Charge, 0);
  EXPECT_EQ(s.w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(s.w)->Type, "CrushSound");
  s.w.step();
  EXPECT_EQ(s.eye->State, "Idle") << "no robot: closed";
  EXPECT_EQ(s.eye->image_index, 0);
}

TEST(SniperEye, BehindAWallItClosesAndDrainsAFullChargeIn46Steps) {
  SniperRange s;
  ASSERT_TRUE(s.w.pumpUntil([&] { return s.eye->fullyOpen(); }, 40));
  s.w.block(200, 184);  // across the sight line
  s.w.step();
  EXPECT_FALSE(s.eye->Vision);
  EXPECT_EQ(s.eye->State, "Stop");
  ASSERT_TRUE(s.w.pumpUntil([&] { return s.eye->State == "Idle"; }, 40));
  EXPECT_EQ(s.eye->image_index, 0);
  s.eye->Charge = 100;
  int steps = 0;
  while (s.eye->Charge > 0 && steps < 100) {
    s.w.step();
    ++steps;
  }
  EXPECT_EQ(steps, 46);
  EXPECT_NE(s.w.robotOrNull(), nullptr);
}

TEST(SniperEye, WhatStopsItsSight) {
  struct Case {
    const char* what;
    const char* kinds[2];
    bool seen;
  } cases[] = {
      {"a transparent block", {"oBlockTransparent", nullptr}, true},
      {"a block under a transparent one", {"oBlock", "oBlockTransparent"}, true},
      {"a plain block", {"oBlock", nullptr}, false},
      {"spikes", {"Obj_Pinchos", nullptr}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SniperRange s;
    for (const char* k : c.kinds)
      if (k) s.w.zone(k, 200, 184);
    s.w.step();
    EXPECT_EQ(s.eye->Vision, c.seen);
    EXPECT_EQ(s.eye->State, c.seen ? "Attack" : "Idle");
  }
}

TEST(SniperEye, BeyondItsReachTheChargeIsHeld) {
  SniperRange s(800);  // 684 px between the boxes
  s.eye->Charge = 50;
  s.eye->State = "Attack";
  s.eye->image_index = 4;
  s.w.stepN(20);
  EXPECT_EQ(s.eye->Charge, 50);
  EXPECT_EQ(s.eye->State, "Attack");
  EXPECT_EQ(s.eye->image_index, 4);
}

TEST(SniperEye, DrawsItsAimAndGaugeWhileOpenAndTheShotFading) {
  SniperRange s;
  ASSERT_TRUE(s.w.pumpUntil([&] { return s.eye->fullyOpen(); }, 40));
  s.w.stepN(10);
  auto rings = s.w.recorder->find("ring");
  ASSERT_EQ(rings.size(), 1u);
  const engine::gfx::DrawCall& r = *rings[0];
  EXPECT_EQ(r.x, 300);
  EXPECT_EQ(r.y, 200);
  EXPECT_EQ(r.colour, 255);
  // radius, thickness, full scale, value, start, span, clockwise, colour
  ASSERT_GE(r.args.size(), 6u);
  EXPECT_EQ(r.args[0], 18);
  EXPECT_EQ(r.args[1], 4);
  EXPECT_EQ(r.args[2], 100);
  EXPECT_NEAR(r.args[3], s.eye->Charge, 1e-9);
  EXPECT_EQ(r.args[4], 90);
  EXPECT_EQ(r.args[5], 360);
  ASSERT_TRUE(s.w.pumpUntil([&] { return s.w.robotOrNull() == nullptr; }, 200));
  s.w.step();
  bool shotLine = false;
  for (const auto* l : s.w.recorder->find("line"))
    if (l->colour == 255 && l->alpha < 1 && l->alpha > 0.9) shotLine = true;
  EXPECT_TRUE(shotLine) << "the shot's line, just fading";
  EXPECT_TRUE(s.w.recorder->find("ring").empty());
}

}  // namespace
