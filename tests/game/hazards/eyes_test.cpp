// The eye turrets in a small level: when they act (view edges, range), their reloads and the red
// burst, their bullets' flight and what stops them, the blue splinters, and a death clearing
// every bullet.
#include "game/hazards/eyes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/core/save_keys.h"
#include "game/hazards/conventions.h"
#include "game/platformer/death_fixture.h"
#include "game/platformer/guns.h"
#include "game/platformer/reality.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using death_test_fixture::kFloorTop;
using death_test_fixture::kStandY;
using death_test_fixture::LevelWorld;
using quorvel::Obj_BulletDivisionBlue;
using quorvel::Obj_BulletTurret;
using quorvel::Obj_OjoAzul;
using quorvel::Obj_OjoRojo;
using quorvel::Obj_OjoVerde;

// A level without respawn point: a floor whose top row is 320 across the room, the controller,
// the effects recorded, both random streams seeded.
death_test_fixture::LevelOptions noRespawn() {
  death_test_fixture::LevelOptions o;
  o.respawn = false;
  return o;
}
struct Level : LevelWorld {
  Level() : LevelWorld(noRespawn()) {}
};

// Frames at which an eye fired, watched over n frames (by its shot sound).
std::vector<int> shotFrames(LevelWorld& w, int frames) {
  std::vector<int> out;
  for (int f = 1; f <= frames; ++f) {
    const int before = w.sounds->count("S_EyeShoot");
    w.step();
    if (w.sounds->count("S_EyeShoot") > before) out.push_back(f);
  }
  return out;
}

// A column of blocks from the floor up to y = 160 at x = 448..479: bullets fired from the left at
// a robot on the right stop there.
void wall(LevelWorld& w) {
  for (double y = 160; y < kFloorTop; y += 32) w.block(448, y);
}

TEST(EyeTurrets, ActOnlyWithTheirPositionInsideTheViewEdgesIncluded) {
  // The view spans x 100..740 and y 150..350; each eye has the robot next to it.
  struct Case {
    double ex, ey, rx;
    bool fires;
  } cases[] = {
      {740, 300, 680, true}, {741, 300, 680, false},  // right edge
      {100, 300, 160, true}, {99, 300, 160, false},   // left edge
      {400, 150, 400, true}, {400, 149, 400, false},  // top edge
      {400, 350, 400, true}, {400, 351, 400, false},  // bottom edge
  };
  for (const Case& c : cases) {
    Level w;
    w.view() = {.enabled = true, .x = 100, .y = 150, .w = 640, .h = 200};
    auto* eye = w.create<Obj_OjoVerde>(c.ex, c.ey);
    w.robot(c.rx, kStandY);
    w.step();
    const std::string where = "eye at " + std::to_string(c.ex) + ", " + std::to_string(c.ey);
    EXPECT_EQ(w.sounds->count("S_EyeShoot"), c.fires ? 1 : 0) << where;
    EXPECT_EQ(eye->reload > 0, c.fires) << where;
  }
}

TEST(EyeTurrets, SeeTheRobotOnlyWithinTheirRangeOfBoxGap) {
  struct Case {
    const char* kind;
    double range;
  } cases[] = {{"Obj_OjoVerde", 250}, {"Obj_OjoRojo", 270}, {"Obj_OjoAzul", 240}};
  for (const Case& c : cases) {
    for (double gap : {c.range - 1, c.range}) {
      Level w;
      engine::Instance* eye = w.create(c.kind, 400, kStandY);
      // The eye's box reaches 11 px right of its x, the robot's 8 px left of its own.
      auto* robot = w.robot(400 + 11 + 8 + gap, kStandY);
      ASSERT_DOUBLE_EQ(engine::collision::boxGap(w, *eye, *robot), gap);
      eye->setDirection(123);
      w.step();
      const bool sees = gap < c.range;
      const std::string where = std::string(c.kind) + " at a gap of " + std::to_string(gap);
      EXPECT_EQ(w.sounds->count("S_EyeShoot"), sees ? 1 : 0) << where;
      // Seen, it aims at the robot; unseen it keeps facing where it did, drawn that way.
      const double aim = engine::pointDirection(eye->x, eye->y, robot->x, robot->y);
      EXPECT_DOUBLE_EQ(eye->direction(), sees ? aim : 123) << where;
      EXPECT_DOUBLE_EQ(eye->image_angle, eye->direction()) << where;
    }
  }
}

TEST(EyeTurrets, FaceTheRoomsDirectionUntilTheyFirstAim) {
  Level w;
  testing_support::RoomBuilder b("Room_EyeFacing");
  b.size(2000, 1000);
  b.place("Obj_OjoAzul", 400, 100, {{"direction", engine::Value(270.0)}});
  b.addTo(w);
  w.gotoRoom("Room_EyeFacing");
  w.step();
  auto* eye = w.first<Obj_OjoAzul>();
  ASSERT_NE(eye, nullptr);
  w.step();
  EXPECT_DOUBLE_EQ(eye->image_angle, 270);  // no robot: it re-arms and keeps its facing
  EXPECT_EQ(eye->reload, 0);
  w.robot(500, 150);
  w.step();
  EXPECT_DOUBLE_EQ(eye->image_angle, engine::pointDirection(400, 100, 500, 150));
}

TEST(EyeTurrets, SingleShotEyesReloadWithinTheirRanges) {
  struct Case {
    const char* kind;
    int lo, hi;
  } cases[] = {{"Obj_OjoVerde", 40, 55}, {"Obj_OjoAzul", 55, 60}};
  for (const Case& c : cases) {
    Level w;
    wall(w);
    w.create(c.kind, 400, 200);
    w.robot(640, kStandY);
    const std::vector<int> shots = shotFrames(w, 600);
    ASSERT_GE(shots.size(), 9u) << c.kind;
    EXPECT_EQ(shots[0], 1) << c.kind;
    std::set<int> gaps;
    for (std::size_t i = 1; i < shots.size(); ++i) {
      const int gap = shots[i] - shots[i - 1];
      EXPECT_GE(gap, c.lo) << c.kind;
      EXPECT_LE(gap, c.hi) << c.kind;
      gaps.insert(gap);
    }
    EXPECT_GT(gaps.size(), 1u) << c.kind << ": the reload is drawn anew each time";
    EXPECT_NE(w.robotOrNull(), nullptr) << c.kind << ": the wall took every bullet";
  }
}

TEST(EyeTurrets, RedFiresBurstsOfFiveThreeFramesApartThenPauses) {
  Level w;
  wall(w);
  auto* eye = w.create<Obj_OjoRojo>(400, 200);
  w.robot(640, kStandY);
  const std::vector<int> shots = shotFrames(w, 200);
  ASSERT_GE(shots.size(), 10u);
  for (int burst = 0; burst < 2; ++burst) {
    const int start = shots[burst * 5];
    for (int i = 1; i < 5; ++i) EXPECT_EQ(shots[burst * 5 + i], start + 3 * i) << "burst " << burst;
    const int pause = shots[burst * 5 + 5] - shots[burst * 5 + 4];
    EXPECT_GE(pause, 45) << "burst " << burst;
    EXPECT_LE(pause, 55) << "burst " << burst;
  }
  EXPECT_EQ(shots[0], 1);
  // Every bullet red: each bullet made in the burst carries the eye's colour.
  for (auto* b : w.all(w.kinds().id<Obj_BulletTurret>())) EXPECT_EQ(static_cast<Obj_BulletTurret*>(b)->col, "red");
  EXPECT_EQ(eye->ammo, 5 - static_cast<double>(shots.size() % 5));
}

TEST(EyeTurrets, ADeathInMidBurstRefillsTheBurstAndNoEyeShootsWhileTheRobotIsGone) {
  Level w;
  wall(w);
  auto* red = w.create<Obj_OjoRojo>(400, 200);
  auto* green = w.create<Obj_OjoVerde>(400, 240);
  auto* robot = w.robot(640, kStandY);
  w.stepN(4);  // shots at frames 1 and 4
  ASSERT_EQ(red->ammo, 3);
  ASSERT_GT(green->reload, 0);
  quorvel::Scr_CrushKill(w, *robot);
  const int shots = w.sounds->count("S_EyeShoot");
  w.stepN(20);
  EXPECT_EQ(w.sounds->count("S_EyeShoot"), shots);
  EXPECT_EQ(red->ammo, 5);
  EXPECT_EQ(red->reload, 0);
  EXPECT_EQ(green->reload, 0);
  // The robot back: both fire at once, the red eye a whole burst.
  w.robot(640, kStandY);
  const std::vector<int> after = shotFrames(w, 14);
  EXPECT_EQ(after, (std::vector<int>{1, 4, 7, 10, 13}));
  EXPECT_EQ(w.sounds->count("S_EyeShoot"), shots + 6);
}

TEST(EyeBullets, HoldOneFrameAtTheEyeThenFlyAtTheirColoursSpeed) {
  struct Case {
    const char* kind;
    const char* col;
    double speed;
    const char* sprite;
  } cases[] = {{"Obj_OjoVerde", "green", 10, "Spr_BulletTurret"},
               {"Obj_OjoRojo", "red", 8, "Spr_OjoRojoBullet"},
               {"Obj_OjoAzul", "blue", 9, "Spr_OjoAzulBullet"}};
  for (const Case& c : cases) {
    Level w;
    w.create(c.kind, 400, 200);
    auto* robot = w.robot(600, kStandY);
    w.step();
    auto* b = w.first<Obj_BulletTurret>();
    ASSERT_NE(b, nullptr) << c.kind;
    EXPECT_EQ(b->col, c.col);
    EXPECT_EQ(b->depth, 6);
    EXPECT_EQ(b->x, 400);
    EXPECT_EQ(b->y, 200);
    EXPECT_EQ(b->speed(), 0) << c.kind << ": still for its first frame";
    const double aim = engine::pointDirection(400, 200, robot->x, robot->y);
    EXPECT_DOUBLE_EQ(b->direction(), aim);
    w.step();
    EXPECT_DOUBLE_EQ(b->speed(), c.speed) << c.kind;
    EXPECT_NEAR(b->x, 400 + engine::lengthdirX(c.speed, aim), 1e-9) << c.kind;
    EXPECT_NEAR(b->y, 200 + engine::lengthdirY(c.speed, aim), 1e-9) << c.kind;
    EXPECT_EQ(w.assets().spriteName(b->sprite_index), c.sprite) << c.kind;
  }
}

// A bullet of a colour flying right from (300, 200) into a 32 x 32 piece of a kind at (320, 184).
struct Hit {
  int dust = 0, splinters = 0;
  bool gone = false;
  std::vector<std::pair<double, double>> speeds;  // the splinters' (horizontal, vertical) speeds
  std::vector<double> depths;
};

Hit shootInto(const char* kind, const char* colour) {
  Level w;
  w.robot(1200, kStandY);
  w.zone(kind, 320, 184);
  // Reality spikes are there only in the alternate reality.
  if (std::string(kind) == "Obj_Spike_RealityChange") quorvel::toggleReality(w, 1200, kStandY);
  auto* b = w.create<Obj_BulletTurret>(300, 200);
  b->col = colour;
  b->setDirection(0);
  const engine::InstanceId id = b->id();
  Hit h;
  for (int f = 0; f < 6 && w.find(id); ++f) w.step();
  h.gone = !w.find(id);
  h.dust = w.count("oParticle");
  for (auto* s : w.all(w.kinds().id<Obj_BulletDivisionBlue>())) {
    h.speeds.emplace_back(s->hspeed(), s->vspeed());
    h.depths.push_back(s->depth);
  }
  h.splinters = static_cast<int>(h.speeds.size());
  return h;
}

TEST(EyeBullets, BurstIntoDustOnWhatStopsThemAndTheBlueOnesSplitIntoThree) {
  struct Case {
    const char* kind;
    int dust;  // at the high particle setting
  } cases[] = {{"oBlock", 25},          {"oBlockTransparent", 25}, {"Obj_Sierra", 25}, {"Obj_Pinchos", 25},
               {"Obj_PinchosSalir", 25}, {"Obj_LavaUP", 25},        {"Obj_Spike_RealityChange", 0}};
  for (const Case& c : cases) {
    for (const char* colour : {"green", "red", "blue"}) {
      const Hit h = shootInto(c.kind, colour);
      const bool blue = std::string(colour) == "blue";
      const std::string where = std::string(colour) + " into " + c.kind;
      EXPECT_TRUE(h.gone) << where;
      EXPECT_EQ(h.dust, c.dust) << where;
      ASSERT_EQ(h.splinters, blue ? 3 : 0) << where;
      if (blue) {
        EXPECT_EQ(h.speeds, (std::vector<std::pair<double, double>>{{-2.5, -6}, {0, -7.5}, {2.5, -6}})) << where;
        EXPECT_EQ(h.depths, (std::vector<double>{7, 7, 7})) << where;
      }
    }
  }
  // An enemy does not stop it.
  const Hit through = shootInto("Obj_Enemy0", "blue");
  EXPECT_FALSE(through.gone);
  EXPECT_EQ(through.splinters, 0);
}

TEST(EyeBullets, OneThatHitsTheRobotKillsItAndGoesWithoutDustOrSplit) {
  Level w;
  auto* robot = w.robot(340, kStandY);
  auto* b = w.create<Obj_BulletTurret>(300, kStandY);
  b->col = "blue";
  b->setDirection(0);
  const engine::InstanceId id = b->id();
  w.pumpUntil([&] { return !w.robotOrNull(); }, 10);
  ASSERT_EQ(w.robotOrNull(), nullptr) << "the robot died by its own contact rule";
  (void)robot;
  EXPECT_FALSE(w.find(id)) << "gone in the frame of the kill";
  EXPECT_EQ(w.count("Obj_BulletDivisionBlue"), 0);
  EXPECT_EQ(w.count("oParticle"), 0);
  EXPECT_EQ(w.count("oBlood"), 40);
  ASSERT_EQ(w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound");
}

TEST(EyeBullets, AColourTheEyesDoNotUseFliesAsGreenWithAWarning) {
  Level w;
  w.robot(1200, kStandY);
  auto* b = w.create<Obj_BulletTurret>(300, 100);
  b->col = "purple";
  w.stepN(2);
  EXPECT_DOUBLE_EQ(b->speed(), 10);
  EXPECT_TRUE(w.log().has("eyes.unknown_colour"));
}

TEST(BlueSplinters, FallInAnArcAndCrushTheRobotTheyTouch) {
  Level w;
  w.save().set("Sys_Particles", 2);
  auto* robot = w.robot(400, kStandY);
  auto* s = w.create<Obj_BulletDivisionBlue>(400, 200);
  s->setVspeed(-3);
  const engine::InstanceId id = s->id();
  w.step();
  EXPECT_DOUBLE_EQ(s->vspeed(), -2.7);
  EXPECT_DOUBLE_EQ(s->y, 197.3);
  (void)robot;
  ASSERT_TRUE(w.pumpUntil([&] { return !w.robotOrNull(); }, 60)) << "it falls onto the robot";
  EXPECT_FALSE(w.find(id));
  EXPECT_EQ(w.count("oBlood"), 25);  // the standard crush at the medium setting
  ASSERT_EQ(w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound");
}

TEST(BlueSplinters, BurstIntoDustOnTheFloorAndNeverSplitAgain) {
  Level w;
  w.robot(1200, kStandY);
  auto* s = w.create<Obj_BulletDivisionBlue>(400, 300);
  const engine::InstanceId id = s->id();
  ASSERT_TRUE(w.pumpUntil([&] { return !w.find(id); }, 30));
  EXPECT_EQ(w.count("oParticle"), 25);
  EXPECT_EQ(w.count("Obj_BulletDivisionBlue"), 0);
  EXPECT_NE(w.robotOrNull(), nullptr);
}

TEST(EyeBullets, TheRobotsDeathClearsEveryBulletAndSplinterAtOnce) {
  Level w;
  w.view() = {.enabled = true, .x = 0, .y = 0, .w = 1280, .h = 720};
  wall(w);
  w.create<Obj_OjoRojo>(400, 200);
  w.create<Obj_OjoAzul>(400, 120);
  auto* robot = w.robot(640, kStandY);
  for (int i = 0; i < 2; ++i) {
    auto* s = w.create<Obj_BulletDivisionBlue>(200 + 40 * i, 100);
    s->setVspeed(-6);
  }
  w.stepN(5);
  ASSERT_GT(w.count("Obj_BulletTurret"), 0);
  ASSERT_GT(w.count("Obj_BulletDivisionBlue"), 0);
  quorvel::Scr_CrushKill(w, *robot);
  w.step();
  EXPECT_EQ(w.count("Obj_BulletTurret"), 0);
  EXPECT_EQ(w.count("Obj_BulletDivisionBlue"), 0);
}

// Frozen by the culling through a death, a bullet or splinter wakes with the respawn and goes:
// the new robot is not the one it was fired at. Frozen while the same robot lives, it flies on.
TEST(EyeBullets, OnesFrozenThroughADeathGoWhenTheyWakeWithTheRespawn) {
  for (bool death : {true, false}) {
    Level w;
    auto* robot = w.robot(1200, kStandY);
    auto* b = w.create<Obj_BulletTurret>(300, 100);
    b->setDirection(180);
    auto* s = w.create<Obj_BulletDivisionBlue>(300, 150);
    const engine::InstanceId bid = b->id(), sid = s->id();
    w.step();
    w.deactivate(*b);
    w.deactivate(*s);
    if (death) {
      quorvel::Scr_CrushKill(w, *robot);
      w.stepN(3);
      w.robot(300, kStandY);  // back, where the bullets hang
    }
    w.stepN(3);
    w.activate(*b);
    w.activate(*s);
    w.step();
    EXPECT_EQ(w.find(bid) == nullptr, death);
    EXPECT_EQ(w.find(sid) == nullptr, death);
    if (death) {
      EXPECT_NE(w.robotOrNull(), nullptr) << "nothing of the earlier life kills the new robot";
    }
  }
}

TEST(EyeBullets, LeaveWithTheViewAndTheRoom) {
  Level w;
  w.view() = {.enabled = true, .x = 0, .y = 0, .w = 640, .h = 360};
  w.robot(100, kStandY);
  auto* b = w.create<Obj_BulletTurret>(600, 100);
  b->setDirection(0);
  auto* s = w.create<Obj_BulletDivisionBlue>(630, 100);
  s->setHspeed(5);
  const engine::InstanceId bid = b->id(), sid = s->id();
  w.stepN(8);
  EXPECT_FALSE(w.find(bid));
  EXPECT_FALSE(w.find(sid));
}

// The robot's laser gun still burns the real green eye (its own look and shape), and no other.
TEST(EyeTurrets, TheLaserGunBurnsTheGreenEyeOnly) {
  Level w;
  w.save().set("Data_EnemiesKilled", 2);
  w.robot(100, kStandY);
  const engine::InstanceId green = w.create<Obj_OjoVerde>(1000, 200)->id();
  const engine::InstanceId red = w.create<Obj_OjoRojo>(1000, 250)->id();
  quorvel::GunShot beam;
  beam.kind = quorvel::GunShot::Kind::Beam;
  beam.x = 1000;
  beam.y = 100;
  quorvel::Scr_GunShoot(w, beam);
  w.step();
  EXPECT_FALSE(w.find(green));
  EXPECT_TRUE(w.find(red));
  EXPECT_EQ(quorvel::saveNumber(w, "Data_EnemiesKilled"), 3);
}

}  // namespace
