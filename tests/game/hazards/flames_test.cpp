#include "game/hazards/flames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/collision/collision.h"
#include "game/hazards/conventions.h"
#include "game/platformer/particles.h"
#include "game/platformer/player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::Obj_AcidGun;
using quorvel::Obj_AcidGun_Bullet;
using quorvel::Obj_AcidGun_Residuo;
using quorvel::Obj_Flame;
using quorvel::Obj_OndaExplosiva;

constexpr double kFloor = 400;         // top row of the floor
constexpr double kStand = kFloor - 8;  // where a robot stands on it

struct FlameRoom {
  PlayerWorld w;
  FlameRoom() {
    w.enterRoom(3000, 1000);
    w.floor(0, 2000, kFloor);
  }
  bool robotAlive() { return quorvel::livingRobot(w) != nullptr; }
};

// ------------------------------------------------------------------ shock waves

// A wave lives 76 steps, and kills in each of them, the last (at alpha 0.025 before its fade)
// included; a generator makes one at once and one every 120 frames.
TEST(ShockWave, Lives76StepsAndCrushesAtAnyAlpha) {
  FlameRoom r;
  r.w.robot(100, kStand);
  auto* wave = r.w.create<Obj_OndaExplosiva>(1500, 200);
  const engine::InstanceId id = wave->id();
  r.w.stepN(74);
  ASSERT_NE(r.w.find(id), nullptr);
  EXPECT_NEAR(wave->image_alpha, 1 - 74 * 0.013, 1e-9);
  wave->x = 100;
  wave->y = kStand;  // onto the robot for its 75th step, at alpha 0.025 after it
  r.w.step();
  EXPECT_NEAR(wave->image_alpha, 0.025, 1e-9);
  EXPECT_FALSE(r.robotAlive());
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r.w)->Type, "CrushSound");
  EXPECT_EQ(r.w.count("oBlood"), 40);
  r.w.step();
  EXPECT_EQ(r.w.find(id), nullptr) << "gone after its 76th step";
}

TEST(ShockWave, TheGeneratorMakesOneWaveAtOnceAndOneEvery120Frames) {
  FlameRoom r;
  auto* gen = r.w.create<quorvel::Obj_GeneradorOndaExplosiva>(500, 200);
  ASSERT_EQ(r.w.count("Obj_OndaExplosiva"), 1);
  EXPECT_EQ(requireFirst<Obj_OndaExplosiva>(r.w)->depth, -120);
  r.w.stepN(76);
  EXPECT_EQ(r.w.count("Obj_OndaExplosiva"), 0);
  r.w.stepN(43);
  EXPECT_EQ(r.w.count("Obj_OndaExplosiva"), 0);
  r.w.step();
  EXPECT_EQ(r.w.count("Obj_OndaExplosiva"), 1) << "the second wave at 120 frames";
  (void)gen;
}

// ------------------------------------------------------------------ flame throwers

// The frames at which a thrower fires, over n frames.
std::vector<int> firingFrames(PlayerWorld& w, quorvel::FlameThrowerBurst& t, int n) {
  std::vector<int> out;
  double before = t.Count;
  for (int f = 1; f <= n; ++f) {
    w.step();
    if (t.Count < before) out.push_back(f);
    before = t.Count;
  }
  return out;
}

// A burst of 20 (rotating: 40) flames 2 frames apart, the first 8 to 15 frames in, then a pause
// of 60 to 90 frames counted from the last flame before the next burst.
TEST(FlameThrower, FiresBurstsTwoFramesApartWithAPauseFromTheLastFlame) {
  struct Case {
    const char* kind;
    int burst;
    double turn;
  } cases[] = {{"Obj_FlameThrower", 20, 0}, {"Obj_FlameThrowerRotative", 40, 5}, {"Obj_FlameThrowerRotativeInv", 40, -5}};
  for (const Case& c : cases) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
      FlameRoom r;
      r.w.playRng().seed(seed);
      r.w.robot(100, kStand);  // flames vanish while no robot exists
      auto* t = static_cast<quorvel::FlameThrowerBurst*>(r.w.create(c.kind, 1000, 200));
      const std::vector<int> f = firingFrames(r.w, *t, 400);
      ASSERT_GE(f.size(), static_cast<std::size_t>(c.burst + 1)) << c.kind;
      EXPECT_GE(f[0], 8) << c.kind;
      EXPECT_LE(f[0], 15) << c.kind;
      for (int i = 1; i < c.burst; ++i) EXPECT_EQ(f[i] - f[i - 1], 2) << c.kind << " flame " << i;
      // The pause timer is armed in the timer pass of the last flame and counts that frame too.
      const int gap = f[c.burst] - f[c.burst - 1];
      EXPECT_GE(gap, 60 + 1) << c.kind;
      EXPECT_LE(gap, 90 + 1) << c.kind;
      EXPECT_NEAR(t->image_angle, c.turn * 400, 1e-9) << c.kind;
    }
  }
}

// A flame flies at 9 px a frame along its thrower's angle, burns the robot by its contact rules,
// and every flame vanishes at the begin step once no robot exists.
TEST(FlameThrower, FlamesBurnTheRobotAndVanishWithoutOne) {
  FlameRoom r;
  r.w.robot(1100, kStand);
  auto* t = r.w.create<quorvel::Obj_FlameThrower>(1000, kStand);
  r.w.pumpUntil([&] { return r.w.count("Obj_Flame") > 0; }, 30);
  Obj_Flame* flame = r.w.first<Obj_Flame>();
  ASSERT_NE(flame, nullptr);
  EXPECT_EQ(flame->depth, -119);
  EXPECT_NEAR(flame->hspeed(), 9, 1e-9);
  EXPECT_TRUE(r.w.pumpUntil([&] { return !r.robotAlive(); }, 30));
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r.w)->Type, "BurnSound");
  std::vector<engine::InstanceId> flying;
  for (auto* f : r.w.all(r.w.kinds().id<Obj_Flame>())) flying.push_back(f->id());
  ASSERT_FALSE(flying.empty());
  r.w.step();
  for (engine::InstanceId id : flying) EXPECT_EQ(r.w.find(id), nullptr);
  EXPECT_LE(r.w.count("Obj_Flame"), 1) << "only one thrown in this frame's timers, after the begin step";
  (void)t;
}

// The dual thrower: a pair of opposite flames 4 frames in and then every 2.5 frames (every third
// frame), turning 2.5 degrees a step.
TEST(FlameThrower, TheDualOneFiresOppositePairsWithoutPause) {
  FlameRoom r;
  r.w.robot(100, kStand);
  auto* t = r.w.create<quorvel::Obj_FlameThrowerDual>(1000, 200);
  r.w.stepN(3);
  EXPECT_EQ(r.w.count("Obj_Flame"), 0);
  r.w.step();
  ASSERT_EQ(r.w.count("Obj_Flame"), 2);
  auto flames = r.w.all(r.w.kinds().id<Obj_Flame>());
  EXPECT_NEAR(std::fabs(flames[0]->direction() - flames[1]->direction()), 180, 1e-9);
  r.w.stepN(3);
  EXPECT_EQ(r.w.count("Obj_Flame"), 4);
  EXPECT_NEAR(t->image_angle, 2.5 * 7, 1e-9);
}

// ------------------------------------------------------------------ acid gun

// Blobs at 22 frames and then every 180; a mirrored gun fires from (x - 13, y - 3) leftward.
TEST(AcidGun, FiresAt22FramesThenEvery180MirroredToTheLeft) {
  for (double mirror : {0.0, 1.0}) {
    FlameRoom r;
    auto* gun = r.w.create<Obj_AcidGun>(1000, 200);
    gun->mirror = mirror;  // as the room's block gives it
    std::vector<int> shots;
    int before = 0;
    for (int f = 1; f <= 400; ++f) {
      r.w.step();
      const int n = r.w.count("Obj_AcidGun_Bullet");
      if (n > before && f == 22) {
        const auto* blob = requireFirst<Obj_AcidGun_Bullet>(r.w);
        EXPECT_NEAR(blob->xstart, 1000 + (mirror == 1 ? -13 : 13), 1e-9) << mirror;
        EXPECT_NEAR(blob->ystart, 197, 1e-9);
        EXPECT_NEAR(blob->hspeed(), mirror == 1 ? -8 : 8, 1e-9);
      }
      if (n > before) shots.push_back(f);
      before = n;
    }
    EXPECT_EQ(shots, (std::vector<int>{22, 202, 382})) << mirror;
    EXPECT_EQ(gun->image_xscale, mirror == 1 ? -1 : 1);
  }
}

// A blob landing on flat ground: normal 90, a puddle that settles onto the ground, burns, fades
// from 30 frames on and is gone at about 92.
TEST(AcidGun, AFlatLandingLeavesAPuddleThatSettlesFadesAndBurns) {
  FlameRoom r;
  r.w.robot(100, kStand);
  auto* blob = r.w.create<Obj_AcidGun_Bullet>(1000, kFloor - 30);
  blob->setVspeed(2);
  ASSERT_TRUE(r.w.pumpUntil([&] { return r.w.count("Obj_AcidGun_Residuo") > 0; }, 30));
  EXPECT_EQ(r.w.count("Obj_AcidGun_Bullet"), 0);
  auto* puddle = requireFirst<Obj_AcidGun_Residuo>(r.w);
  EXPECT_EQ(puddle->image_angle, 90);
  r.w.step();
  const engine::BBox b = r.w.bbox(*puddle);
  EXPECT_EQ(b.bottom, kFloor - 1) << "settled onto the ground";
  const engine::InstanceId id = puddle->id();
  int life = 1;
  while (r.w.find(id) && life < 200) {
    r.w.step();
    ++life;
  }
  EXPECT_GE(life, 90);
  EXPECT_LE(life, 93);

  // A robot walking into a puddle burns.
  FlameRoom r2;
  auto* p = r2.w.create<Obj_AcidGun_Residuo>(500, kFloor);
  p->image_angle = 90;
  r2.w.robot(500, kStand);
  r2.w.step();
  EXPECT_FALSE(r2.robotAlive());
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r2.w)->Type, "BurnSound");
  EXPECT_EQ(r2.w.count("oParticle"), 22);
}

// A blob that hits the robot burns it and flies on to land; a puddle off the right angles
// (a slope, or no normal found: -1) stays where it landed.
TEST(AcidGun, ABlobBurnsTheRobotFliesOnAndOddPuddlesStayPut) {
  FlameRoom r;
  r.w.robot(1000, kStand);
  auto* blob = r.w.create<Obj_AcidGun_Bullet>(1000, kStand - 40);
  blob->setVspeed(3);
  ASSERT_TRUE(r.w.pumpUntil([&] { return !r.robotAlive(); }, 30));
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r.w)->Type, "BurnSound");
  EXPECT_TRUE(blob->alive());
  EXPECT_TRUE(r.w.pumpUntil([&] { return r.w.count("Obj_AcidGun_Residuo") > 0; }, 30));

  for (double angle : {-1.0, 45.0}) {
    FlameRoom s;
    auto* p = s.w.create<Obj_AcidGun_Residuo>(500, kFloor - 20);
    p->image_angle = angle;
    s.w.stepN(3);
    EXPECT_EQ(p->x, 500) << angle;
    EXPECT_EQ(p->y, kFloor - 20) << angle;
  }
}

}  // namespace
