// The robot's step, frame by frame through scripted input: running and braking, the jump arc and
// its cut, the wall cling and wall jumps, the colour cycle, the statistics, the gamepad, and the
// gate that lets the guns fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "game/core/save_keys.h"
#include "game/platformer/devices.h"
#include "game/platformer/guns.h"
#include "game/platformer/particles.h"
#include "player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

namespace key = engine::input::key;
using engine::input::PadAxis;
using engine::input::PadButton;
using player_test::PlayerWorld;
using quorvel::oPlayer;

// A robot standing on a long floor (top row 320), settled for a frame.
oPlayer* standing(PlayerWorld& w, double x = 400) {
  w.enterRoom(4000, 1000);
  w.floor(0, 3968, 320);
  oPlayer* p = w.robot(x, 312);
  w.step();
  return p;
}

std::vector<double> hAfterFrames(PlayerWorld& w, oPlayer* p, int frames) {
  std::vector<double> out;
  for (int i = 0; i < frames; ++i) {
    w.step();
    out.push_back(p->h);
  }
  return out;
}

TEST(PlayerRun, AcceleratesBrakesAndReverses) {
  PlayerWorld w;
  oPlayer* p = standing(w);
  w.in.hold(key::Right);
  EXPECT_EQ(hAfterFrames(w, p, 7), (std::vector<double>{1, 2, 3, 4, 5, 5.5, 5.5}));
  EXPECT_EQ(p->state, oPlayer::RUN);
  EXPECT_EQ(p->facing, oPlayer::RIGHT);
  w.in.release(key::Right);
  EXPECT_EQ(hAfterFrames(w, p, 3), (std::vector<double>{3.5, 1.5, 0}));
  EXPECT_EQ(p->state, oPlayer::IDLE);

  w.in.hold(key::D);
  hAfterFrames(w, p, 6);
  w.in.release(key::D);
  w.in.hold(key::A);  // reversing: braked by 2, then pushed by 1, in the same frame
  EXPECT_EQ(hAfterFrames(w, p, 4), (std::vector<double>{2.5, -0.5, -1.5, -2.5}));
  EXPECT_EQ(p->facing, oPlayer::LEFT);
}

TEST(PlayerRun, BothDirectionsHeldLeaveSpeedAndFacing) {
  PlayerWorld w;
  oPlayer* p = standing(w);
  w.in.hold(key::Left);
  hAfterFrames(w, p, 3);
  w.in.hold(key::Right);
  EXPECT_EQ(hAfterFrames(w, p, 3), (std::vector<double>{-3, -3, -3}));
  EXPECT_EQ(p->facing, oPlayer::LEFT);
}

TEST(PlayerRun, AirKeepsMostOfTheSpeed) {
  PlayerWorld w;
  w.enterRoom(4000, 4000);
  oPlayer* p = w.robot(400, 100);
  w.in.hold(key::Right);
  EXPECT_EQ(hAfterFrames(w, p, 4), (std::vector<double>{0.75, 1.5, 2.25, 3}));
  EXPECT_EQ(p->state, oPlayer::JUMP);
  w.in.release(key::Right);
  const std::vector<double> hs = hAfterFrames(w, p, 2);
  EXPECT_NEAR(hs[0], 2.9, 1e-9);
  EXPECT_NEAR(hs[1], 2.8, 1e-9);
}

TEST(PlayerRun, GravityApproachesTopSpeedFromEitherSide) {
  PlayerWorld w;
  w.enterRoom(4000, 4000);
  oPlayer* p = w.robot(400, 100);
  std::vector<double> vs;
  for (int i = 0; i < 20; ++i) {
    w.step();
    vs.push_back(p->v);
  }
  EXPECT_EQ(vs[0], 0.5);
  EXPECT_EQ(vs.back(), 9);
  p->v = 14;  // a spring's throw
  w.step();
  EXPECT_EQ(p->v, 13.5);
}

// Per-frame rise (toward the side away from gravity) of a robot that jumps from a floor.
std::vector<double> jumpRise(bool up, int releaseFrame, int frames) {
  PlayerWorld w;
  w.enterRoom(1000, 1000);
  oPlayer* p = nullptr;
  if (up) {
    w.floor(0, 960, 448);  // a ceiling: bottom row 479
    p = w.robot(400, 488);
    p->Gravedad = quorvel::GravitySide::Up;
  } else {
    w.floor(0, 960, 320);
    p = w.robot(400, 312);
  }
  w.step();
  w.in.hold(key::Space);
  std::vector<double> rise;
  for (int f = 1; f <= frames; ++f) {
    if (f == releaseFrame) w.in.release(key::Space);
    const double before = p->y;
    w.step();
    rise.push_back(up ? p->y - before : before - p->y);
  }
  return rise;
}

TEST(PlayerJump, HeldToTheTopItRises56PixelsIn14Frames) {
  const std::vector<double> arc = {7, 7, 6, 6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, -1};
  EXPECT_EQ(jumpRise(false, 0, 16), arc);
  EXPECT_EQ(jumpRise(true, 0, 16), arc);  // with gravity up the same, downward on screen
}

TEST(PlayerJump, ReleasedAfterTakeOffItRises13Pixels) {
  const std::vector<double> cut = {7, 2, 2, 1, 1, -1};
  EXPECT_EQ(jumpRise(false, 2, 6), cut);
  EXPECT_EQ(jumpRise(true, 2, 6), cut);
}

TEST(PlayerJump, CountsTheJumpStretchesAndAdvancesTheColourCycle) {
  PlayerWorld w;
  w.save().set("Data_TotalJumps", 41);
  oPlayer* p = standing(w);
  auto& colour = quorvel::globals(w).PlatformActive;
  colour = 2;
  w.in.hold(key::W);
  w.step();
  EXPECT_EQ(w.save().numberOr("Data_TotalJumps", 0), 42);
  EXPECT_EQ(colour, 0);  // from blue back to red
  EXPECT_TRUE(p->Jumping);
  EXPECT_EQ(p->state, oPlayer::JUMP);
  EXPECT_NEAR(p->xscale, 0.66 + 0.05, 1e-9);  // stretched, relaxing from this frame on
  EXPECT_NEAR(p->yscale, 1.33 - 0.05, 1e-9);
  EXPECT_TRUE(w.audio().isPlaying(w.assets().sound("S_Hop")));
  EXPECT_EQ(w.count("oParticle"), 4);  // jump dust at the high setting
  w.step();  // holding is not a new jump
  EXPECT_EQ(w.save().numberOr("Data_TotalJumps", 0), 42);
  w.in.release(key::W);
  w.step();
  EXPECT_FALSE(p->Jumping);
}

TEST(PlayerJump, LandingSquashesTheRobot) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 960, 320);
  oPlayer* p = w.robot(400, 300);
  ASSERT_TRUE(w.pumpUntil([&] { return p->onGround; }, 30));
  // The begin step squashed it to 0.66 x 1.33 and the step relaxed it once.
  EXPECT_NEAR(p->yscale, 0.71, 1e-9);
  EXPECT_NEAR(p->xscale, 1.28, 1e-9);
}

// An airborne robot beside walls; `left`/`right` say which sides have one.
oPlayer* besideWalls(PlayerWorld& w, bool left, bool right) {
  w.enterRoom(1000, 2000);
  for (double y = 0; y < 1900; y += 32) {
    if (left) w.block(64, y);    // right column 95
    if (right) w.block(112, y);  // left column 112
  }
  return w.robot(104, 600);  // box 96..111: touching whichever walls there are
}

TEST(PlayerWallJump, OffEitherWallWithOrWithoutPressingTowardIt) {
  struct Case {
    bool leftWall;
    int heldKey;  // 0: none
    double h;
    int facing;
  } cases[] = {
      {true, 0, 5.5, oPlayer::RIGHT},
      {true, key::Left, 6.3, oPlayer::RIGHT},  // pressing toward the wall
      {false, 0, -5.5, oPlayer::LEFT},
      {false, key::Right, -6.3, oPlayer::LEFT},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    oPlayer* p = besideWalls(w, c.leftWall, !c.leftWall);
    w.step();
    if (c.heldKey) w.in.hold(c.heldKey);
    w.in.hold(key::Up);
    w.step();
    EXPECT_NEAR(p->v, -7.7, 1e-9) << c.leftWall << " " << c.heldKey;
    EXPECT_NEAR(p->h, c.h, 1e-9) << c.leftWall << " " << c.heldKey;
    EXPECT_EQ(p->facing, c.facing);
    EXPECT_TRUE(p->Jumping);
    EXPECT_EQ(quorvel::globals(w).PlatformActive, 1);
    EXPECT_EQ(w.save().numberOr("Data_TotalJumps", 0), 0);  // wall jumps are not counted
  }
}

TEST(PlayerWallJump, TheCutSparesTheFirstFrameAfterIt) {
  {
    PlayerWorld w;
    oPlayer* p = besideWalls(w, true, false);
    w.step();
    w.in.hold(key::Up);
    w.step();
    w.in.release(key::Up);
    w.step();
    EXPECT_NEAR(p->v, -7.2, 1e-9);  // below -7: not cut
  }
  {
    PlayerWorld w;
    oPlayer* p = besideWalls(w, true, false);
    w.step();
    w.in.hold(key::Up);
    w.stepN(2);
    w.in.release(key::Up);
    w.step();
    EXPECT_NEAR(p->v, -6.7 * 0.25, 1e-9);
  }
}

TEST(PlayerWallJump, BetweenTwoWallsBothJumpsRunLeftThenRight) {
  PlayerWorld w;
  oPlayer* p = besideWalls(w, true, true);
  w.step();
  // The step alone, since the end step stops the robot against a wall at once.
  engine::input::KeySet held;
  held.set(key::Space);
  w.input().setHeld(held);
  p->onBeginStep();
  p->onStep();
  EXPECT_EQ(quorvel::globals(w).PlatformActive, 2);
  EXPECT_NEAR(p->h, -5.5, 1e-9);  // the right wall's jump ran last
  EXPECT_NEAR(p->v, -7.7, 1e-9);
}

TEST(PlayerWallCling, PressingAwayHoldsTheSpeedForFourFrames) {
  PlayerWorld w;
  oPlayer* p = besideWalls(w, true, false);
  w.step();
  const double v0 = p->v;
  w.in.hold(key::Right);
  std::vector<double> hs;
  std::vector<bool> stuck;
  for (int i = 0; i < 6; ++i) {
    w.step();
    hs.push_back(p->h);
    stuck.push_back(p->sticking);
    if (i < 4) {
      EXPECT_FALSE(p->canStick);  // once per wall contact
    }
  }
  EXPECT_EQ(stuck, (std::vector<bool>{true, true, true, true, false, false}));
  EXPECT_EQ(hs, (std::vector<double>{0, 0, 0, 0, 0.75, 1.5}));
  // Sliding down the wall gains a quarter of a pixel per frame; off the wall, half a pixel.
  EXPECT_NEAR(p->v - v0, 5 * 0.25 + 0.5, 1e-9);
  // Away from the wall the cling is armed again.
  EXPECT_TRUE(p->canStick);
}

TEST(PlayerWallCling, AJumpStillWorksDuringTheCling) {
  PlayerWorld w;
  oPlayer* p = besideWalls(w, true, false);
  w.step();
  w.in.hold(key::Right);
  w.step();
  ASSERT_TRUE(p->sticking);
  w.in.hold(key::Space);
  w.step();
  EXPECT_NEAR(p->v, -7.7, 1e-9);
  EXPECT_NEAR(p->h, 5.5, 1e-9);
}

TEST(PlayerStatistics, DistanceContinuesFromTheSavedTotal) {
  PlayerWorld w;
  w.save().set("Data_DistanceTravelled", 12.5);
  oPlayer* p = standing(w);
  EXPECT_EQ(p->InitialDistance, 12.5);
  w.in.hold(key::Right);
  w.stepN(3);  // 1 + 2 + 3 pixels
  EXPECT_NEAR(p->Distance, 0.06, 1e-9);
  // The step writes the total before the end step moves the robot: the pixels of this frame
  // reach the save with the next step.
  EXPECT_NEAR(w.save().numberOr("Data_DistanceTravelled", 0), 12.53, 1e-9);
  EXPECT_NEAR(p->TotalDistance, 12.53, 1e-9);
  w.step();
  EXPECT_NEAR(w.save().numberOr("Data_DistanceTravelled", 0), 12.56, 1e-9);
  // A new robot (a respawn) goes on from the running total.
  w.destroy(p);
  oPlayer* q = w.robot(400, 312);
  EXPECT_NEAR(q->InitialDistance, 12.56, 1e-9);
}

TEST(PlayerInput, TheFirstGamepadSteersWithItsSensitivity) {
  struct Case {
    double sensitivity, axis;
    bool left, right;
  } cases[] = {
      {0.5, 0.6, false, true}, {0.5, 0.4, false, false}, {0.5, -0.6, true, false},
      {0.3, 0.4, false, true}, {0.7, 0.6, false, false}, {0.7, -0.71, true, false},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.save().set("Sys_GamePadSensibility", c.sensitivity);
    oPlayer* p = standing(w);
    w.in.connectPad(0);
    w.in.setAxis(0, PadAxis::LeftX, c.axis);
    w.step();
    EXPECT_EQ(p->kLeft, c.left) << c.sensitivity << " " << c.axis;
    EXPECT_EQ(p->kRight, c.right) << c.sensitivity << " " << c.axis;
  }
  PlayerWorld w;
  oPlayer* p = standing(w);
  w.in.connectPad(0);
  w.in.holdPad(0, PadButton::PadLeft);
  w.in.holdPad(0, PadButton::Face1);
  w.step();
  EXPECT_TRUE(p->kLeft);
  EXPECT_TRUE(p->kJump && p->kJumpHold);
  w.in.releasePad(0, PadButton::Face1);
  w.step();
  EXPECT_TRUE(p->kJumpRelease);
  EXPECT_FALSE(p->kJumpHold);
  // The second gamepad plays no part.
  PlayerWorld w2;
  oPlayer* q = standing(w2);
  w2.in.connectPad(1);
  w2.in.holdPad(1, PadButton::Face1);
  w2.step();
  EXPECT_FALSE(q->kJump);
}

TEST(PlayerDust, RunningDustFollowsTheParticleSetting) {
  struct Case {
    double setting;
    int minDust, maxDust;  // over 300 frames of running
  } cases[] = {{3, 35, 90}, {1, 4, 30}, {0, 0, 0}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.save().set("Sys_Particles", c.setting);
    oPlayer* p = standing(w, 100);
    w.in.hold(key::Right);
    w.stepN(6);  // up to speed
    std::set<engine::InstanceId> seen;
    w.with<quorvel::oParticle>([&](quorvel::oParticle& d) { seen.insert(d.id()); });
    const std::size_t before = seen.size();
    for (int i = 0; i < 300; ++i) {
      p->x = 100;  // keep running on the floor
      w.step();
      w.with<quorvel::oParticle>([&](quorvel::oParticle& d) { seen.insert(d.id()); });
    }
    const int made = static_cast<int>(seen.size() - before);
    EXPECT_GE(made, c.minDust) << "setting " << c.setting;
    EXPECT_LE(made, c.maxDust) << "setting " << c.setting;
  }
}

// ------------------------------------------------------------------ the firing gate

struct Gate {
  const char* what;
  bool onGround = false, cLeft = false, cRight = false, CanShoot = true, Jumping = false;
  double Bullets = 3;
  bool onJumper = false;
  bool fires;
};

TEST(PlayerFiring, TheGateTable) {
  const Gate gates[] = {
      {"airborne, armed", false, false, false, true, false, 3, false, true},
      {"on the ground", true, false, false, true, false, 3, false, false},
      {"touching a wall on the left", false, true, false, true, false, 3, false, false},
      {"touching a wall on the right", false, false, true, true, false, 3, false, false},
      {"machine gun not re-armed", false, false, false, false, false, 3, false, false},
      {"still in the jump", false, false, false, true, true, 3, false, false},
      {"no rounds", false, false, false, true, false, 0, false, false},
      {"last round", false, false, false, true, false, 1, false, true},
      {"on a jump booster", false, false, false, true, false, 3, true, false},
  };
  for (const char* gun : {"machinegun", "shotgun", "lasergun"}) {
    for (const Gate& g : gates) {
      PlayerWorld w;
      w.enterRoom();
      oPlayer* p = w.robot(500, 500);
      if (g.onJumper) w.zone("Obj_Jumper", 490, 490);
      p->Gun = quorvel::gunFromName(gun);
      p->onGround = g.onGround;
      p->cLeft = g.cLeft;
      p->cRight = g.cRight;
      p->CanShoot = g.CanShoot;
      p->Jumping = g.Jumping;
      p->Bullets = g.Bullets;
      p->kJump = p->kJumpHold = true;
      p->fire();
      const int shots = w.count("Obj_GunBullet") + w.count("Obj_GunBulletLaser");
      EXPECT_EQ(shots > 0, g.fires) << gun << ": " << g.what;
      EXPECT_EQ(p->Bullets, g.fires ? g.Bullets - 1 : g.Bullets) << gun << ": " << g.what;
    }
  }
  // No gun, no shot.
  PlayerWorld w;
  w.enterRoom();
  oPlayer* p = w.robot(500, 500);
  p->Bullets = 5;
  p->kJump = p->kJumpHold = true;
  p->fire();
  EXPECT_EQ(w.count("Obj_GunBullet") + w.count("Obj_GunBulletLaser"), 0);
}

TEST(PlayerFiring, EachGunsShotRecoilAndTrigger) {
  for (bool up : {false, true}) {
    const double toward = up ? -1 : 1;
    {
      PlayerWorld w;
      w.enterRoom();
      oPlayer* p = w.robot(500, 500);
      if (up) p->Gravedad = quorvel::GravitySide::Up;
      p->Gun = quorvel::GunKind::Machinegun;
      p->Bullets = 12;
      p->kJump = true;  // a press alone does not fire the machine gun
      p->fire();
      EXPECT_EQ(w.count("Obj_GunBullet"), 0);
      p->kJumpHold = true;
      p->fire();
      ASSERT_EQ(w.count("Obj_GunBullet"), 1);
      auto* b = requireFirst<quorvel::Obj_GunBullet>(w);
      EXPECT_EQ(b->x, 500);
      EXPECT_EQ(b->y, 500 + 8 * toward);
      const std::vector<double> dirs = up ? std::vector<double>{88, 90, 92} : std::vector<double>{268, 270, 272};
      EXPECT_NE(std::find(dirs.begin(), dirs.end(), b->direction()), dirs.end()) << b->direction();
      EXPECT_EQ(b->image_angle, b->direction());
      EXPECT_EQ(b->speed(), 12);
      EXPECT_EQ(b->SpeedReduction, 0.5);
      EXPECT_EQ(b->MinSpeed, 3);
      EXPECT_EQ(p->v, -1);
      EXPECT_FALSE(p->CanShoot);
      EXPECT_EQ(p->timer[11], 4);
      EXPECT_EQ(p->Bullets, 11);
    }
    {
      PlayerWorld w;
      w.enterRoom();
      oPlayer* p = w.robot(500, 500);
      if (up) p->Gravedad = quorvel::GravitySide::Up;
      p->Gun = quorvel::GunKind::Shotgun;
      p->Bullets = 4;
      p->kJumpHold = true;  // holding alone does not fire the shotgun
      p->fire();
      EXPECT_EQ(w.count("Obj_GunBullet"), 0);
      p->kJump = true;
      p->fire();
      std::vector<double> dirs;
      w.with<quorvel::Obj_GunBullet>([&](quorvel::Obj_GunBullet& b) {
        dirs.push_back(b.direction());
        EXPECT_EQ(b.y, 500 + 8 * toward);
        EXPECT_EQ(b.speed(), 27);
        EXPECT_EQ(b.SpeedReduction, 4);
        EXPECT_EQ(b.MinSpeed, 3);
        EXPECT_EQ(b.sprite_index, w.assets().sprite("Spr_GunBulletShotgun"));
      });
      EXPECT_EQ(dirs, up ? (std::vector<double>{74, 82, 90, 98, 106}) : (std::vector<double>{254, 262, 270, 278, 286}));
      EXPECT_EQ(p->v, -4);
      EXPECT_EQ(p->Bullets, 3);  // one round a volley
      EXPECT_TRUE(p->CanShoot);
    }
    {
      PlayerWorld w;
      w.enterRoom();
      oPlayer* p = w.robot(500, 500);
      if (up) p->Gravedad = quorvel::GravitySide::Up;
      p->Gun = quorvel::GunKind::Lasergun;
      p->Bullets = 2;
      p->kJump = true;
      p->fire();
      ASSERT_EQ(w.count("Obj_GunBulletLaser"), 1);
      EXPECT_EQ(requireFirst<quorvel::Obj_GunBulletLaser>(w)->y, 500 + 7 * toward);
      EXPECT_EQ(p->v, -2);
      EXPECT_EQ(p->Bullets, 1);
    }
  }
}

TEST(PlayerFiring, AJumpMustBeReleasedBeforeTheGunFires) {
  PlayerWorld w;
  oPlayer* p = standing(w);
  p->Gun = quorvel::GunKind::Shotgun;
  p->Bullets = 4;
  w.in.hold(key::Space);
  w.step();  // the jump: no shot
  w.step();
  EXPECT_EQ(w.count("Obj_GunBullet"), 0);
  w.in.release(key::Space);
  w.step();
  EXPECT_EQ(w.count("Obj_GunBullet"), 0);
  // Pellets this close above the floor would meet it in the frame they are fired: the floor goes,
  // so the fan can be counted (the robot is airborne either way).
  w.with<quorvel::oBlock>([&](quorvel::oBlock& b) { w.destroy(&b); });
  w.in.hold(key::Space);  // a fresh press in the air
  w.step();
  EXPECT_EQ(w.count("Obj_GunBullet"), 5);
  EXPECT_EQ(p->Bullets, 3);
}

TEST(PlayerFiring, TheMachineGunHeldInTheAirFiresEveryFourFramesAndHovers) {
  PlayerWorld w;
  w.enterRoom(2000, 4000);
  oPlayer* p = w.robot(500, 300);
  p->Gun = quorvel::GunKind::Machinegun;
  p->Bullets = 12;
  w.in.hold(key::Space);
  std::vector<int> shotFrames;
  int shots = 0;
  for (int f = 1; f <= 60; ++f) {
    w.step();
    const int n = static_cast<int>(12 - p->Bullets);
    if (n > shots) shotFrames.push_back(f);
    shots = n;
  }
  ASSERT_EQ(shotFrames.size(), 12u);
  for (std::size_t i = 1; i < shotFrames.size(); ++i) EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], 4);
  EXPECT_EQ(p->Bullets, 0);
}

}  // namespace
