// The one-way platform with the real robot: passing it from its open side at every pixel
// alignment of the robot's travel, landing on it, standing on it and jumping through it, on the
// gravity side that each turn is made for. Each case builds its own small room in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/room.h"
#include "engine/input/keys.h"
#include "game/platformer/controller.h"
#include "game/platformer/death.h"
#include "player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

namespace key = engine::input::key;
using player_test::PlayerWorld;
using quorvel::Obj_PlataformaAtravesable;
using quorvel::oPlayer;

// A one-way platform as a level room places it at (x, y) with the given rotation (so the
// upside-down one takes its one-pixel lift).
engine::PlacedInstance placedPlatform(double x, double y, double angle = 0) {
  engine::PlacedInstance p;
  p.kind = "Obj_PlataformaAtravesable";
  p.x = x;
  p.y = y;
  p.angle = angle;
  return p;
}

// Enters a room of 1000 x 800 holding one one-way platform placed at (x, y) with the given
// rotation.
Obj_PlataformaAtravesable* enterWithPlatform(PlayerWorld& w, double x, double y, double angle) {
  engine::RoomDef room = testing_support::RoomBuilder("Room_OneWay").size(1000, 800).build();
  room.instances.push_back(placedPlatform(x, y, angle));
  w.addRoom(room);
  w.setRoomOrder({"Room_OneWay"});
  w.start();
  return requireFirst<Obj_PlataformaAtravesable>(w);
}

engine::BBox box(PlayerWorld& w, oPlayer* p) { return w.bbox(*p); }

// How the robot goes through: falling at its top speed, dropped from rest just short of the
// platform, or running at its top speed on a floor.
enum class Motion { Fall, Drop, Run };

struct PassCase {
  const char* name;
  double angle;
  double x, y;  // where the platform is placed
  const char* gravity;
  Motion motion;
  int dir;  // -1 up or left on screen, +1 down or right
};

// The robot wholly beyond the platform on the far side of its travel.
bool past(const engine::BBox& p, const engine::BBox& s, const PassCase& c) {
  if (c.motion != Motion::Run) return c.dir > 0 ? p.top > s.bottom : p.bottom < s.top;
  return c.dir > 0 ? p.left > s.right : p.right < s.left;
}

// Every turn lets the robot through from its open side, at every pixel offset of its travel
// against the platform's rows (falling at 9 px a frame, or gathering speed from rest) or columns
// (running at 6 px a frame), and closes behind it without touching it.
TEST(OneWayPlatformRobot, PassesFromTheOpenSideAtEveryOffsetAndClosesBehind) {
  constexpr double kFloor = 400;  // the run's floor: top row 400, the robot at y 392
  const std::vector<PassCase> cases = {
      {"0, gravity up, falling up through it from below", 0, 480, 300, "Up", Motion::Fall, -1},
      {"180, gravity down, falling through it from above", 180, 512, 308, "Down", Motion::Fall, +1},
      {"0, gravity up, dropped from rest below it", 0, 480, 300, "Up", Motion::Drop, -1},
      {"180, gravity down, dropped from rest above it", 180, 512, 308, "Down", Motion::Drop, +1},
      {"90, running left through it from the right", 90, 500, kFloor, "Down", Motion::Run, -1},
      {"270, running right through it from the left", 270, 508, kFloor - 32, "Down", Motion::Run, +1},
  };
  for (const PassCase& c : cases) {
    const int offsets = c.motion == Motion::Fall ? 9 : c.motion == Motion::Drop ? 16 : 6;
    for (int k = 0; k < offsets; ++k) {
      SCOPED_TRACE(std::string(c.name) + ", offset " + std::to_string(k));
      PlayerWorld w;
      Obj_PlataformaAtravesable* plat = enterWithPlatform(w, c.x, c.y, c.angle);
      ASSERT_NE(plat, nullptr);
      const engine::BBox s = plat->shapeBox();
      oPlayer* robot = nullptr;
      if (c.motion != Motion::Run) {
        const double cx = (s.left + s.right) / 2.0;
        // Away from the platform's near edge by the offset, and by 40 px more at top speed.
        const double gap = k + 1 + (c.motion == Motion::Fall ? 40 : 0);
        robot = c.dir > 0 ? w.robot(cx, s.top - gap - 7) : w.robot(cx, s.bottom + gap + 8);
        robot->Gravedad = *quorvel::gravitySideFromName(c.gravity);
        if (c.motion == Motion::Fall) robot->v = robot->maxV;
      } else {
        w.floor(0, 992, kFloor);
        // Far enough to reach the top speed before it gets there.
        robot = c.dir > 0 ? w.robot(s.left - 200 - k, kFloor - 8) : w.robot(s.right + 200 + k, kFloor - 8);
        w.in.hold(c.dir > 0 ? key::Right : key::Left);
      }
      bool through = false;
      for (int frame = 0; frame < 80 && !through; ++frame) {
        w.step();
        ASSERT_NE(w.robotOrNull(), nullptr) << "killed at frame " << frame;
        through = past(box(w, robot), s, c);
      }
      ASSERT_TRUE(through);
      w.step();
      ASSERT_NE(w.robotOrNull(), nullptr);
      EXPECT_TRUE(plat->solid()) << "closed behind the robot";
    }
  }
}

// The robot standing or landing on a platform's solid face: rotation 0 from above with gravity
// down, rotation 180 from below with gravity up.
struct StandCase {
  const char* name;
  double angle, y;  // placed at x 480
  const char* gravity;
};
const StandCase kStandCases[] = {
    {"0 with gravity down", 0, 300, "Down"},
    {"180 with gravity up", 180, 308, "Up"},
};

// Where a robot standing on the platform's solid face stands, and that it stands there.
double standingY(const engine::BBox& s, bool up) { return up ? s.bottom + 1 + 8 : s.top - 1 - 7; }

TEST(OneWayPlatformRobot, FallingOntoItLandsAndStandsOnIt) {
  for (const StandCase& c : kStandCases) {
    for (int k = 0; k < 9; ++k) {
      SCOPED_TRACE(std::string(c.name) + ", dropped from " + std::to_string(40 + k) + " px");
      PlayerWorld w;
      Obj_PlataformaAtravesable* plat = enterWithPlatform(w, 480 + (c.angle == 180 ? 32 : 0), c.y, c.angle);
      const engine::BBox s = plat->shapeBox();
      const bool up = std::string(c.gravity) == "Up";
      const double stand = standingY(s, up);
      oPlayer* robot = w.robot(496, up ? stand + 40 + k : stand - 40 - k);
      robot->Gravedad = *quorvel::gravitySideFromName(c.gravity);
      for (int frame = 0; frame < 60; ++frame) {
        w.step();
        ASSERT_NE(w.robotOrNull(), nullptr) << "killed at frame " << frame;
      }
      EXPECT_EQ(robot->y, stand);
      EXPECT_TRUE(robot->onGround);
      EXPECT_EQ(robot->platformTarget, plat->id());
      EXPECT_TRUE(plat->solid());
      // Standing there, it walks along it.
      w.in.hold(key::Left);
      w.stepN(2);
      w.in.release(key::Left);
      w.stepN(20);
      ASSERT_NE(w.robotOrNull(), nullptr);
      EXPECT_LT(robot->x, 496);
      EXPECT_EQ(robot->y, stand);
      EXPECT_TRUE(robot->onGround);
    }
  }
}

// A robot on a floor (gravity down) or under a ceiling (gravity up) jumps through the platform
// that lies over its head and comes down on it, from every distance that the jump clears.
TEST(OneWayPlatformRobot, JumpingThroughFromBelowLandsOnIt) {
  for (const StandCase& c : kStandCases) {
    for (double gap = 1; gap <= 20; ++gap) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(static_cast<int>(gap)) + " px gap");
      PlayerWorld w;
      Obj_PlataformaAtravesable* plat = enterWithPlatform(w, 480 + (c.angle == 180 ? 32 : 0), c.y, c.angle);
      const engine::BBox s = plat->shapeBox();
      const bool up = std::string(c.gravity) == "Up";
      oPlayer* robot = nullptr;
      if (up) {
        // A ceiling above, the platform below the robot's feet (on screen).
        const double feet = s.top - gap;                      // the robot's bottom row
        w.floor(400, 592, feet - 16 - 31);  // its bottom row is the row over the head
        robot = w.robot(496, feet - 7);
        robot->Gravedad = quorvel::GravitySide::Up;
      } else {
        const double head = s.bottom + gap;  // the robot's top row
        w.floor(400, 592, head + 16);
        robot = w.robot(496, head + 8);
      }
      w.step();
      ASSERT_TRUE(robot->onGround);
      EXPECT_FALSE(plat->solid()) << "open to the robot beneath it";
      w.in.hold(key::Space);
      for (int frame = 0; frame < 60; ++frame) {
        w.step();
        ASSERT_NE(w.robotOrNull(), nullptr) << "killed at frame " << frame;
      }
      EXPECT_EQ(robot->y, standingY(s, up));
      EXPECT_TRUE(robot->onGround);
      EXPECT_EQ(robot->platformTarget, plat->id());
    }
  }
}

// From its solid side each turn stops the robot like a wall, a floor or a ceiling.
TEST(OneWayPlatformRobot, TheClosedSideStopsTheRobot) {
  {
    SCOPED_TRACE("180 with gravity down: a head bump on its underside");
    PlayerWorld w;
    Obj_PlataformaAtravesable* plat = enterWithPlatform(w, 512, 308, 180);
    const engine::BBox s = plat->shapeBox();
    w.floor(400, 592, s.bottom + 1 + 16 + 10);
    oPlayer* robot = w.robot(496, s.bottom + 1 + 8 + 10);
    w.step();
    w.in.hold(key::Space);
    double highest = robot->y;
    for (int frame = 0; frame < 40; ++frame) {
      w.step();
      ASSERT_NE(w.robotOrNull(), nullptr);
      highest = std::min<double>(highest, robot->y);
    }
    EXPECT_EQ(highest, s.bottom + 1 + 8) << "its head stops under the bottom row";
    EXPECT_EQ(robot->y, s.bottom + 1 + 8 + 10) << "back on the floor";
  }
  struct Wall {
    const char* name;
    double angle, x, y;
    int dir;  // the way the robot runs
  } walls[] = {
      {"90 from the left", 90, 500, 400, +1},
      {"270 from the right", 270, 508, 368, -1},
  };
  for (const Wall& c : walls) {
    SCOPED_TRACE(c.name);
    PlayerWorld w;
    Obj_PlataformaAtravesable* plat = enterWithPlatform(w, c.x, c.y, c.angle);
    const engine::BBox s = plat->shapeBox();
    w.floor(0, 992, 400);
    oPlayer* robot = w.robot(c.dir > 0 ? s.left - 150 : s.right + 150, 392);
    w.in.hold(c.dir > 0 ? key::Right : key::Left);
    for (int frame = 0; frame < 60; ++frame) {
      w.step();
      ASSERT_NE(w.robotOrNull(), nullptr);
    }
    const engine::BBox p = box(w, robot);
    if (c.dir > 0) EXPECT_EQ(p.right, s.left - 1);
    else EXPECT_EQ(p.left, s.right + 1);
    EXPECT_TRUE(plat->solid());
  }
}

// A one-way platform placed at (px, py) turned by angle, and a robot placed inside it, one before
// the other as a level room may place them; the robot's ground lies on its gravity side.
struct PlacedInside {
  double angle, px, py;
  const char* gravity;
  bool robotFirst;
};

// A robot placed inside a one-way platform at the room's start is let out of it, whichever was
// placed first, instead of being crushed; once out, the platform is the usual one: the robot
// jumps up through it and lands on it.
TEST(OneWayPlatformRobot, ARobotPlacedInsideItIsLetOutAndThenLandsOnIt) {
  // Rotation 0 at (480, 300) spans rows 300 to 307; the upside-down one at (512, 308) about the
  // same rows. The robot at (496, 304) spans rows 296 to 311.
  const PlacedInside cases[] = {
      {0, 480, 300, "Down", true},
      {0, 480, 300, "Down", false},
      {180, 512, 308, "Up", true},
      {180, 512, 308, "Up", false},
  };
  for (const PlacedInside& c : cases) {
    const bool up = std::string(c.gravity) == "Up";
    SCOPED_TRACE(std::string("rotation ") + std::to_string(static_cast<int>(c.angle)) +
                 (c.robotFirst ? ", robot placed first" : ", platform placed first"));
    testing_support::RoomBuilder b("Room_OneWayInside");
    b.size(1000, 800);
    // The ground on the robot's gravity side: below (top row 340) or above (bottom row 263).
    for (double x = 400; x <= 592; x += 32) b.place("oBlock", x, up ? 232 : 340);
    const engine::PlacedInstance plat = placedPlatform(c.px, c.py, c.angle);
    engine::PlacedInstance robot;
    robot.kind = "oPlayer";
    robot.x = 496;
    robot.y = 304;
    engine::RoomDef room = b.build();
    if (c.robotFirst) room.instances.push_back(robot);
    room.instances.push_back(plat);
    if (!c.robotFirst) room.instances.push_back(robot);
    PlayerWorld w;
    w.addRoom(room);
    w.setRoomOrder({"Room_OneWayInside"});
    w.start();
    oPlayer* r = w.robotOrNull();
    ASSERT_NE(r, nullptr);
    const engine::InstanceId id = r->id();
    r->Gravedad = *quorvel::gravitySideFromName(c.gravity);
    Obj_PlataformaAtravesable* p = w.first<Obj_PlataformaAtravesable>();
    const engine::BBox s = p->shapeBox();
    w.step();
    ASSERT_NE(w.robotOrNull(), nullptr) << "killed at the first frame";
    EXPECT_FALSE(p->solid()) << "passable to the robot inside it";
    for (int frame = 1; frame < 40; ++frame) {
      w.step();
      ASSERT_NE(w.robotOrNull(), nullptr) << "killed at frame " << frame;
    }
    ASSERT_EQ(w.robotOrNull()->id(), id);
    EXPECT_TRUE(r->onGround);
    EXPECT_EQ(r->y, up ? 264 + 8 : 340 - 8) << "out of the platform, on its ground";
    EXPECT_FALSE(p->solid()) << "open to the robot beneath it";
    w.in.hold(key::Space);
    for (int frame = 0; frame < 60; ++frame) {
      w.step();
      ASSERT_NE(w.robotOrNull(), nullptr) << "killed at jump frame " << frame;
    }
    EXPECT_EQ(r->y, standingY(s, up));
    EXPECT_TRUE(r->onGround);
    EXPECT_EQ(r->platformTarget, p->id());
    EXPECT_TRUE(p->solid());
  }
}

// A robot respawned inside a platform that stood solid under its last life is let out of it too,
// not crushed again at every respawn.
TEST(OneWayPlatformRobot, ARobotRespawnedInsideItIsLetOut) {
  testing_support::RoomBuilder b("Room_OneWayRespawn");
  b.size(1000, 800);
  for (double x = 0; x < 1000; x += 32) b.place("oBlock", x, 340);
  b.place("Obj_Controller", 0, 0);
  // The robot starts above the platform; the respawn point stands on the floor, where the robot's
  // box spans rows 324 to 339, across the platform's.
  b.place("oPlayer", 496, 280);
  b.place("Obj_Respawn", 496, 332);
  engine::RoomDef room = b.build();
  room.instances.push_back(placedPlatform(480, 328));  // rows 328 to 335
  PlayerWorld w;
  w.addRoom(room);
  w.setRoomOrder({"Room_OneWayRespawn"});
  w.start();
  Obj_PlataformaAtravesable* p = w.first<Obj_PlataformaAtravesable>();
  oPlayer* first = w.robotOrNull();
  ASSERT_NE(first, nullptr);
  w.stepN(30);
  ASSERT_EQ(w.robotOrNull(), first);
  ASSERT_TRUE(p->solid());
  ASSERT_TRUE(first->onGround);
  ASSERT_EQ(first->y, 328 - 8);
  first->killBy(quorvel::DeathKind::Crush);
  oPlayer* again = nullptr;
  for (int frame = 0; frame < 60 && !again; ++frame) {
    w.step();
    again = w.robotOrNull();
  }
  ASSERT_NE(again, nullptr) << "respawned";
  const engine::InstanceId id = again->id();
  EXPECT_FALSE(p->solid());
  for (int frame = 0; frame < 60; ++frame) {
    w.step();
    ASSERT_NE(w.robotOrNull(), nullptr) << "killed at frame " << frame << " after the respawn";
  }
  EXPECT_EQ(w.robotOrNull()->id(), id);
  EXPECT_EQ(w.first<quorvel::Obj_Controller>()->Deaths, 1);
  EXPECT_EQ(again->y, 332) << "on the floor, the platform round it";
  // Once it has walked out, the platform follows it as ever: solid under a robot above it.
  w.in.hold(key::Right);
  w.stepN(20);
  w.in.release(key::Right);
  w.stepN(20);
  ASSERT_GT(w.bbox(*again).left, w.bbox(*p).right) << "out of it";
  again->x = 496;
  again->y = 280;
  w.stepN(30);
  ASSERT_EQ(w.robotOrNull(), again);
  EXPECT_EQ(again->y, 328 - 8) << "landed on it";
  EXPECT_TRUE(p->solid());
}

}  // namespace
