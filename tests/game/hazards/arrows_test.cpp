#include "game/hazards/arrows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/collision/collision.h"
#include "game/hazards/saws.h"
#include "game/platformer/death_fixture.h"
#include "game/platformer/player_fixture.h"

namespace {

using death_test_fixture::SoundLog;
using quorvel::Obj_Arrow;
using quorvel::Obj_Misil;
using quorvel::Obj_MisilAlpha;
using quorvel::Obj_MisilLauncher;

// A world that records the sounds it plays.
struct HazardWorld : player_test::PlayerWorld {
  SoundLog* sounds = nullptr;
  HazardWorld() {
    auto a = std::make_unique<SoundLog>();
    sounds = a.get();
    setAudio(std::move(a));
    save().set("Sys_Particles", 3);
    enterRoom();
  }
};

// The kick a launcher gives its missile and the direction a shooter gives its arrow, by placed
// rotation, both ways round.
TEST(ArrowsAndMissiles, KickAndArrowDirectionByRotation) {
  struct Case {
    double rotation;
    double hspeed, vspeed;
    double arrow;
  } cases[] = {
      {-90, 3, 0, 20}, {270, 3, 0, 20}, {90, -3, 0, 160}, {-270, -3, 0, 160},
      {0, 0, -3, 90},  {360, 0, -3, 90}, {180, 0, 1, 270}, {-180, 0, 1, 270},
  };
  for (const Case& c : cases) {
    const quorvel::LaunchKick k = quorvel::missileLaunchKick(c.rotation);
    EXPECT_EQ(k.hspeed, c.hspeed) << c.rotation;
    EXPECT_EQ(k.vspeed, c.vspeed) << c.rotation;
    EXPECT_EQ(quorvel::arrowLaunchDirection(c.rotation), c.arrow) << c.rotation;

    // The same through the real kinds.
    HazardWorld w;
    w.robot(1500, 900);
    auto* shooter = w.create<quorvel::Obj_ArrowShooter>(500, 500);
    shooter->image_angle = c.rotation;
    w.stepN(3);
    auto* arrow = w.first<Obj_Arrow>();
    ASSERT_NE(arrow, nullptr) << c.rotation << " fires at 0.1 s";
    EXPECT_EQ(arrow->depth, 1);
    auto* launcher = w.create<Obj_MisilLauncher>(1500, 800);
    launcher->image_angle = c.rotation;
    w.step();
    auto* m = w.first<Obj_Misil>();
    ASSERT_NE(m, nullptr) << c.rotation;
    EXPECT_EQ(m->hspeed(), c.hspeed) << c.rotation;
  }
}

// A launcher fires only while the box gap to the robot is below its range, then reloads; the
// alpha launcher's range is shorter.
TEST(ArrowsAndMissiles, LaunchersFireBelowTheirBoxGap) {
  struct Case {
    const char* launcher;
    double gap;
    bool fires;
  } cases[] = {{"Obj_MisilLauncher", 159, true},     {"Obj_MisilLauncher", 160, false},
               {"Obj_MisilLauncherAlpha", 119, true}, {"Obj_MisilLauncherAlpha", 120, false}};
  for (const Case& c : cases) {
    HazardWorld w;
    // Launcher box 484..515; the robot's box starts 8 px left of its x.
    engine::Instance* l = w.create(c.launcher, 500, 500);
    auto* robot = w.robot(0, 0);
    robot->x = 515 + c.gap + 8;
    robot->y = 500;
    ASSERT_EQ(engine::collision::boxGap(w, *l, *robot), c.gap);
    w.step();
    const int missiles = w.count("Obj_Misil") + w.count("Obj_MisilAlpha");
    EXPECT_EQ(missiles, c.fires ? 1 : 0) << c.launcher << " at " << c.gap;
  }
}

// While the robot stays in range the launcher fires once per reload, so several missiles fly;
// a death re-arms it at once.
TEST(ArrowsAndMissiles, LauncherReloadsAndARobotsDeathReArmsIt) {
  HazardWorld w;
  auto* l = w.create<Obj_MisilLauncher>(500, 500);
  auto* robot = w.robot(560, 500);
  robot->gravity = 0;
  w.step();
  EXPECT_EQ(l->CanCreate, 0);
  const double reload = l->timer[0];
  EXPECT_NEAR(reload, 3.67 * 30, 1e-9);
  w.destroy(w.robotOrNull());
  w.step();
  EXPECT_EQ(l->CanCreate, 1);
  EXPECT_EQ(l->timer[0], -1);
}

// A launcher frozen by the culling keeps its reload where it stood and fires when the rest has
// run once it wakes.
TEST(ArrowsAndMissiles, FrozenLauncherResumesItsTimerWhereItStood) {
  HazardWorld w;
  auto* l = w.create<Obj_MisilLauncher>(500, 500);
  w.floor(500, 600, 532);
  w.robot(540, 524);
  w.step();
  ASSERT_EQ(w.count("Obj_Misil"), 1);
  w.with<Obj_Misil>([&](Obj_Misil& m) { w.destroy(&m); });
  w.stepN(10);
  const double left = l->timer[0];
  w.deactivate(*l);
  w.stepN(200);
  w.activate(*l);
  EXPECT_EQ(l->timer[0], left);
  w.stepN(static_cast<int>(left) - 1);
  EXPECT_EQ(w.count("Obj_Misil") , 0) << "not before the rest of its reload";
  w.stepN(2);
  EXPECT_GE(w.count("Obj_Misil"), 1);
}

// Offline, a missile spins and its upward kick decays by 0.02 a frame; a downward kick of 1 is
// not slowed.
TEST(ArrowsAndMissiles, OfflineKickDecaysOnlyUpward) {
  HazardWorld w;
  w.robot(1500, 900);
  auto* up = w.create<Obj_Misil>(500, 500);
  up->setVspeed(-3);
  auto* down = w.create<Obj_Misil>(700, 100);
  down->setVspeed(1);
  w.stepN(10);
  EXPECT_NEAR(up->vspeed(), -3 + 10 * 0.02, 1e-9);
  EXPECT_NEAR(down->vspeed(), 1, 1e-9);
  EXPECT_NEAR(up->image_angle, 80, 1e-9);
  EXPECT_EQ(up->Offline, 1);
}

// An offline missile passes through a wall, but bursts on a saw, in lava and on static spikes at
// once; it passes popping spikes. Online, the wall bursts it too.
TEST(ArrowsAndMissiles, OfflineMissilePassesWallsAndBurstsOnHazards) {
  struct Case {
    const char* kind;
    bool bursts;
  } cases[] = {{"oBlock", false}, {"Obj_Sierra", true}, {"Obj_LavaUP", true}, {"Obj_Pinchos", true},
               {"Obj_PinchosSalir", false}};
  for (const Case& c : cases) {
    HazardWorld w;
    w.robot(1500, 900);
    w.zone(c.kind, 484, 484);
    auto* m = w.create<Obj_Misil>(500, 500);
    w.step();
    EXPECT_EQ(w.count("Obj_Misil"), c.bursts ? 0 : 1) << c.kind;
    EXPECT_EQ(w.sounds->count("S_MisilExplosion"), c.bursts ? 1 : 0) << c.kind;
    if (!c.bursts) EXPECT_EQ(m->Offline, 1);
  }
  HazardWorld w;
  w.robot(1500, 900);
  w.zone("oBlock", 484, 484);
  auto* m = w.create<Obj_Misil>(500, 500);
  m->timer[0] = 1;
  w.step();  // online in the timer phase, bursts in its step
  EXPECT_EQ(w.count("Obj_Misil"), 0);
  EXPECT_EQ(w.sounds->count("S_MisilExplosion"), 1);
}

// Online, a missile turns toward the robot by at most 4.4 degrees a frame at 7.2 px a frame,
// playing its homing sound every frame.
TEST(ArrowsAndMissiles, OnlineMissileHomesWithALimitedTurn) {
  HazardWorld w;
  auto* robot = w.robot(500, 200);  // straight up from the missile
  robot->gravity = 0;
  auto* m = w.create<Obj_Misil>(500, 800);
  m->timer[0] = 1;
  w.step();
  EXPECT_EQ(m->Offline, 0);
  EXPECT_NEAR(m->direction(), 90, 1e-6);
  robot->x = 1500;  // now to the right: it turns clockwise by 4.4 a frame
  robot->y = 800 - 7.2;
  w.sounds->played.clear();
  w.stepN(3);
  EXPECT_NEAR(m->direction(), 90 - 3 * 4.4, 1e-6);
  EXPECT_NEAR(m->speed(), 7.2, 1e-9);
  EXPECT_NEAR(m->image_angle, m->direction(), 1e-9);
  EXPECT_EQ(w.sounds->count("S_MisilSeguir"), 3);
}

// A missile that kills the robot is gone in the step of its kill; every other missile in flight
// goes at its next step without a sound, and the launchers are ready again.
TEST(ArrowsAndMissiles, KillingMissileGoesInItsStepAndTheOthersNext) {
  HazardWorld w;
  auto* robot = w.robot(500, 500);
  robot->gravity = 0;
  auto* killer = w.create<Obj_Misil>(500, 500);
  killer->Offline = 0;
  killer->timer[0] = -1;
  w.create<Obj_Misil>(900, 900);
  w.create<Obj_MisilAlpha>(100, 900);
  w.step();
  EXPECT_EQ(w.robotOrNull(), nullptr);
  EXPECT_EQ(w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(w.count("oBlood"), 40);
  EXPECT_EQ(w.count("Obj_Misil"), 0);
  EXPECT_EQ(w.count("Obj_MisilAlpha"), 0);
  EXPECT_EQ(w.sounds->count("S_MisilExplosion"), 0);
}

// The alpha missile crushes with 45 blood, passes walls and hazards, and bursts silently in
// mid-air 200 frames after its launch.
TEST(ArrowsAndMissiles, AlphaMissileFliesThroughEverythingAndBurstsSilentlyAt200) {
  HazardWorld w;
  w.floor(1000, 1900, 132);
  auto* robot = w.robot(1800, 124);  // standing, out of its reach
  w.zone("oBlock", 484, 484);
  w.zone("Obj_Sierra", 484, 484);
  auto* m = w.create<Obj_MisilAlpha>(500, 500);
  w.stepN(199);
  ASSERT_EQ(w.count("Obj_MisilAlpha"), 1);
  EXPECT_EQ(m->Offline, 0);
  w.step();
  EXPECT_EQ(w.count("Obj_MisilAlpha"), 0);
  EXPECT_TRUE(w.sounds->played.empty());
  EXPECT_NE(w.robotOrNull(), nullptr);

  HazardWorld k;
  auto* r = k.robot(500, 500);
  r->gravity = 0;
  auto* alpha = k.create<Obj_MisilAlpha>(500, 500);
  alpha->Offline = 0;
  alpha->timer[0] = -1;
  k.step();
  EXPECT_EQ(k.robotOrNull(), nullptr);
  EXPECT_EQ(k.count("oBlood"), 45);
}

// An arrow falls in an arc and kills while it flies; in a plain block it stops, harmless, keeps
// the angle it struck at, fades from 90 frames after the shot and is gone below alpha 0.25.
TEST(ArrowsAndMissiles, ArrowSticksHarmlessThenFadesOut) {
  HazardWorld w;
  w.floor(0, 1900, 560);
  auto* a = w.create<Obj_Arrow>(500, 500);
  a->setDirection(0);
  w.step();
  int frames = 1;
  EXPECT_NEAR(a->vspeed(), 1, 1e-9);
  EXPECT_EQ(a->CanDmg, 1);
  EXPECT_NEAR(a->image_angle, a->direction(), 1e-9);
  while (a->CanDmg == 1 && frames < 40) w.step(), ++frames;
  ASSERT_EQ(a->CanDmg, 0) << "stuck in the floor";
  EXPECT_EQ(a->speed(), 0);
  const double struck = a->image_angle;
  EXPECT_GT(struck, 270) << "pointing down and right";
  // Harmless: a robot standing on it lives.
  auto* robot = w.robot(a->x, 552);
  while (frames < 89) w.step(), ++frames;
  EXPECT_EQ(w.robotOrNull(), robot);
  EXPECT_EQ(a->fade, 0);
  EXPECT_EQ(a->image_angle, struck);
  w.step();  // frame 90: its life runs out
  EXPECT_EQ(a->fade, 1);
  // Alpha falls by 0.1 a frame from that same step: 0.3 is kept, below 0.25 it is gone.
  EXPECT_NEAR(a->image_alpha, 0.9, 1e-9);
  w.stepN(6);
  EXPECT_EQ(w.count("Obj_Arrow"), 1);
  EXPECT_NEAR(a->image_alpha, 0.3, 1e-9);
  w.step();
  EXPECT_EQ(w.count("Obj_Arrow"), 0);

  HazardWorld off;
  auto* gone = off.create<Obj_Arrow>(1990, 500);
  gone->setDirection(0);
  off.stepN(2);
  EXPECT_EQ(off.count("Obj_Arrow"), 0) << "it left the room";
}

}  // namespace
