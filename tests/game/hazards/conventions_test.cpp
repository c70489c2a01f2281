#include "game/hazards/conventions.h"

#include <gtest/gtest.h>

#include "game/platformer/camera.h"
#include "game/platformer/particles.h"
#include "game/platformer/player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::Obj_PlayerDie;

// Each kill, at each particle setting: how much it scatters, the marker's Type, the shake and the
// robot removed. At the off setting nothing is scattered but everything else still happens.
TEST(HazardKills, ScatterByTheSettingThenShakeMarkAndRemove) {
  struct Case {
    double setting;
    bool crush;
    quorvel::ParticleCounts counts;
    int blood, dust;
  } cases[] = {
      {3, true, quorvel::kStandardBlood, 40, 0}, {2, true, quorvel::kLaserBlood, 25, 0},
      {1, true, quorvel::kAlphaMissileBlood, 10, 0}, {0, true, quorvel::kStandardBlood, 0, 0},
      {3, false, quorvel::kStandardDust, 0, 22}, {2, false, quorvel::kHyperLaserDust, 0, 13},
      {0, false, quorvel::kStandardDust, 0, 0},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.save().set("Sys_Particles", c.setting);
    auto* camera = w.create<quorvel::oCamera>(0, 0);
    auto* robot = w.robot(200, 200);
    robot->BloodColor = 0x123456;
    ASSERT_EQ(quorvel::livingRobot(w), robot);
    if (c.crush) {
      quorvel::Scr_CrushKill(w, *robot, c.counts);
    } else {
      quorvel::Scr_BurnKill(w, *robot, c.counts);
    }
    const std::string where = "setting " + std::to_string(c.setting) + (c.crush ? " crush" : " burn");
    EXPECT_EQ(w.count("oBlood"), c.blood) << where;
    EXPECT_EQ(w.count("oParticle"), c.dust) << where;
    for (auto* b : w.all(w.kinds().find("oBlood"))) {
      EXPECT_EQ(static_cast<quorvel::oBlood*>(b)->col, 0x123456) << where;
    }
    ASSERT_EQ(w.count("Obj_PlayerDie"), 1) << where;
    EXPECT_EQ(w.first<Obj_PlayerDie>()->Type, c.crush ? "CrushSound" : "BurnSound") << where;
    EXPECT_TRUE(camera->screenShake) << where;
    EXPECT_EQ(quorvel::livingRobot(w), nullptr) << where;
  }
}

// Two killers reaching the robot in one frame make one death: the second finds no robot.
TEST(HazardKills, TheSecondKillerInAFrameFindsNoRobot) {
  PlayerWorld w;
  w.enterRoom();
  auto* robot = w.robot(200, 200);
  quorvel::Scr_CrushKill(w, *robot);
  if (auto* again = quorvel::livingRobot(w)) quorvel::Scr_BurnKill(w, *again);
  EXPECT_EQ(w.count("Obj_PlayerDie"), 1);
  EXPECT_EQ(requireFirst<Obj_PlayerDie>(w)->Type, "CrushSound");
  EXPECT_EQ(w.count("oParticle"), 0);
}

}  // namespace

namespace {

// Blood flies from where the robot stood at the start of the frame; the marker stands where it
// died; dust rises from the bottom of its box.
TEST(HazardKills, BloodFromTheFramesStartDustFromTheBoxBottom) {
  PlayerWorld w;
  w.enterRoom();
  auto* robot = w.robot(200, 200);  // its position at the start of this frame
  robot->x = 260;
  robot->y = 230;
  quorvel::Scr_CrushKill(w, *robot);
  ASSERT_EQ(w.count("oBlood"), 40);
  for (auto* b : w.all(w.kinds().find("oBlood"))) {
    EXPECT_NEAR(b->xstart, 200, 12);
    EXPECT_NEAR(b->ystart, 200, 12);
    EXPECT_EQ(b->depth, 10);
  }
  EXPECT_EQ(requireFirst<Obj_PlayerDie>(w)->x, 260);
  EXPECT_EQ(requireFirst<Obj_PlayerDie>(w)->y, 230);

  PlayerWorld b;
  b.enterRoom();
  auto* burnt = b.robot(300, 300);
  const double bottom = b.bbox(*burnt).bottom;
  quorvel::Scr_BurnKill(b, *burnt);
  ASSERT_EQ(b.count("oParticle"), 22);
  for (auto* d : b.all(b.kinds().find("oParticle"))) {
    EXPECT_NEAR(d->xstart, 300, 8);
    EXPECT_EQ(d->ystart, bottom);
    EXPECT_GE(d->direction(), 45);
    EXPECT_LE(d->direction(), 135);
  }
}

}  // namespace
