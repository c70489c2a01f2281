// The reality button, its marker, the reality floors and spikes, and the coloured platforms.
//
// Geometry: the level floor's top row is 320. The button is 32 x 8 from its top-left corner, so
// one placed at (480, 312) lies on the floor and a robot standing on it is at (496, 304).
#include <gtest/gtest.h>

#include "engine/collision/collision.h"
#include "engine/input/keys.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/platformer/push_block.h"
#include "game/platformer/reality.h"
#include "death_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

namespace col = engine::collision;
using death_test_fixture::kFloorTop;
using death_test_fixture::LevelWorld;
using quorvel::oPlayer;

constexpr double kButtonX = 480, kButtonY = kFloorTop - 8;
constexpr double kOnButtonY = kButtonY - player_test::kHalf;

// A level whose robot (made by the respawn) stands at (x, y), with no speed.
oPlayer* placeRobot(LevelWorld& w, double x, double y) {
  w.step();
  oPlayer* p = w.robotOrNull();
  p->x = x;
  p->y = y;
  p->h = p->v = 0;
  return p;
}

bool solidAt(LevelWorld& w, double x, double y) {
  return col::collisionPoint<quorvel::oParSolid>(w, x, y, false) != nullptr;
}

int markers(LevelWorld& w) { return w.count("Obj_RealityChange_Controller"); }

TEST(RealityButton, ALandingBouncesTheRobotAndTurnsTheRealityOnWithItsFloorFromTheNextStep) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, kButtonX + 16, kOnButtonY);
  w.create("Obj_RealityChange", kButtonX, kButtonY);
  auto* floor = w.create<quorvel::Obj_Floor_RealityChange>(800, 200);
  auto* spikes = w.create<quorvel::Obj_Spike_RealityChange>(900, 200);
  const double hadJumps = quorvel::saveNumber(w, "Data_TotalJumps");
  const int colour = quorvel::globals(w).PlatformActive;

  w.step();
  EXPECT_DOUBLE_EQ(p->v, -7);
  EXPECT_EQ(markers(w), 1);
  // The toggle came after the floor's step: no shape yet, but drawn.
  EXPECT_FALSE(solidAt(w, 810, 210));
  EXPECT_EQ(w.sounds->count("S_Hop"), 0);
  EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalJumps"), hadJumps);
  EXPECT_EQ(quorvel::globals(w).PlatformActive, colour);

  w.step();
  EXPECT_TRUE(solidAt(w, 810, 210));
  EXPECT_NE(spikes->mask_index, engine::kNoSprite);
  EXPECT_DOUBLE_EQ(floor->image_alpha, 1);
  EXPECT_DOUBLE_EQ(requireFirst<quorvel::Obj_RealityChange>(w)->image_index, 1);

  // The robot comes down on the button again: the reality goes off, once.
  int frames = 0;
  while (markers(w) == 1 && frames < 60) {
    w.step();
    ++frames;
  }
  ASSERT_LT(frames, 60) << "the robot never landed on the button again";
  EXPECT_DOUBLE_EQ(p->v, -7);
  w.step();
  EXPECT_FALSE(solidAt(w, 810, 210));
  EXPECT_EQ(spikes->mask_index, engine::kNoSprite);
  EXPECT_DOUBLE_EQ(floor->image_alpha, 0);
}

// The button is lower than the robot: walked into from the side it still holds his feet after the
// first lift, and that must not turn the reality straight off again.
TEST(RealityButton, WalkedIntoFromTheSideItTogglesOnce) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, kButtonX - 40, death_test_fixture::kStandY);
  w.create("Obj_RealityChange", kButtonX, kButtonY);
  w.in.hold(engine::input::key::Right);
  int bounces = 0;
  for (int f = 0; f < 30; ++f) {
    w.step();
    if (p->v == -7) ++bounces;
  }
  EXPECT_GE(bounces, 1);
  EXPECT_EQ(markers(w), 1);
}

TEST(RealityButton, TheMarkerFollowsTheRobot) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 600, death_test_fixture::kStandY);
  quorvel::toggleReality(w, 0, 0);
  w.step();
  auto* m = w.first<quorvel::Obj_RealityChange_Controller>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->depth, -110);
  p->x = 640;
  w.step();
  EXPECT_EQ(m->x, 640);
  EXPECT_EQ(m->y, p->y);
}

TEST(RealityButton, ARespawnEndsTheAlternateRealityAndItsFloor) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, kButtonX + 16, kOnButtonY);
  w.create("Obj_RealityChange", kButtonX, kButtonY);
  w.create<quorvel::Obj_Floor_RealityChange>(800, 200);
  w.step();
  ASSERT_EQ(markers(w), 1);
  p->x = 1200;
  p->y = death_test_fixture::kStandY;
  p->v = 0;
  w.spikeUnderRobot();
  for (int f = 0; f < 40 && !(w.robotOrNull() && markers(w) == 0); ++f) w.step();
  ASSERT_NE(w.robotOrNull(), nullptr);
  EXPECT_EQ(markers(w), 0);
  w.step();
  EXPECT_FALSE(solidAt(w, 810, 210));
}

TEST(RealityButton, APushBlockOnItIsThrownAndItsRiderLiftedAtOnce) {
  LevelWorld w;
  // The small block stands on its bottom-centre point: (496, 312) rests it on the button.
  oPlayer* p = placeRobot(w, kButtonX + 16, kButtonY - 32 - player_test::kHalf);
  auto* b = w.create<quorvel::oPushBlock>(kButtonX + 16, kButtonY);
  w.create("Obj_RealityChange", kButtonX, kButtonY);
  const double riderY = p->y;
  w.step();
  EXPECT_DOUBLE_EQ(b->v, -14);
  // Lifted 14 px at once; lifted clear of the block, his own fall may take back one pixel in the
  // same frame, depending on whether his end step comes after the button's.
  EXPECT_LE(p->y, riderY - 13);
  EXPECT_GE(p->y, riderY - 14);
  EXPECT_EQ(markers(w), 1);
  EXPECT_LT(p->v, 1) << "the rider is not thrown, only moved";
}

// A block left lying on the button is thrown up, comes down on it and toggles again, each time.
TEST(RealityButton, APushBlockOnItTogglesTheRealityEachTimeItComesDown) {
  LevelWorld w;
  placeRobot(w, 1200, death_test_fixture::kStandY);
  auto* b = w.create<quorvel::oPushBlock>(kButtonX + 16, kButtonY);
  w.create("Obj_RealityChange", kButtonX, kButtonY);
  int toggles = 0;
  bool on = false;
  for (int f = 0; f < 200; ++f) {
    w.step();
    if (quorvel::realityOn(w) != on) {
      on = !on;
      ++toggles;
      EXPECT_DOUBLE_EQ(b->v, -14) << "toggle " << toggles;
    }
  }
  EXPECT_GE(toggles, 3);
  EXPECT_LE(markers(w), 1) << "never more than one marker";
}

TEST(RealityButton, TurnedItNeverTogglesButStillShowsTheState) {
  for (double angle : {90.0, 180.0, -90.0, 270.0, 45.0}) {
    LevelWorld w;
    placeRobot(w, kButtonX + 16, kButtonY - 40);  // drops onto it
    engine::Instance* button = w.create("Obj_RealityChange", kButtonX, kButtonY);
    button->image_angle = angle;
    for (int f = 0; f < 30; ++f) w.step();
    EXPECT_EQ(markers(w), 0) << angle;
    EXPECT_EQ(button->image_index, 0) << angle;
    quorvel::toggleReality(w, 0, 0);
    w.step();
    EXPECT_EQ(button->image_index, 1) << angle;
  }
}

TEST(RealityMarker, DarkensTheWholeRoomInGreyAtAThirdAlpha) {
  LevelWorld w;
  placeRobot(w, 600, death_test_fixture::kStandY);
  quorvel::toggleReality(w, 0, 0);
  w.recorder->clear();
  w.step();
  bool found = false;
  for (const auto& c : w.recorder->calls())
    if (c.op == "rect" && !c.outline && c.x == 0 && c.y == 0 && c.args.size() >= 2 && c.args[0] == 2000 &&
        c.args[1] == 1000) {
      found = true;
      EXPECT_EQ(c.colour, 0x404040);
      EXPECT_NEAR(c.alpha, 0.3, 1e-9);
    }
  EXPECT_TRUE(found);
}

// Colours: 0 red, 1 green, 2 blue; three jumps bring red back and a death keeps the colour.
TEST(ColouredPlatforms, TheOneOfTheCycleIsSolidAndAJumpOrADeathDoesWhatItShould) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 600, death_test_fixture::kStandY);
  const char* kinds[] = {"Obj_PlatformColor_Red", "Obj_PlatformColor_Green", "Obj_PlatformColor_Blue"};
  quorvel::PlatformColorBase* platforms[3];
  for (int i = 0; i < 3; ++i)
    platforms[i] = static_cast<quorvel::PlatformColorBase*>(w.create(kinds[i], 1000 + 64 * i, 100));
  auto expectSolid = [&](int colour, const char* when) {
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(platforms[i]->solid(), i == colour) << when << ", platform " << i;
      EXPECT_EQ(platforms[i]->image_index, i == colour ? 1 : 0) << when << ", platform " << i;
      EXPECT_EQ(solidAt(w, 1000 + 64 * i + 4, 104), i == colour) << when << ", platform " << i;
    }
  };
  w.step();
  expectSolid(0, "start");
  for (int jump = 1; jump <= 3; ++jump) {
    // Let the robot settle, then jump once.
    for (int f = 0; f < 40 && !p->onGround; ++f) w.step();
    w.in.hold(engine::input::key::W);
    w.step();
    w.in.release(engine::input::key::W);
    w.step();
    expectSolid(jump % 3, "after a jump");
  }
  for (int f = 0; f < 40 && !p->onGround; ++f) w.step();
  w.in.hold(engine::input::key::W);
  w.step();
  w.in.release(engine::input::key::W);
  ASSERT_EQ(quorvel::globals(w).PlatformActive, 1);
  w.spikeUnderRobot();
  for (int f = 0; f < 40; ++f) w.step();
  ASSERT_NE(w.robotOrNull(), nullptr);
  expectSolid(1, "after a death");
}

}  // namespace
