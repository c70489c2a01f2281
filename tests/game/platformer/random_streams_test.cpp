// Play stays the same run after run: the same input gives the same state hash frame after frame,
// and nothing that only shows or fills a file (particles and their setting, saves, lightning,
// scarves, decorations) moves what the play stream draws.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "game/core/save_file.h"
#include "game/core/state_hash.h"
#include "game/platformer/decorations.h"
#include "game/platformer/geometry.h"
#include "game/platformer/guns.h"
#include "game/platformer/particles.h"
#include "game/platformer/trail.h"
#include "player_fixture.h"
#include "support/temp_dir.h"

namespace {

using player_test::PlayerWorld;
using quorvel::oPlayer;
namespace key = engine::input::key;

// Stands in for the hazards: one play draw every frame, which also moves it.
class PlayStreamUser : public engine::Instance {
 public:
  std::vector<double> draws;
  void onStep() override {
    draws.push_back(world().playRng().random(1));
    x = 320 + 10 * draws.back();
  }
};

// A walled room with the robot on its floor, armed with the machine gun, and the stand-in hazard.
class ReplayWorld : public PlayerWorld {
 public:
  ReplayWorld() {
    kinds().add<PlayStreamUser>("PlayStreamUser");
    save().set("Sys_Particles", 3);
    enterRoom(640, 360);
    floor(0, 608, 320);
    for (double y = 0; y < 320; y += 32) {
      block(0, y);
      block(608, y);
    }
    robot = PlayerWorld::robot(300, 312);
    robot->Gun = quorvel::GunKind::Machinegun;
    robot->Bullets = 1000;
    hazard = create<PlayStreamUser>(320, 100);
  }

  // One frame of the script: laps of 100 frames, right and left in turn, with two jumps a lap
  // (the second held, so the gun fires in the air), and a few drops of blood now and then.
  void scriptedStep(int f) {
    const int lap = f % 100;
    const int run = (f / 100) % 2 == 0 ? key::Right : key::Left;
    if (lap == 0) {
      in.releaseAll();
      in.hold(run);
    }
    if (lap == 60) in.release(run);
    if (lap == 20 || lap == 32) in.hold(key::Space);
    if (lap == 26 || lap == 50) in.release(key::Space);
    if (f % 25 == 0)
      for (int i = 0; i < 3; ++i) create<quorvel::oBlood>(robot->x, robot->y - 20);
    step();
  }

  // What play made of the frame: the robot, every bullet and the stand-in hazard.
  std::vector<double> playTrace() {
    std::vector<double> t{robot->x, robot->y, robot->h, robot->v, hazard->x};
    with<quorvel::Obj_GunBullet>([&](quorvel::Obj_GunBullet& b) {
      t.push_back(b.x);
      t.push_back(b.y);
      t.push_back(b.direction());
    });
    return t;
  }

  oPlayer* robot = nullptr;
  PlayStreamUser* hazard = nullptr;
};

constexpr int kFrames = 300;

TEST(Replay, TheSameInputGivesTheSameHashEveryFrame) {
  ReplayWorld a, b;
  ASSERT_EQ(quorvel::gameStateHash(a), quorvel::gameStateHash(b));
  std::set<std::uint64_t> seen;
  int mostDust = 0, mostBlood = 0;
  for (int f = 0; f < kFrames; ++f) {
    a.scriptedStep(f);
    b.scriptedStep(f);
    const std::uint64_t h = quorvel::gameStateHash(a);
    ASSERT_EQ(h, quorvel::gameStateHash(b)) << "frame " << f;
    seen.insert(h);
    mostDust = std::max(mostDust, a.count("oParticle"));
    mostBlood = std::max(mostBlood, a.count("oBlood"));
  }
  // The run did something: a new state nearly every frame, dust and blood about, shots fired.
  EXPECT_GT(seen.size(), static_cast<std::size_t>(kFrames * 9 / 10));
  EXPECT_GT(mostDust, 0);
  EXPECT_GT(mostBlood, 0);
  EXPECT_LT(a.robot->Bullets, 1000);
  EXPECT_EQ(a.robotOrNull(), a.robot);
}

TEST(Replay, EffectsAndSavesLeaveThePlayStreamAlone) {
  testing_support::TempDir dir;
  quorvel::Trail scarf = quorvel::TrailCreate(8, 100, 100);
  struct Case {
    const char* what;
    std::function<void(ReplayWorld&)> setUp;
    std::function<void(ReplayWorld&, int)> eachFrame;
  } cases[] = {
      {"particles off", [](ReplayWorld& w) { w.save().set("Sys_Particles", 0); }, nullptr},
      {"particles low", [](ReplayWorld& w) { w.save().set("Sys_Particles", 1); }, nullptr},
      {"a save every 40 frames", [&](ReplayWorld& w) { quorvel::globals(w).saveDir = dir.path(); },
       [](ReplayWorld& w, int f) {
         if (f % 40 == 0) quorvel::Scr_SaveGame(w);
       }},
      {"lightning drawn every frame", nullptr,
       [](ReplayWorld& w, int) { quorvel::draw_lightning(w, 40, 40, 400, 200, true, 255); }},
      {"a scarf scattered every frame", nullptr,
       [&](ReplayWorld& w, int) { quorvel::TrailScatter(w, scarf, 4, 4); }},
      {"decorations placed", [](ReplayWorld& w) {
         for (int i = 0; i < 5; ++i) w.create<quorvel::Obj_Deco_TestLab_BackHorizontal>(100 + 40 * i, 250);
       }, nullptr},
  };

  ReplayWorld base;
  std::vector<std::vector<double>> baseTrace;
  for (int f = 0; f < kFrames; ++f) {
    base.scriptedStep(f);
    baseTrace.push_back(base.playTrace());
  }
  ASSERT_GT(base.robot->Bullets, 0);
  ASSERT_LT(base.robot->Bullets, 1000);

  for (const Case& c : cases) {
    ReplayWorld w;
    if (c.setUp) c.setUp(w);
    int parted = -1;  // the first frame whose play differs from the plain run's
    for (int f = 0; f < kFrames; ++f) {
      if (c.eachFrame) c.eachFrame(w, f);
      w.scriptedStep(f);
      if (parted < 0 && w.playTrace() != baseTrace[static_cast<std::size_t>(f)]) parted = f;
    }
    EXPECT_EQ(parted, -1) << c.what << ": play went otherwise from this frame on";
    EXPECT_EQ(w.hazard->draws, base.hazard->draws) << c.what;
    EXPECT_TRUE(w.playRng().state() == base.playRng().state()) << c.what << ": the play stream stands elsewhere";
    // The change was real: the effects stream drew otherwise.
    EXPECT_FALSE(w.effectsRng().state() == base.effectsRng().state()) << c.what << ": the effects drew the same";
  }
}

}  // namespace
