#include "game/hazards/dasher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/rooms/rooms.h"
#include "game/platformer/player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::Obj_Enemy5;
using quorvel::Obj_Enemy6;
using quorvel::Obj_Enemy6_Orb;

// A dasher as a room places it: 32 x 32 from its corner, then its block.
Obj_Enemy5* dasher(PlayerWorld& w, double x, double y, double heading, double speed, double wait, double jump) {
  auto* d = w.create<Obj_Enemy5>(x, y);
  d->setDirection(heading);
  d->InitialSpeed = speed;
  d->MovSpeed = speed;
  d->ChangeTime = wait;
  d->AngleJump = jump;
  return d;
}

// A closed box of blocks whose inside spans cells (cx0, cy0) .. (cx1, cy1), 32 px cells.
void box(PlayerWorld& w, int cx0, int cy0, int cx1, int cy1) {
  for (int cx = cx0 - 1; cx <= cx1 + 1; ++cx) {
    w.block(cx * 32, (cy0 - 1) * 32);
    w.block(cx * 32, (cy1 + 1) * 32);
  }
  for (int cy = cy0; cy <= cy1; ++cy) {
    w.block((cx0 - 1) * 32, cy * 32);
    w.block((cx1 + 1) * 32, cy * 32);
  }
}

// Steps until the dasher stops at a wall (at most `limit` frames); answers the frames taken.
int untilWall(PlayerWorld& w, Obj_Enemy5& d, int limit = 400) {
  for (int f = 1; f <= limit; ++f) {
    const bool was = d.moving;
    w.step();
    if (was && !d.moving) return f;
  }
  return -1;
}

// Waits 30 frames, runs at 10 px a frame while the way is free, closes the last 7 px one pixel a
// frame, then waits ChangeTime and runs back.
TEST(Dasher, WaitsThirtyFramesThenClosesTheLastGapOnePixelAFrame) {
  PlayerWorld w;
  w.enterRoom();
  w.block(159, 100);  // 27 px beyond the dasher's right edge (131)
  auto* d = dasher(w, 100, 100, 0, 10, 5, 180);
  std::vector<double> xs;
  for (int f = 1; f <= 45; ++f) {
    w.step();
    xs.push_back(d->x);
  }
  for (int f = 1; f <= 29; ++f) EXPECT_EQ(xs[f - 1], 100) << "frame " << f;
  const std::vector<double> runs = {110, 120, 121, 122, 123, 124, 125, 126, 127, 127};  // frames 30..39
  for (std::size_t i = 0; i < runs.size(); ++i) EXPECT_EQ(xs[29 + i], runs[i]) << "frame " << 30 + i;
  EXPECT_EQ(d->direction(), 180);
  // Frame 39 touched the wall: waits 5 frames (40..43 still), runs left at frame 44.
  for (int f = 40; f <= 43; ++f) EXPECT_EQ(xs[f - 1], 127) << "frame " << f;
  EXPECT_EQ(xs[43], 117);
  EXPECT_EQ(xs[44], 107);
}

// The turn at a wall, each heading against the wall ahead of it: quarter turns wrap round, half
// turns reverse, and the frame shown follows the new heading once it runs.
TEST(Dasher, TurnsAtAWallByItsAngleJump) {
  struct Case {
    double heading, jump, expected;
  } cases[] = {{0, -90, 270}, {270, 90, 0}, {90, 180, 270}, {180, -180, 0}, {0, 90, 90}, {90, -90, 0}, {180, 90, 270}};
  for (const Case& c : cases) {
    SCOPED_TRACE("heading " + std::to_string(c.heading) + " jump " + std::to_string(c.jump));
    EXPECT_EQ(Obj_Enemy5::turnedHeading(c.heading, c.jump), c.expected);
    PlayerWorld w;
    w.enterRoom();
    box(w, 4, 4, 8, 8);
    auto* d = dasher(w, 6 * 32, 6 * 32, c.heading, 8, 3, c.jump);
    ASSERT_GT(untilWall(w, *d), 30);
    EXPECT_EQ(d->direction(), c.expected);
    EXPECT_EQ(Obj_Enemy5::frameFor(d->moving, d->direction()), 0);
    w.stepN(3);
    ASSERT_TRUE(d->moving);
    const std::map<double, int> runFrame = {{0, 1}, {90, 2}, {180, 3}, {270, 4}};
    EXPECT_EQ(Obj_Enemy5::frameFor(d->moving, d->direction()), runFrame.at(c.expected));
  }
}

// AngleJump 90 takes it round the room's corners counter-clockwise, back to where it started.
TEST(Dasher, QuarterTurnsRunRoundTheRoomCounterClockwise) {
  PlayerWorld w;
  w.enterRoom();
  box(w, 2, 2, 7, 5);  // inside: x 64..255, y 64..191
  auto* d = dasher(w, 64, 160, 0, 12, 4, 90);
  struct Corner {
    double x, y, heading;
  } corners[] = {{224, 160, 90}, {224, 64, 180}, {64, 64, 270}, {64, 160, 0}};
  for (const Corner& c : corners) {
    ASSERT_GT(untilWall(w, *d), 0);
    EXPECT_EQ(d->x, c.x);
    EXPECT_EQ(d->y, c.y);
    EXPECT_EQ(d->direction(), c.heading);
  }
}

TEST(Dasher, PlacedAgainstAWallTurnsAfterItsFirstWaitWithoutMoving) {
  PlayerWorld w;
  w.enterRoom();
  w.block(132, 100);
  auto* d = dasher(w, 100, 100, 0, 10, 20, 180);
  w.stepN(29);
  EXPECT_EQ(d->direction(), 0);
  w.step();
  EXPECT_EQ(d->x, 100);
  EXPECT_FALSE(d->moving);
  EXPECT_EQ(d->direction(), 180);
  EXPECT_EQ(d->timer[Obj_Enemy5::kWaitTimer], 20);
}

// Waiting or running, a touch crushes the robot; the dasher runs on through where it stood.
TEST(Dasher, CrushesTheRobotOnTouchRunningOrWaiting) {
  for (bool running : {false, true}) {
    SCOPED_TRACE(running ? "running" : "waiting");
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 600, 300);
    auto* d = dasher(w, 100, 268, 0, 6, 10, 180);
    w.robot(running ? 200 : 120, 292);
    w.stepN(running ? 60 : 2);
    ASSERT_EQ(w.count("Obj_PlayerDie"), 1);
    EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound");
    EXPECT_EQ(w.robotOrNull(), nullptr);
    if (running) {
      EXPECT_GT(d->x, 200);
    }
  }
}

// Values the levels never use: a warning naming the dasher and a fallback that keeps it sound.
TEST(Dasher, BadParametersWarnOnceAndFallBackSafely) {
  struct Case {
    const char* name;
    double heading, speed, wait, jump;
    const char* code;
  } cases[] = {
      {"no speed", 0, 0, 5, 180, "dasher.bad_speed"},
      {"negative speed", 0, -4, 5, 180, "dasher.bad_speed"},
      {"no wait", 0, 8, 0, 180, "dasher.bad_wait"},
      {"an unknown turn", 0, 8, 5, 45, "dasher.bad_turn"},
      {"a slanted heading", 80, 8, 5, 180, "dasher.bad_direction"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    w.enterRoom();
    box(w, 2, 2, 9, 9);
    auto* d = dasher(w, 160, 160, c.heading, c.speed, c.wait, c.jump);
    w.stepN(400);
    EXPECT_EQ(w.log().countCode(c.code), 1u);
    EXPECT_TRUE(w.log().contains("dasher at (160, 160)"));
    const std::string code = c.code;
    if (code == "dasher.bad_speed") {
      EXPECT_EQ(d->x, 160);
      EXPECT_EQ(d->y, 160);
    } else {
      // It keeps shuttling: it is off its start, inside the box, at a right angle.
      EXPECT_GE(d->x, 64);
      EXPECT_LE(d->x, 288);
      EXPECT_GE(d->y, 64);
      EXPECT_LE(d->y, 288);
      EXPECT_EQ(std::fmod(d->direction(), 90), 0);
    }
    if (code == "dasher.bad_wait") {
      // With no wait it stands one frame at each wall.
      ASSERT_GT(untilWall(w, *d), 0);
      w.step();
      EXPECT_TRUE(d->moving);
    }
    if (code == "dasher.bad_direction") {
      EXPECT_TRUE(w.log().contains("runs at 90 instead"));
    }
  }
}

std::string roomWithDasher(const std::string& rotation, const std::string& props) {
  return R"({"type":"map","orientation":"orthogonal","width":10,"height":6,"tilewidth":32,"tileheight":32,
    "infinite":false,"layers":[{"type":"objectgroup","name":"Objects","objects":[
      {"id":7,"type":"Obj_Enemy5","x":64,"y":64,"point":true,"rotation":)" +
         rotation + R"(,"properties":[)" + props + "]}]}]}";
}

// A room that turns a dasher off the right angles, or leaves out a value it has no default for,
// is refused with the dasher named; a complete one loads with its block.
TEST(Dasher, ARoomMustStandItAtARightAngleAndGiveItsThreeValues) {
  const std::string all = R"({"name":"InitialSpeed","type":"float","value":9},{"name":"ChangeTime","type":"int","value":15},
      {"name":"AngleJump","type":"int","value":-90},{"name":"direction","type":"int","value":270})";
  struct Case {
    const char* name;
    std::string rotation, props;
    const char* message;  // empty: it loads
  } cases[] = {
      {"turned 45 degrees", "45", all, "object 7 (Obj_Enemy5): rotation 45: this kind stands only at 0, 90, 180 or 270 degrees"},
      {"turned 100 degrees", "100", all, "rotation 100: this kind stands only at"},
      {"no InitialSpeed", "0", R"({"name":"ChangeTime","type":"int","value":15},{"name":"AngleJump","type":"int","value":90})",
       "object 7 (Obj_Enemy5): field \"InitialSpeed\": required"},
      {"no AngleJump", "0", R"({"name":"InitialSpeed","type":"int","value":5},{"name":"ChangeTime","type":"int","value":15})",
       "field \"AngleJump\": required"},
      {"no ChangeTime", "90", R"({"name":"InitialSpeed","type":"int","value":5},{"name":"AngleJump","type":"int","value":90})",
       "field \"ChangeTime\": required"},
      {"complete, turned 90 degrees", "90", all, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    auto load = engine::rooms::loadRoomText(roomWithDasher(c.rotation, c.props), "Room_DasherTest", "Room_DasherTest.tmj",
                                            ".", w.kinds(), w.log());
    if (std::string(c.message).empty()) {
      ASSERT_TRUE(load.room);
      w.addRoom(*load.room);
      w.setRoomOrder({"Room_DasherTest"});
      w.start();
      auto* d = w.first<Obj_Enemy5>();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->InitialSpeed, 9);
      EXPECT_EQ(d->ChangeTime, 15);
      EXPECT_EQ(d->AngleJump, -90);
      EXPECT_EQ(d->direction(), 270);
    } else {
      EXPECT_FALSE(load.room);
      EXPECT_TRUE(w.log().contains(c.message)) << c.message;
    }
  }
}

// --- orb spinner ---

double orbDistance(const Obj_Enemy6& s, const Obj_Enemy6_Orb& o) { return engine::pointDistance(s.x, s.y, o.x, o.y); }

// The four orbs stay 90 degrees apart and swell from 10 px to 160 in 300 frames, hold 160 for a
// second frame, and shrink to 9.5 px 301 frames after that, then swell again.
TEST(OrbSpinner, OrbsSwellToOneHundredSixtyAndShrinkToNineAndAHalf) {
  PlayerWorld w;
  w.enterRoom(2000, 2000);
  auto* s = w.create<Obj_Enemy6>(1000, 1000);
  auto orbs = w.all(w.kinds().id<Obj_Enemy6_Orb>());
  ASSERT_EQ(orbs.size(), 4u);
  auto* o = static_cast<Obj_Enemy6_Orb*>(orbs[0]);
  std::vector<double> dist{0};  // dist[k]: after k steps
  for (int k = 1; k <= 610; ++k) {
    w.step();
    dist.push_back(orbDistance(*s, *o));
    for (std::size_t i = 1; i < orbs.size(); ++i) {
      auto* other = static_cast<Obj_Enemy6_Orb*>(orbs[i]);
      ASSERT_NEAR(orbDistance(*s, *other), dist.back(), 1e-6) << "step " << k;
      const double apart = engine::pointDirection(s->x, s->y, other->x, other->y) -
                           engine::pointDirection(s->x, s->y, o->x, o->y);
      ASSERT_NEAR(std::fmod(apart + 720, 360), std::fmod(90.0 * i, 360), 1e-6) << "step " << k;
    }
    if (k == 300) {
      EXPECT_DOUBLE_EQ(o->Radius + o->anglegrow, 160);
    }
  }
  EXPECT_NEAR(dist[1], 10, 1e-9);
  EXPECT_NEAR(dist[300], 159.5, 1e-9);
  EXPECT_NEAR(dist[301], 160, 1e-9);
  EXPECT_NEAR(dist[302], 160, 1e-9);
  EXPECT_NEAR(dist[303], 159.5, 1e-9);
  int firstBelow = 0;
  for (int k = 1; k < static_cast<int>(dist.size()) && !firstBelow; ++k)
    if (dist[k] < 10 - 1e-9) firstBelow = k;
  EXPECT_EQ(firstBelow, 302 + 301);
  EXPECT_NEAR(dist[firstBelow], 9.5, 1e-9);
  EXPECT_NEAR(dist[firstBelow + 2], 10, 1e-9);  // swelling again
  for (double d : dist) EXPECT_LE(d, 160 + 1e-9);
}

// One spinner's orbs share its turn of 1.2 degrees a frame, either way; spinners differ.
TEST(OrbSpinner, OrbsOfOneSpinnerTurnTogetherAndSpinnersMayTurnOppositeWays) {
  PlayerWorld w;
  w.enterRoom(4000, 400);
  std::set<double> turns;
  for (int i = 0; i < 12; ++i) {
    auto* s = w.create<Obj_Enemy6>(200 + 300 * i, 200);
    EXPECT_EQ(std::fabs(s->VelocidadDeLasBolas), 1.2);
    turns.insert(s->VelocidadDeLasBolas);
    int mine = 0;
    w.with<Obj_Enemy6_Orb>([&](Obj_Enemy6_Orb& o) {
      if (o.Lanzador != s->id()) return;
      ++mine;
      EXPECT_EQ(o.VelocidadGiro, s->VelocidadDeLasBolas);
      EXPECT_EQ(o.depth, -86);
    });
    EXPECT_EQ(mine, 4);
  }
  EXPECT_EQ(turns.size(), 2u);
  // The bearing moves by the turn each frame.
  auto* s = requireFirst<Obj_Enemy6>(w);
  Obj_Enemy6_Orb* o = nullptr;
  w.with<Obj_Enemy6_Orb>([&](Obj_Enemy6_Orb& orb) {
    if (!o && orb.Lanzador == s->id()) o = &orb;
  });
  w.stepN(5);
  const double before = engine::pointDirection(s->x, s->y, o->x, o->y);
  w.step();
  const double after = engine::pointDirection(s->x, s->y, o->x, o->y);
  EXPECT_NEAR(std::fmod(after - before + 540, 360) - 180, s->VelocidadDeLasBolas, 1e-6);
}

// The body and each orb crush the robot on touch.
TEST(OrbSpinner, TheBodyAndTheOrbsCrushTheRobot) {
  for (bool body : {true, false}) {
    SCOPED_TRACE(body ? "body" : "orb");
    PlayerWorld w;
    w.enterRoom();
    w.floor(0, 900, 300);
    auto* s = w.create<Obj_Enemy6>(400, 284);
    // The orbs start 10 px round the body and swell; one passes a robot 50 px away.
    w.robot(body ? 400 : 450, 292);
    int frames = 0;
    while (w.robotOrNull() && frames < 400) w.step(), ++frames;
    ASSERT_EQ(w.count("Obj_PlayerDie"), 1);
    EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound");
    if (body) {
      EXPECT_LE(frames, 1);
    } else {
      EXPECT_GT(frames, 30);
    }
    EXPECT_EQ(s->x, 400);
  }
}

}  // namespace
