// The companion: where it flies round the robot, its look, and its end with the robot.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/platformer/buddy.h"
#include "death_fixture.h"

namespace {

using death_test_fixture::LevelWorld;
using quorvel::Obj_Buddy;
using quorvel::oPlayer;

struct BuddyScene {
  LevelWorld w{{.respawn = false}};
  oPlayer* p = nullptr;
  Obj_Buddy* b = nullptr;
  explicit BuddyScene(bool up) {
    if (up) {
      for (int x = 0; x < 2000; x += 32) w.block(x, 0);  // a ceiling, bottom row 31
      p = w.robot(500, 40);
      p->Gravedad = quorvel::GravitySide::Up;
    } else {
      p = w.robot(500, death_test_fixture::kStandY);
    }
    w.step();
    b = w.create<Obj_Buddy>(0, 0);
  }
};

TEST(Buddy, FliesTheFigureRoundItsCentreAboveOrBelowTheStillRobot) {
  const double c45 = 50 * std::cos(M_PI / 4);
  struct Row {
    int steps;
    double dx, dy;  // from the figure's centre
  } rows[] = {{1, 50, 0}, {10, c45, 25}, {19, 0, 0}, {28, -c45, -25}, {37, -50, 0}, {73, 50, 0}};
  for (bool up : {false, true}) {
    BuddyScene s(up);
    const double px = s.p->x, py = s.p->y;
    // With gravity down the centre sits 32 px above; with gravity up it eases back from 32 px
    // below toward the point above, and settles 25.6 px below.
    const double cy = up ? py + 25.6 : py - 32;
    int done = 0;
    for (const Row& r : rows) {
      for (; done < r.steps; ++done) s.w.step();
      ASSERT_TRUE(s.b->alive());
      EXPECT_NEAR(s.b->center_y, cy, 1e-9) << (up ? "up" : "down") << " step " << r.steps;
      EXPECT_NEAR(s.b->x, px + r.dx, 1e-9) << (up ? "up" : "down") << " step " << r.steps;
      EXPECT_NEAR(s.b->y, cy + r.dy, 1e-9) << (up ? "up" : "down") << " step " << r.steps;
    }
    EXPECT_EQ(s.p->x, px);  // the robot did stand still
    EXPECT_EQ(s.p->y, py);
  }
}

TEST(Buddy, TheCentreClosesATenthOfTheGapToTheRobotEachFrameAndFacesIt) {
  BuddyScene s(false);
  const double px = s.p->x;
  s.w.step();
  s.p->x = px + 100;
  s.p->xprevious = s.p->x;
  s.w.step();
  EXPECT_NEAR(s.b->center_x, px + 10, 1e-9);
  s.w.step();
  EXPECT_NEAR(s.b->center_x, px + 19, 1e-9);
  // At x >= the robot's it faces left, else right.
  EXPECT_EQ(s.b->image_xscale, s.b->x >= s.p->x ? -1 : 1);
  s.p->x = s.b->x - 1;
  s.w.step();
  EXPECT_EQ(s.b->image_xscale, s.b->x >= s.p->x ? -1 : 1);
}

TEST(Buddy, ItsLookByThePickedBuddyWithRedHeadForAnythingElse) {
  struct Case {
    engine::Value picked;  // none: the key is missing
    bool missing;
    const char* sprite;
  } cases[] = {
      {0, true, "Spr_Buddy_RedHead"},       {1, false, "Spr_Buddy_RedHead"}, {2, false, "Spr_Buddy_Snatch"},
      {3, false, "Spr_Buddy_Blue"},         {4, false, "Spr_Buddy_Draco"},   {5, false, "Spr_Buddy_Mousche"},
      {0, false, "Spr_Buddy_RedHead"},      {6, false, "Spr_Buddy_RedHead"}, {2.5, false, "Spr_Buddy_RedHead"},
      {"3", false, "Spr_Buddy_RedHead"},
  };
  for (const Case& c : cases) {
    LevelWorld w({.respawn = false});
    if (!c.missing) w.save().set("Shop_Buddies_Picked", c.picked);
    w.robot(500, death_test_fixture::kStandY);
    auto* b = w.create<Obj_Buddy>(0, 0);
    EXPECT_EQ(w.assets().spriteName(b->sprite_index), c.sprite);
  }
}

TEST(Buddy, GoneAtOnceWithoutARobotAndInTheFirstStepAfterADeath) {
  LevelWorld w({.respawn = false});
  const engine::InstanceId lone = w.create<Obj_Buddy>(0, 0)->id();
  EXPECT_EQ(w.find(lone), nullptr);
  w.step();
  EXPECT_EQ(w.count("Obj_Buddy"), 0);

  oPlayer* p = w.robot(500, death_test_fixture::kStandY);
  auto* b = w.create<Obj_Buddy>(0, 0);
  w.stepN(3);
  EXPECT_TRUE(b->alive());
  w.spikeUnderRobot();
  w.step();  // the death
  w.step();  // the companion's first step without a robot
  EXPECT_EQ(w.count("Obj_Buddy"), 0);
  (void)p;
}

}  // namespace
