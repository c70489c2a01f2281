// Death and respawn in a small level: the marker's timeline, Hardcore, checkpoints, the camera
// shake, and a marker in rooms that lack a level controller or a respawn point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "game/core/save_keys.h"
#include "game/platformer/death.h"
#include "death_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using death_test_fixture::kRespawnX;
using death_test_fixture::kStandY;
using death_test_fixture::LevelOptions;
using death_test_fixture::LevelWorld;
using quorvel::Obj_CheckPointOn;
using quorvel::Obj_PlayerDie;
using quorvel::Obj_Respawn;
using quorvel::oCamera;

// Stands in for the alternate reality's overlay, which the respawn ends.
class FakeRealityOverlay : public engine::Instance {};

TEST(Death, TheMarkersTimelineFromDeathToRespawnAtTheLastCheckpoint) {
  LevelWorld w({.checkpoints = {{300, 288}}});
  w.kinds().add<FakeRealityOverlay>("Obj_RealityChange_Controller");
  w.save().set("Sys_GamePadVibration", 5);
  w.save().set("Data_TotalDeaths", 7);
  w.in.connectPad(0);
  w.view() = {.enabled = true, .x = 0, .y = 0, .w = 640, .h = 360};
  w.step();
  // The robot starts at the placed point, walks past the checkpoint and stops on spikes.
  auto* p = w.robotOrNull();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->x, kRespawnX);
  p->x = 500;
  w.step();
  ASSERT_EQ(w.count("Obj_Respawn"), 1);
  const Obj_Respawn* point = requireFirst<Obj_Respawn>(w);
  EXPECT_EQ(point->x, 316);
  EXPECT_EQ(point->y, 304);
  w.create<FakeRealityOverlay>(0, 0);
  // Far from the view the respawn point is culled; the respawn must still find it.
  w.deactivate(*requireFirst<Obj_Respawn>(w));
  w.spikeUnderRobot();

  auto& audio = *w.sounds;
  for (int f = 0; f <= 36; ++f) {
    w.step();
    const auto* camera = w.first<oCamera>();
    ASSERT_NE(camera, nullptr);
    const auto& pad = w.input().pads[0];
    const bool shaking = f < 8;
    EXPECT_EQ(camera->screenShake, shaking) << "frame " << f;
    if (shaking) {
      EXPECT_LE(std::abs(w.view().angle), 1) << "frame " << f;
      EXPECT_DOUBLE_EQ(pad.motorLeft, 0.5) << "frame " << f;
    } else {
      EXPECT_EQ(w.view().angle, 0) << "frame " << f;
      EXPECT_EQ(pad.motorLeft, 0) << "frame " << f;
      EXPECT_EQ(pad.motorRight, 0) << "frame " << f;
    }
    EXPECT_EQ(w.controller()->Deaths, 1) << "frame " << f;
    EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalDeaths"), 8) << "frame " << f;
    EXPECT_EQ(audio.count("S_SpikeDeath"), f >= 1 ? 1 : 0) << "frame " << f;
    EXPECT_EQ(w.count("Obj_PlayerDie"), f < 35 ? 1 : 0) << "frame " << f;
    if (f < 35) {
      EXPECT_EQ(w.robotOrNull(), nullptr) << "frame " << f;
      EXPECT_EQ(w.count("Obj_RealityChange_Controller"), 1) << "frame " << f;
    } else {
      auto* back = w.robotOrNull();
      ASSERT_NE(back, nullptr) << "frame " << f;
      EXPECT_EQ(back->xstart, 316);
      EXPECT_EQ(back->ystart, 304);
      EXPECT_EQ(back->depth, -83);
      EXPECT_EQ(back->Gun, quorvel::GunKind::None);
      EXPECT_EQ(w.count("Obj_RealityChange_Controller"), 0);
      EXPECT_EQ(w.controller()->timer[quorvel::Obj_Controller::kCullTimer], f == 35 ? 150 : 149);
    }
  }
  // One sound for one death, none other.
  EXPECT_EQ(audio.count("S_LavaDeath") + audio.count("S_FallDeath"), 0);
}

// A death far from the respawn point: the view is still where the robot died when the robot comes
// back, so the ground round the respawn point must be woken with it, or the robot sinks into a
// floor that is asleep and dies a second time.
TEST(Death, ARespawnFarFromWhereTheRobotDiedStandsOnWokenGround) {
  LevelWorld w({.width = 4000, .view = true});
  w.step();
  auto* p = w.robotOrNull();
  ASSERT_NE(p, nullptr);
  // The robot and its view far to the right, the culling round them.
  p->x = 3000;
  w.view().x = 2700;
  w.controller()->ActivateAroundView();
  for (int f = 0; f < 10; ++f) w.step();
  ASSERT_NE(w.robotOrNull(), nullptr);
  ASSERT_EQ(w.robotOrNull()->y, kStandY);
  w.spikeUnderRobot();
  for (int f = 0; f < 36 + 60; ++f) w.step();
  ASSERT_NE(w.robotOrNull(), nullptr) << "the robot did not come back, or died again";
  EXPECT_EQ(w.controller()->Deaths, 1);
  EXPECT_EQ(w.robotOrNull()->y, kStandY);
}

TEST(Death, EachKindPlaysItsSoundAndAnUnnamedMarkerNone) {
  struct Case {
    const char* type;
    const char* sound;  // nullptr: no sound
  } cases[] = {{"CrushSound", "S_SpikeDeath"}, {"BurnSound", "S_LavaDeath"}, {"FallSound", "S_FallDeath"},
               {"none", nullptr}, {"crushsound", nullptr}};
  for (const Case& c : cases) {
    LevelWorld w;
    w.step();
    auto* m = w.create<Obj_PlayerDie>(100, 100);
    m->Type = c.type;
    w.step();
    EXPECT_EQ(w.sounds->played.size(), c.sound ? 1u : 0u) << c.type;
    if (c.sound) EXPECT_EQ(w.sounds->count(c.sound), 1) << c.type;
    w.stepN(40);
    EXPECT_EQ(w.sounds->played.size(), c.sound ? 1u : 0u) << c.type;
  }
}

TEST(Death, WithoutPadVibrationTheShakeStillTilts) {
  LevelWorld w;
  w.save().set("Sys_GamePadVibration", 0);
  w.in.connectPad(0);
  w.step();
  w.spikeUnderRobot();
  double maxTilt = 0;
  for (int f = 0; f < 8; ++f) {
    w.step();
    maxTilt = std::max(maxTilt, std::abs(w.view().angle));
    EXPECT_EQ(w.input().pads[0].motorLeft, 0);
  }
  EXPECT_GT(maxTilt, 0);
}

TEST(Death, HardcoreTauntsByLanguageNoRespawnAndARestartNinetyFramesLater) {
  struct Case {
    double lang;
    const char* fixed;  // the phrase, or nullptr for one of the language's taunts
    bool spanish;
  } cases[] = {{0, nullptr, false}, {1, nullptr, true}, {2, "You died", false}, {3, "Tu es mort", false}};
  for (const Case& c : cases) {
    LevelWorld w;
    w.god()->session().OnePlayer_GameMode = "Hardcore";
    w.save().set("Sys_Lang", c.lang);
    w.step();
    auto* firstController = w.controller();
    w.spikeUnderRobot();
    w.step();  // frame 0
    auto* ctl = w.controller();
    EXPECT_EQ(ctl->Deaths, 1);
    EXPECT_FALSE(ctl->Count);
    EXPECT_TRUE(ctl->showsDeathMessage());
    if (c.fixed) {
      EXPECT_EQ(ctl->PhraseDead, c.fixed) << c.lang;
    } else {
      const auto& taunts = c.spanish ? quorvel::kTauntsSpanish : quorvel::kTauntsEnglish;
      EXPECT_NE(std::find(taunts.begin(), taunts.end(), ctl->PhraseDead), taunts.end()) << ctl->PhraseDead;
    }
    w.stepN(35);  // frame 35: the marker ends, nobody comes back
    EXPECT_EQ(w.count("Obj_PlayerDie"), 0);
    EXPECT_EQ(w.robotOrNull(), nullptr);
    w.stepN(54);  // frame 89: the same visit
    EXPECT_EQ(w.controller(), firstController);
    EXPECT_EQ(w.robotOrNull(), nullptr);
    w.step();  // frame 90: the room starts again, with a fresh controller and the robot
    ASSERT_NE(w.controller(), nullptr);
    EXPECT_EQ(w.controller()->Deaths, 0);
    EXPECT_TRUE(w.controller()->Count);
    ASSERT_NE(w.robotOrNull(), nullptr);
    EXPECT_EQ(w.robotOrNull()->x, kRespawnX);
  }
}

TEST(Death, TheTauntsOfTheTwoLanguagesAreEachPicked) {
  LevelWorld w;
  for (double lang : {0.0, 1.0}) {
    const auto& taunts = lang == 1 ? quorvel::kTauntsSpanish : quorvel::kTauntsEnglish;
    std::set<std::string> seen;
    for (int i = 0; i < 400; ++i) seen.insert(quorvel::Scr_HardcoreTaunt(w, lang));
    EXPECT_EQ(seen.size(), taunts.size()) << lang;
  }
}

TEST(Checkpoints, PassedAtOrRightOfItsXAndNoFurtherThan32BelowItsY) {
  struct Case {
    double dx, dy;  // the robot's position from the checkpoint's corner
    bool passes;
  } cases[] = {
      {0, 0, true},     {0, 32, true},    {0, 33, false},   {-1, 0, false},  {-1, 32, false},
      {400, -300, true}, {400, 32.5, false}, {0.5, 31.5, true},
  };
  for (const Case& c : cases) {
    LevelWorld w({.checkpoints = {{600, 100}}});
    w.step();
    auto* p = w.robotOrNull();
    p->x = 600 + c.dx;
    p->y = 100 + c.dy;
    w.step();
    const auto* point = w.first<Obj_Respawn>();
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(w.count("Obj_Respawn"), 1);
    EXPECT_EQ(w.count("Obj_CheckPointOff"), c.passes ? 0 : 1) << c.dx << "," << c.dy;
    EXPECT_EQ(w.count("Obj_CheckPointOn"), c.passes ? 1 : 0) << c.dx << "," << c.dy;
    EXPECT_EQ(point->x, c.passes ? 616 : kRespawnX) << c.dx << "," << c.dy;
    EXPECT_EQ(point->y, c.passes ? 116 : kStandY) << c.dx << "," << c.dy;
    EXPECT_EQ(w.sounds->count("S_Banderin"), c.passes ? 1 : 0);
    EXPECT_EQ(w.count("oStarsBanderin"), c.passes ? 12 : 0);
  }
}

TEST(Checkpoints, TheLastOnePassedHoldsTheOneFlagAndRespawnPoint) {
  LevelWorld w({.checkpoints = {{200, 288}, {400, 288}}});
  w.step();
  auto* p = w.robotOrNull();
  p->x = 250;
  w.step();
  p->x = 450;
  w.step();
  EXPECT_EQ(w.count("Obj_CheckPointOff"), 0);
  ASSERT_EQ(w.count("Obj_CheckPointOn"), 1);
  EXPECT_EQ(requireFirst<Obj_CheckPointOn>(w)->x, 400);
  ASSERT_EQ(w.count("Obj_Respawn"), 1);
  EXPECT_EQ(requireFirst<Obj_Respawn>(w)->x, 416);
  // A checkpoint that a robot reaches anew does not put the robot back to it while it lives.
  EXPECT_EQ(w.robotOrNull(), p);
}

TEST(Checkpoints, TheTextRisesHalfAPixelAFrameAndFadesOutFortyNineFramesAfter) {
  LevelWorld w({.checkpoints = {{300, 288}}});
  w.step();
  w.robotOrNull()->x = 320;
  w.step();  // reached
  auto* flag = w.first<Obj_CheckPointOn>();
  ASSERT_NE(flag, nullptr);
  auto textAt = [&]() -> const engine::gfx::DrawCall* {
    for (const auto* c : w.recorder->find("text"))
      if (c->text == "CHECKPOINT") return c;
    return nullptr;
  };
  ASSERT_NE(textAt(), nullptr);
  EXPECT_EQ(textAt()->x, 316);
  EXPECT_EQ(textAt()->y, 283);
  EXPECT_EQ(textAt()->alpha, 1);
  struct Row {
    int frame;
    double y, alpha;  // alpha < 0: not drawn
  } rows[] = {{10, 278, 1}, {20, 273, 1}, {21, 272.5, 0.965}, {48, 259, 0.02}, {49, 0, -1}, {60, 0, -1}};
  int f = 0;
  for (const Row& r : rows) {
    for (; f < r.frame; ++f) w.step();
    const auto* t = textAt();
    if (r.alpha < 0) {
      EXPECT_EQ(t, nullptr) << "frame " << r.frame;
      EXPECT_FALSE(flag->DrawText);
    } else {
      ASSERT_NE(t, nullptr) << "frame " << r.frame;
      EXPECT_DOUBLE_EQ(t->y, r.y) << "frame " << r.frame;
      EXPECT_NEAR(t->alpha, r.alpha, 1e-9) << "frame " << r.frame;
    }
    // The flag is drawn whatever the text does.
    const auto sprites = w.recorder->find("sprite");
    EXPECT_TRUE(std::any_of(sprites.begin(), sprites.end(), [](const auto* c) { return c->name == "Spr_CheckPointOn"; }));
  }
}

// The rooms that a marker may find itself in besides a level.
TEST(Death, AMarkerWhereTheLevelControllerOrRespawnPointIsMissing) {
  struct Case {
    const char* room;
    bool controller, respawn;
    int counted;  // deaths counted (controller and statistic)
  } cases[] = {
      {"party room: neither", false, false, 0},
      {"controller without respawn point", true, false, 1},
      {"respawn point without controller", false, true, 0},
  };
  for (const Case& c : cases) {
    LevelWorld w({.controller = c.controller, .respawn = c.respawn});
    w.step();
    const bool hadRobot = w.robotOrNull() != nullptr;
    if (hadRobot) w.destroy(w.robotOrNull());
    auto* m = w.create<Obj_PlayerDie>(300, 300);
    m->Type = "FallSound";
    if (c.controller) EXPECT_EQ(w.controller()->Deaths, c.counted) << c.room;
    EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalDeaths"), c.counted) << c.room;
    w.stepN(40);
    EXPECT_EQ(w.count("Obj_PlayerDie"), 0) << c.room;
    EXPECT_EQ(w.robotOrNull(), nullptr) << c.room;
    EXPECT_EQ(w.sounds->count("S_FallDeath"), 1) << c.room;
  }
}

TEST(Death, ALevelWithoutRespawnPointSaysWhyTheRobotIsNotBack) {
  LevelWorld w({.respawn = false});
  w.create<Obj_PlayerDie>(300, 300);
  w.stepN(36);
  EXPECT_TRUE(w.log().has("death.no_respawn_point"));
}

}  // namespace
