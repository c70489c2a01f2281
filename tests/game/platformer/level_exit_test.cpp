// The level's exit door, screws and the mirror overlay, in small level rooms built in code with
// the real robot.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/base/files.h"
#include "game/core/save_keys.h"
#include "game/platformer/door.h"
#include "game/platformer/mirror.h"
#include "game/platformer/screws.h"
#include "level_fixture.h"

namespace {

using level_test::LevelWorld;
using level_test::RoomBuilder;
using quorvel::Obj_Controller;

// A level room whose robot stands on a floor at x = 100 with the door `doorAt` px to its right
// (0: touching it at once); the robot runs into it when right is held.
RoomBuilder doorRoom(const std::string& name, double doorAt) {
  auto b = LevelWorld::levelRoom(name);
  // The floor is 20 blocks at x = 0 to 608, as wide as 640 px, so the robot has ground under it
  // all the way to a door 200 px off.
  for (int x = 0; x < 640; x += 32) b.place("oBlock", x, 308);
  b.place("oPlayer", 100, 300).place("Obj_Door", 100 + doorAt, 308);
  return b;
}

// Each row is a fresh world in which the robot starts on the door, so no key is held and three
// steps are enough to end the level and arrive at the next room.
TEST(LevelExit, WaysOnEachWithOneSave) {
  const struct {
    const char* what;
    const char* room;
    const char* mode;
    bool rateDue;
    const char* then;
    int section;  // the menu screen when the way on is the menu
  } cases[] = {
      {"the next level", "Room_C1_Lvl1", "Story", false, "Room_C1_Lvl2", -1},
      {"the next chapter", "Room_C1_Lvl10", "Story", false, "Room_C2_Lvl1", -1},
      {"after the last level play reaches", "Room_C8_Lvl8", "Story", false, "Room_Menu", 4},
      {"the rate prompt when due", "Room_C1_Lvl1", "Story", true, "Room_RateQuestion", -1},
      {"the rate prompt, also after the last level", "Room_C8_Lvl8", "Mirror", true, "Room_RateQuestion", -1},
      {"the last level room there is", "Room_C8_Lvl9", "Hardcore", false, "Room_Menu", 4},
  };
  for (const auto& c : cases) {
    LevelWorld w;
    w.game().OnePlayer_GameMode = c.mode;
    // Both start at values the menu rows do not expect (0 against 4, 1 against 0), so those rows
    // pass only if the exit has set them.
    w.game().MenuSection = 0;
    w.game().InLevel = 1;
    if (c.rateDue) {
      // The question is on and its play timer has run out.
      w.save().set("Sys_RateQuestion", 1);
      w.god->RateQuestionTimeLeft = 0;
      w.god->timer[quorvel::Obj_God::kRateTimer] = -1;
      RoomBuilder("Room_RateQuestion").addTo(w);
    }
    // Just the row's own room gets a door. The level reached next has none, so the run stays there
    // and the count of saves is that of a single exit.
    for (const char* r : {"Room_C1_Lvl1", "Room_C1_Lvl2", "Room_C1_Lvl10", "Room_C2_Lvl1", "Room_C8_Lvl8",
                          "Room_C8_Lvl9"}) {
      if (std::string(r) == c.room) doorRoom(r, 0).addTo(w);
      else LevelWorld::levelRoom(r).addTo(w);
    }
    quorvel::holdSaves(w, "counting the saves");  // each save attempt logs save.held once
    w.go(c.room);
    w.stepN(3);
    EXPECT_EQ(w.roomName(), c.then) << c.what;
    // Completion, best time and best deaths must go out in one save attempt: a second save on the
    // way out would make this 2.
    EXPECT_EQ(w.log().countCode("save.held"), 1u) << c.what;
    const std::string key = quorvel::levelKeyOfRoom(c.room);
    EXPECT_EQ(w.save().numberOr(quorvel::levelRecordKey(c.mode, "Completed", key), 0), 1) << c.what;
    // The default of -1 tells a missing record from a time of 0, which would be accepted here.
    EXPECT_GE(w.save().numberOr(quorvel::levelRecordKey(c.mode, "BestTime", key), -1), 0) << c.what;
    // Hardcore keeps no death record, so the test asks whether the key is there at all; a stored 0
    // and a missing key would look alike through a default of 0.
    EXPECT_EQ(w.save().has(quorvel::levelRecordKey(c.mode, "BestDeaths", key)), std::string(c.mode) != "Hardcore")
        << c.what;
    if (c.rateDue) {
      // CurrentLevel can hold text as well as a number. While the prompt is up it is the key of
      // the level just finished, hence str() here and num() where a level is running.
      EXPECT_EQ(w.game().CurrentLevel.str(), key) << c.what;
    }
    if (c.section >= 0) {
      EXPECT_EQ(w.game().MenuSection, c.section) << c.what;
      EXPECT_EQ(w.game().InLevel, 0) << c.what;
    }
  }
}

TEST(LevelExit, TheRecordsReachTheFileWithTheScrewsOfTheVisit) {
  LevelWorld w;
  auto room = doorRoom("Room_C1_Lvl1", 200);
  // The chest at x = 160 lies between the robot at 100 and the door at 300, so running right
  // collects it before the level ends.
  room.place("Obj_Chest", 160, 308);
  room.addTo(w);
  LevelWorld::levelRoom("Room_C1_Lvl2").addTo(w);
  w.go("Room_C1_Lvl1");
  w.in.hold(engine::input::key::Right);
  ASSERT_TRUE(w.pumpUntil([&] { return w.roomName() == "Room_C1_Lvl2"; }, 200));
  // The save file is read straight from disk below, so pending writes have to finish first;
  // otherwise the read could find no file or an older one.
  quorvel::waitForSaveWrites(w);
  auto file = engine::files::readWhole(quorvel::saveFilePath(w));
  ASSERT_TRUE(file.ok());
  auto saved = quorvel::readSaveText(file.data);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->numberOr("SP_Story_Completed_C1_Lvl1", 0), 1);
  // Strictly above 0 here, because the robot needs some frames to run to the door.
  EXPECT_GT(saved->numberOr("SP_Story_BestTime_C1_Lvl1", -1), 0);
  EXPECT_EQ(saved->numberOr("SP_Story_BestDeaths_C1_Lvl1", -1), 0);
  EXPECT_EQ(saved->stringOr("SP_Story_Medals_C1_Lvl1", ""), "Gold");
  // The 20 screws of the chest, picked up during the visit, are in the same file as the records.
  EXPECT_EQ(saved->numberOr("Data_Screws", 0), 20);
}

// The prompt is due as in the table above, but Room_RateQuestion is never added to this world, so
// the exit has to fall through to the next level.
TEST(LevelExit, ARatePromptThatIsMissingLeavesTheWayOnToTheNextLevel) {
  LevelWorld w;
  w.save().set("Sys_RateQuestion", 1);
  w.god->RateQuestionTimeLeft = 0;
  w.god->timer[quorvel::Obj_God::kRateTimer] = -1;
  doorRoom("Room_C1_Lvl1", 0).addTo(w);
  LevelWorld::levelRoom("Room_C1_Lvl2").addTo(w);
  w.go("Room_C1_Lvl1");
  w.stepN(3);
  EXPECT_EQ(w.roomName(), "Room_C1_Lvl2");
  // A number again: the finished level's key must not be left behind when the prompt is skipped.
  EXPECT_EQ(w.game().CurrentLevel.num(), 2);
}

TEST(LevelExit, TheLastLevelStopsEverySound) {
  LevelWorld w;
  doorRoom("Room_C8_Lvl8", 0).addTo(w);
  w.go("Room_C8_Lvl8");
  const engine::SoundId s = w.assets().sound("S_Coin");
  // Played once the level is already entered, so the level's start has no part in stopping it.
  w.audio().play(s, 10, true);
  w.stepN(2);
  EXPECT_EQ(w.roomName(), "Room_Menu");
  EXPECT_FALSE(w.audio().isPlaying(s));
}

// ---------------------------------------------------------------- screws

TEST(Screws, CoinOneChestTwentyCountedWhateverTheParticles) {
  const struct {
    const char* kind;
    double particles;
    int worth, sparkles;
  } cases[] = {
      {"Obj_Coin", 3, 1, 10}, {"Obj_Coin", 2, 1, 5}, {"Obj_Coin", 1, 1, 2}, {"Obj_Coin", 0, 1, 0},
      {"Obj_Chest", 3, 20, 10}, {"Obj_Chest", 0, 20, 0},
  };
  // The particle setting changes the sparkles alone. A chest at setting 0 still takes the two
  // counters from 5 to 25 and from 100 to 120, with no sparkle made.
  for (const auto& c : cases) {
    LevelWorld w;
    w.save().set("Sys_Particles", c.particles);
    w.save().set("Data_Screws", 5);
    w.save().set("Data_TotalScrews", 100);
    auto room = LevelWorld::levelRoom("Room_C1_Lvl1");
    for (int x = 0; x < 640; x += 32) room.place("oBlock", x, 308);
    // The pickup lies on the robot's own spot, so the first step collects it.
    room.place("oPlayer", 100, 300).place(c.kind, 100, 300);
    w.enterLevel(room);
    w.step();
    EXPECT_FALSE(w.exists(w.kinds().find(c.kind))) << c.kind << " " << c.particles;
    EXPECT_EQ(w.save().numberOr("Data_Screws", 0), 5 + c.worth) << c.kind << " " << c.particles;
    EXPECT_EQ(w.save().numberOr("Data_TotalScrews", 0), 100 + c.worth) << c.kind << " " << c.particles;
    EXPECT_EQ(w.count("Obj_CoinParticle"), c.sparkles) << c.kind << " " << c.particles;
    EXPECT_TRUE(w.audio().isPlaying(w.assets().sound("S_Coin"))) << c.kind << " " << c.particles;
  }
}

TEST(Screws, ACoinTurnsAndAnimatesEitherWay) {
  LevelWorld w;
  auto room = LevelWorld::levelRoom("Room_C1_Lvl1");
  // Twelve coins, because the checks at the end need both turning directions to turn up at least
  // once.
  for (int i = 0; i < 12; ++i) room.place("Obj_Coin", 50.0 + 40 * i, 100);
  w.enterLevel(room);
  int left = 0, right = 0;
  for (engine::Instance* i : w.all(w.kinds().id<quorvel::Obj_Coin>())) {
    auto* coin = static_cast<quorvel::Obj_Coin*>(i);
    EXPECT_EQ(std::abs(coin->DirToRot), 3);
    EXPECT_EQ(std::abs(coin->image_speed), 0.3);
    const std::string& sprite = w.assets().spriteName(coin->sprite_index);
    EXPECT_TRUE(sprite == "Spr_Coin_1" || sprite == "Spr_Coin_2" || sprite == "Spr_Coin_3") << sprite;
    // Every pass of this loop steps the whole world and so turns the other coins too; the angle is
    // therefore read just before the step, not once for all at the start.
    const double a = coin->image_angle;
    w.step();
    EXPECT_DOUBLE_EQ(coin->image_angle, a + coin->DirToRot);
    (coin->DirToRot > 0 ? left : right)++;
  }
  EXPECT_GT(left, 0);
  EXPECT_GT(right, 0);
}

// ---------------------------------------------------------------- mirror

TEST(MirrorMode, TheLevelIsDrawnMirroredAtHalfScaleAndTheHudIsNot) {
  LevelWorld w;
  w.game().OnePlayer_GameMode = "Mirror";
  auto room = LevelWorld::levelRoom("Room_C1_Lvl1", 1600, 720, 200, 100);
  room.place("oBlock", 232, 300);
  w.enterLevel(room);
  w.step();
  const auto& calls = w.recorder->calls();
  int copy = -1, surface = -1, hud = -1, block = -1;
  // Keeps the index of the last call of each sort, so that comparing indexes compares the order of
  // drawing.
  for (int i = 0; i < static_cast<int>(calls.size()); ++i) {
    const auto& c = calls[static_cast<std::size_t>(i)];
    if (c.op == "copyframe") copy = i;
    if (c.op == "surface") surface = i;
    if (c.op == "sprite" && c.name == "sBlock") block = i;
    if (c.op == "text" && c.text.rfind("DEATHS", 0) == 0) hud = i;
  }
  ASSERT_GE(copy, 0);
  ASSERT_GE(surface, 0);
  ASSERT_GE(hud, 0);
  EXPECT_LT(block, copy);   // the level is in the copy
  EXPECT_LT(surface, hud);  // the HUD is drawn after the mirrored copy, over it
  const auto& s = calls[static_cast<std::size_t>(surface)];
  // Drawn from the view's right edge leftward at half scale: a point at port x p lands at room
  // x = vx + vw - p / 2, the view's x mirrored to vw - x.
  EXPECT_EQ(s.x, 200 + 640);
  EXPECT_EQ(s.y, 100);
  EXPECT_EQ(s.args[0], -0.5);
  EXPECT_EQ(s.args[1], 0.5);
  const auto& blockCall = calls[static_cast<std::size_t>(block)];
  const double mirroredX = s.x + s.args[0] * blockCall.port.x;
  // With the view at x = 200 the block is 32 px in, at port x 64. The copy puts it at 840 - 0.5 *
  // 64 = 808, which is 608 px into the view, or 640 - 32.
  EXPECT_EQ(mirroredX - 200, 640 - (232 - 200));
  // The HUD draws into the frame itself, unmirrored, at its own place.
  EXPECT_EQ(calls[static_cast<std::size_t>(hud)].target, engine::gfx::kNoSurface);
  EXPECT_EQ(calls[static_cast<std::size_t>(hud)].x, 200 + 105);
}

TEST(MirrorMode, ALostOffscreenPictureIsMadeAgain) {
  LevelWorld w;
  w.game().OnePlayer_GameMode = "Mirror";
  w.enterLevel(LevelWorld::levelRoom("Room_C1_Lvl1"));
  auto* mirror = w.first<quorvel::Obj_MirrorMode>();
  ASSERT_NE(mirror, nullptr);
  ASSERT_TRUE(w.gfx().surfaceExists(mirror->Surf));
  w.gfx().freeSurface(mirror->Surf);  // as a renderer that lost its targets
  // One step has to notice the loss, make the surface again and still draw the mirrored picture,
  // so that no frame goes without it.
  w.step();
  EXPECT_TRUE(w.gfx().surfaceExists(mirror->Surf));
  EXPECT_EQ(w.recorder->find("copyframe").size(), 1u);
  EXPECT_EQ(w.recorder->find("surface").size(), 1u);
  EXPECT_TRUE(w.log().has("mirror.surface_lost"));
  // Gone with its room.
  const auto surf = mirror->Surf;
  // The surface handle is copied before this, since the mirror object goes with the room and must
  // not be read afterwards.
  w.gotoRoom("Room_Menu");
  w.step();
  EXPECT_FALSE(w.gfx().surfaceExists(surf));
}

}  // namespace
