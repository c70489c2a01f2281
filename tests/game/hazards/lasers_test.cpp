#include "game/hazards/lasers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/rooms/rooms.h"
#include "game/hazards/conventions.h"
#include "game/platformer/particles.h"
#include "game/platformer/player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::Obj_HyperLaser;
using quorvel::Obj_Laser;
using quorvel::Obj_ThunderPort;

constexpr double kFloor = 400;           // top row of the floor
constexpr double kStand = kFloor - 8;    // where a robot stands on it

// A room with a long floor; the robot stands on it at x (when given).
struct LaserRoom {
  PlayerWorld w;
  explicit LaserRoom(double robotX = -1) {
    w.enterRoom(3000, 1000);
    w.floor(0, 2000, kFloor);
    if (robotX >= 0) w.robot(robotX, kStand);
  }
  Obj_Laser* laser(double x, double y, double dir) {
    auto* l = w.create<Obj_Laser>(x, y);
    l->setDirection(dir);  // as a room's block gives it, after the create event
    return l;
  }
  bool robotAlive() { return quorvel::livingRobot(w) != nullptr; }
};

// The turn law: 3.8 x sin(target - aim) a frame, nothing with the target exactly behind.
TEST(LaserTurret, TurnsByTheSineOfTheAngleToItsTarget) {
  struct Case {
    double robotDx, robotDy;  // from the turret
    double turn;
  } cases[] = {
      {0, -100, 3.8},                  // straight above: the full turn
      {100, -100 * std::tan(30 * engine::kPi / 180), 3.8 * 0.5},  // 30 degrees up
      {100, 100, -3.8 * std::sin(45 * engine::kPi / 180)},         // 45 degrees down
      {-100, 0, 0},                    // exactly behind: no turn at all
  };
  for (const Case& c : cases) {
    LaserRoom r(600);
    Obj_Laser* l = r.laser(600 - c.robotDx, kStand - c.robotDy, 0);
    r.w.step();
    EXPECT_NEAR(engine::angleDifference(l->direction(), c.turn), 0, 1e-9) << c.robotDx << "," << c.robotDy;
    EXPECT_NEAR(engine::angleDifference(l->image_angle, c.turn), 0, 1e-9) << "the sprite takes the turn after drawing";
  }
}

// The ray runs along the aim of the start of the frame: a robot on that line dies in the first
// frame with the laser's blood, one off it survives that frame although the turret turns to it.
TEST(LaserTurret, CastsAlongTheAimBeforeTheTurnAndKillsWithLaserBlood) {
  {
    LaserRoom r(700);
    r.laser(500, kStand, 0);
    r.w.step();
    EXPECT_FALSE(r.robotAlive());
    EXPECT_EQ(r.w.count("oBlood"), 50);
    ASSERT_EQ(r.w.count("Obj_PlayerDie"), 1);
    EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r.w)->Type, "CrushSound");
  }
  {
    LaserRoom r(600);
    Obj_Laser* l = r.laser(500, kStand, 90);  // aimed straight up, the robot 100 px to its right
    r.w.step();
    EXPECT_TRUE(r.robotAlive());
    EXPECT_NEAR(l->LaserDirection, 90, 1e-9);
    EXPECT_NEAR(l->rayEndX(), 500, 1e-9);
    EXPECT_NEAR(l->rayEndY(), kStand - 268, 1e-9) << "a ray that meets nothing ends at 268 px";
    EXPECT_LT(l->direction(), 90);
  }
}

// What stops the ray: a plain block and spikes (with a spark), never a transparent block.
TEST(LaserTurret, StopsAtBlocksAndSpikesButPassesTransparentBlocks) {
  struct Case {
    const char* between;
    bool robotDies;
  } cases[] = {{"oBlockTransparent", true}, {"Obj_Pinchos", false}, {"oBlock", false}, {nullptr, true}};
  for (const Case& c : cases) {
    LaserRoom r(700);
    if (c.between) r.w.create(c.between, 600, c.between == std::string("Obj_Pinchos") ? kFloor - 16 : kFloor - 32);
    Obj_Laser* l = r.laser(500, kStand, 0);
    r.w.step();
    const std::string where = c.between ? c.between : "nothing";
    EXPECT_EQ(r.robotAlive(), !c.robotDies) << where;
    if (!c.robotDies) {
      EXPECT_NEAR(l->rayEndX(), 600, 1e-9) << where << ": ends at the first sample in its box";
      EXPECT_EQ(r.w.count("oParticle"), 1) << where << ": one spark";
    }
  }
}

// The reach: a robot nearer than 270 px is tracked and the ray reaches it; at 270 nothing fires.
TEST(LaserTurret, ReachesBelow270AndRestsBeyond) {
  {
    LaserRoom r(769);
    Obj_Laser* l = r.laser(500, kStand, 0);
    r.w.step();
    EXPECT_FALSE(r.robotAlive()) << "the last sample (268 px) lies in the box of a robot 269 px away";
    EXPECT_TRUE(l->rayCast());
  }
  {
    LaserRoom r(770);
    Obj_Laser* l = r.laser(500, kStand, 0);
    r.w.step();
    EXPECT_TRUE(r.robotAlive());
    EXPECT_FALSE(l->rayCast());
  }
}

// The rest angle is the room's direction, read a frame after creation; without a robot the
// turret turns back to it and casts nothing.
TEST(LaserTurret, TurnsBackToItsRestAngleWithoutARobot) {
  LaserRoom r;
  Obj_Laser* l = r.laser(500, 200, -40);
  r.w.step();
  EXPECT_NEAR(engine::angleDifference(l->StartDir, -40), 0, 1e-9);
  l->setDirection(50);
  r.w.step();
  EXPECT_NEAR(l->direction(), 50 + 3.8 * std::sin(-90 * engine::kPi / 180), 1e-9);
  EXPECT_FALSE(l->rayCast());
  for (int i = 0; i < 200; ++i) r.w.step();
  EXPECT_NEAR(engine::angleDifference(l->direction(), -40), 0, 0.5);
}

// The laser's sound starts only when it is not playing already.
TEST(LaserTurret, StartsItsSoundOnlyWhenNotPlaying) {
  LaserRoom r(600);
  r.laser(500, kStand - 50, 90);  // tracking, the ray upward past the robot
  const engine::SoundId s = r.w.assets().sound("S_Laser");
  ASSERT_NE(s, engine::kNoSound);
  r.w.step();
  EXPECT_TRUE(r.w.audio().isPlaying(s));
  r.w.step();
  r.w.step();
  EXPECT_EQ(r.w.audio().playingCount(), 1);
}

// ------------------------------------------------------------------ thunder port

struct ThunderRoom : LaserRoom {
  Obj_ThunderPort* port;
  ThunderRoom() : LaserRoom() { port = w.create<Obj_ThunderPort>(300, kFloor - 16); }
  void runUntilActive() {
    for (int i = 0; i < 400 && port->Active == 0; ++i) w.step();
    ASSERT_EQ(port->Active, 1);
  }
};

// It charges, strikes a robot at a box gap of 110 but not 111, draws its bolt for 12 frames and,
// the window still open, strikes a robot that comes back.
TEST(ThunderPort, StrikesWithinABoxGapOf110DuringItsActiveWindow) {
  for (double gap : {110.0, 111.0}) {
    ThunderRoom r;
    r.runUntilActive();
    EXPECT_EQ(r.port->image_index, 12);
    auto* robot = r.w.robot(0, kStand);
    robot->x = 300 + 15 + gap + 8;  // its box's left edge `gap` px right of the port's
    ASSERT_EQ(engine::collision::boxGap(r.w, *r.port, *robot), gap);
    r.w.step();
    EXPECT_EQ(r.robotAlive(), gap > 110) << gap;
    if (gap > 110) continue;
    EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r.w)->Type, "BurnSound");
    EXPECT_EQ(r.w.count("oParticle"), 22);
    EXPECT_EQ(r.port->PointX, 300 + 15 + gap + 8);
    EXPECT_EQ(r.port->time, 11) << "drawn once already";
    for (int i = 0; i < 11; ++i) r.w.step();
    EXPECT_EQ(r.port->time, 0) << "12 frames of bolt";
    r.w.robot(320, kStand);
    r.w.step();
    EXPECT_FALSE(r.robotAlive()) << "struck again within the 50 frames";
    EXPECT_EQ(r.w.count("Obj_PlayerDie"), 2);
  }
}

TEST(ThunderPort, ChargesAgainAfterFiftyFramesAndStrikesNothingMeanwhile) {
  ThunderRoom r;
  r.runUntilActive();
  for (int i = 0; i < 50; ++i) r.w.step();
  EXPECT_EQ(r.port->Active, 0);
  r.w.robot(320, kStand);
  r.w.step();
  EXPECT_TRUE(r.robotAlive());
  EXPECT_GT(r.port->image_index, 0);
  EXPECT_LT(r.port->image_index, 1);
}

// ------------------------------------------------------------------ hyper laser

// A room as a level places it: the hyper laser at (500, 500) turned by `rotation` before its
// create event, and plain blocks at the given top-left corners, which stop its beam.
struct HyperRoom {
  PlayerWorld w;
  Obj_HyperLaser* h = nullptr;
  HyperRoom(double rotation, std::vector<std::pair<double, double>> blocks = {}) {
    engine::RoomDef def;
    def.name = "Room_HyperTest";
    def.width = 3000;
    def.height = 3000;
    for (auto [bx, by] : blocks) {
      engine::PlacedInstance b;
      b.kind = "oBlock";
      b.x = bx;
      b.y = by;
      def.instances.push_back(b);
    }
    engine::PlacedInstance p;
    p.kind = "Obj_HyperLaser";
    p.x = 500;
    p.y = 500;
    p.angle = rotation;
    def.instances.push_back(p);
    w.addRoom(def);
    w.setRoomOrder({"Room_HyperTest"});
    w.start();
    h = w.first<Obj_HyperLaser>();
  }
};

// The beam is measured once, per rotation, to the first beam-stopping kind or 9999 px.
TEST(HyperLaser, MeasuresItsFarCornerOncePerRotation) {
  struct Case {
    double rotation;
    double blockX, blockY;  // a block's top-left; -1 for none
    double px, py;
  } cases[] = {
      {0, 700, 480, 700, 532},         {90, 490, 300, 532, 331},          {180, 300, 500, 331, 532},
      {270, 470, 700, 532, 700},       {-90, 470, 700, 532, 700},         {0, -1, -1, 532 + 9999, 532},
      {90, -1, -1, 532, 468 - 9999},   {180, -1, -1, 468 - 9999, 532},    {270, -1, -1, 532, 532 + 9999},
      {0, 532, 532, 532 + 9999, 532},  // a block just below the band's last row does not stop it
      {0, 532, 531 - 31, 532, 532},    // one whose bottom row is the band's last stops it at the face
  };
  for (const Case& c : cases) {
    std::vector<std::pair<double, double>> blocks;
    if (c.blockX >= 0) blocks.push_back({c.blockX, c.blockY});
    HyperRoom r(c.rotation, blocks);
    ASSERT_NE(r.h, nullptr);
    EXPECT_EQ(r.h->PointX, c.px) << c.rotation << " block " << c.blockX << "," << c.blockY;
    EXPECT_EQ(r.h->PointY, c.py) << c.rotation << " block " << c.blockX << "," << c.blockY;
  }
}

// 60 frames idle, 50 charging, 50 firing, robot or not. The charge's last draw is the first
// firing draw, and the idle wait is counted from the last firing draw, so the cycle repeats every
// 158 frames.
TEST(HyperLaser, CyclesIdleChargeFireEvery160Frames) {
  HyperRoom r(0);
  int chargeStart = -1, fireStart = -1, idleAgain = -1, nextCharge = -1;
  double before = 0, attackingBefore = 0;
  for (int f = 1; f <= 400; ++f) {
    r.w.step();
    const double e = r.h->Energy, a = r.h->Attacking;
    if (before == 0 && e > 0 && attackingBefore == 0 && a == 0) (chargeStart < 0 ? chargeStart : nextCharge) = f;
    if (attackingBefore == 0 && a == 1 && fireStart < 0) fireStart = f;
    if (attackingBefore == 1 && a == 0 && idleAgain < 0) idleAgain = f;
    if (nextCharge > 0) break;
    before = e;
    attackingBefore = a;
  }
  EXPECT_EQ(chargeStart, 60);
  EXPECT_EQ(fireStart, 60 + 49) << "the 50th charging draw reaches 100 and fires at once";
  EXPECT_EQ(idleAgain, 60 + 49 + 49) << "50 firing draws";
  EXPECT_EQ(nextCharge, idleAgain + 60);
}

// A robot in the band burns only while the beam fires (25 dust), not while it is charging; the
// energy bar is drawn every frame behind the emitter.
TEST(HyperLaser, BurnsARobotInTheBeamOnlyWhileFiring) {
  HyperRoom r(0);
  r.w.floor(600, 1200, 532);  // just below the band: the beam was measured before it
  r.w.robot(800, 532 - 8);
  for (int f = 1; f < 109; ++f) r.w.step();
  EXPECT_TRUE(quorvel::livingRobot(r.w)) << "still charging";
  const auto bars = r.w.recorder->find("healthbar");
  ASSERT_EQ(bars.size(), 1u);
  EXPECT_EQ(bars[0]->x, 500 - 28);
  EXPECT_EQ(bars[0]->y, 500 - 28);
  r.w.step();
  EXPECT_FALSE(quorvel::livingRobot(r.w));
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r.w)->Type, "BurnSound");
  EXPECT_EQ(r.w.count("oParticle"), 25);
}

// Turned off the right angles the emitter has no beam (and says so) rather than one spanning to
// the room's origin; a room file that turns it so is refused with the instance named.
TEST(HyperLaser, OffTheRightAnglesItHasNoBeamAndRoomsRefuseIt) {
  HyperRoom r(45);
  ASSERT_NE(r.h, nullptr);
  EXPECT_EQ(r.h->side(), Obj_HyperLaser::Side::None);
  EXPECT_TRUE(r.w.log().contains("Obj_HyperLaser at (500, 500) turned by 45"));
  r.w.robot(20, 20);
  for (int f = 0; f < 200; ++f) r.w.step();
  EXPECT_TRUE(quorvel::livingRobot(r.w));
  EXPECT_TRUE(r.w.recorder->find("stretched").empty());

  auto room = [&](int rotation) {
    return R"({"type":"map","orientation":"orthogonal","width":4,"height":3,"tilewidth":32,"tileheight":32,
      "infinite":false,"tilesets":[],"layers":[{"type":"objectgroup","name":"Objects","objects":[
      {"id":3,"type":"Obj_HyperLaser","x":64,"y":64,"rotation":)" +
           std::to_string(rotation) + "}]}]}";
  };
  for (int rotation : {0, 90, -90, 180, 270}) {
    PlayerWorld w;
    auto load = engine::rooms::loadRoomText(room(rotation), "Room_T", "Room_T.tmj", ".", w.kinds(), w.log());
    EXPECT_TRUE(load.room) << rotation;
  }
  PlayerWorld w;
  auto load = engine::rooms::loadRoomText(room(30), "Room_T", "Room_T.tmj", ".", w.kinds(), w.log());
  EXPECT_FALSE(load.room);
  EXPECT_TRUE(w.log().contains("object 3 (Obj_HyperLaser): rotation 30"));
}

}  // namespace
