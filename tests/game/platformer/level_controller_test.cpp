// The level controller: the level start (chapter and level, decorations, modes), the clock and
// its texts, the TimeTrial countdown and its time up, the pause trigger, the culling round the
// view, the HUD and the end-of-level messages.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/input/keys.h"
#include "engine/rooms/rooms.h"
#include "game/core/save_keys.h"
#include "game/core/records.h"
#include "game/platformer/decorations.h"
#include "game/platformer/mirror.h"
#include "game/platformer/particles.h"
#include "game/platformer/pause_menu.h"
#include "level_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using level_test::LevelWorld;
using quorvel::Obj_Controller;
namespace key = engine::input::key;

// An ordinary level instance that counts its steps and its timer's expiries.
class Test_Ticker : public engine::Instance {
 public:
  int steps = 0, fired = 0;
  void onCreate() override {
    sprite_index = world().assets().sprite("sBlock");
    timer[0] = 10;
  }
  // Steps are counted only while the instance is active, so a count that stands still shows that
  // it is frozen.
  void onStep() override { ++steps; }
  void onTimer(int) override {
    ++fired;
    // Set again at each expiry, so the timer keeps running for as long as the instance is active
    // and a value that does not move can only mean sleep.
    timer[0] = 10;
  }
};

class TickerWorld : public LevelWorld {
 public:
  // The kind has to be registered before a room that places "Test_Ticker" by name is entered, so
  // the constructor does it.
  TickerWorld() { kinds().add<Test_Ticker>("Test_Ticker"); }
};

// A level room's name and its chapter and level, both ways: only the names the game writes read
// back, so a chapter or level out of range, a leading zero or any other room is no level room.
TEST(LevelRoomNames, ChapterAndLevelFromTheNameAndBack) {
  const struct {
    const char* room;
    int chapter, level;  // 0, 0: not a level room
  } cases[] = {
      {"Room_C3_Lvl7", 3, 7},   {"Room_C5_Lvl10", 5, 10}, {"Room_C1_Lvl1", 1, 1},   {"Room_C8_Lvl9", 8, 9},
      {"Room_C8_Lvl10", 8, 10}, {"Room_Menu", 0, 0},      {"Room_C_Lvl1", 0, 0},    {"Room_CX_Lvl1", 0, 0},
      {"Room_C1_Lvl", 0, 0},    {"Room_C1_Lvl1x", 0, 0},  {"Room_C12_Lvl1", 0, 0},  {"", 0, 0},
      {"Room_C9_Lvl1", 0, 0},   {"Room_C0_Lvl1", 0, 0},   {"Room_C1_Lvl0", 0, 0},   {"Room_C1_Lvl11", 0, 0},
      {"Room_C01_Lvl1", 0, 0},  {"Room_C1_Lvl01", 0, 0},  {"Room_C1_Lvl1 ", 0, 0},  {"Room_C1_Lvl-1", 0, 0},
      {"room_C1_Lvl1", 0, 0},   {"Room_C1_Lvl1_Lvl1", 0, 0},
  };
  for (const auto& c : cases) {
    auto n = quorvel::parseLevelRoomName(c.room);
    if (c.chapter == 0) {
      EXPECT_FALSE(n.has_value()) << c.room;
      continue;
    }
    ASSERT_TRUE(n.has_value()) << c.room;
    EXPECT_EQ(n->chapter, c.chapter) << c.room;
    EXPECT_EQ(n->level, c.level) << c.room;
    EXPECT_EQ(quorvel::levelRoomName(c.chapter, c.level), c.room);
  }
  for (auto [chapter, level] : {std::pair{9, 1}, std::pair{0, 1}, std::pair{1, 0}, std::pair{1, 11}, std::pair{-1, 5}})
    EXPECT_EQ(quorvel::levelRoomName(chapter, level), "") << chapter << ", " << level;
}

TEST(LevelStart, PublishesChapterAndLevelAndStartsTheChapterMusic) {
  for (const auto& [room, chapter, level] : {std::tuple{"Room_C3_Lvl7", 3, 7}, std::tuple{"Room_C5_Lvl10", 5, 10}}) {
    LevelWorld w;
    Obj_Controller* c = w.enterLevel(LevelWorld::levelRoom(room));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(w.game().CurrentChapter, chapter) << room;
    EXPECT_EQ(w.game().CurrentLevel.num(), level) << room;
    EXPECT_EQ(c->TheChap, std::to_string(chapter)) << room;
    EXPECT_EQ(c->TheLvl, std::to_string(level)) << room;
    const engine::SoundId music = w.assets().sound("Snd_BG_C" + std::to_string(chapter));
    ASSERT_NE(music, engine::kNoSound) << room;
    EXPECT_EQ(w.god->CurrentMusic, music) << room;
    EXPECT_TRUE(w.audio().isPlaying(music)) << room;
  }
  // No music is declared for a chapter 9 (a room of that name is no level room, but its
  // controller still reads its chapter from the name): none asked for, nothing plays.
  LevelWorld w;
  Obj_Controller* c = w.enterLevel(LevelWorld::levelRoom("Room_C9_Lvl1"));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->TheChap, "9");
  EXPECT_EQ(w.god->CurrentMusic, engine::kNoSound);
  EXPECT_EQ(w.audio().playingCount(), 0);
}

// The real level rooms, one of each chapter after the other as a player would reach them: each
// starts its own chapter's music (declared in the sound list, with its file), which replaces the
// chapter's before; the next level of the same chapter keeps it running.
TEST(LevelStart, EveryChaptersRoomsPlayTheirOwnMusic) {
  LevelWorld w;
  engine::rooms::useRoomFiles(w, std::string(QUORVEL_SOURCE_DIR) + "/content/rooms");
  engine::SoundId before = engine::kNoSound;
  for (int chapter = 1; chapter <= 8; ++chapter) {
    const std::string name = "Snd_BG_C" + std::to_string(chapter);
    const engine::SoundId music = w.assets().sound(name);
    ASSERT_NE(music, engine::kNoSound) << name;
    EXPECT_TRUE(w.assets().soundDef(music)->music) << name;
    EXPECT_FALSE(w.assets().soundDef(music)->file.empty()) << name;
    for (const int level : {2, 3}) {
      const std::string room = "Room_C" + std::to_string(chapter) + "_Lvl" + std::to_string(level);
      ASSERT_NE(w.go(room), nullptr) << room;
      EXPECT_EQ(w.god->CurrentMusic, music) << room;
      EXPECT_TRUE(w.audio().isPlaying(music)) << room;
      if (before != engine::kNoSound) EXPECT_FALSE(w.audio().isPlaying(before)) << room;
      if (level == 2) w.stepN(40);  // the music runs on into the next level
    }
    before = music;
  }
}

TEST(LevelStart, ARoomOfAnotherNameKeepsTheSessionAndSaysSo) {
  LevelWorld w;
  // A value other than the one a level name would give, so that a chapter overwritten by the level
  // start would show.
  w.game().CurrentChapter = 2;
  w.enterLevel(LevelWorld::levelRoom("Room_Training"));
  EXPECT_EQ(w.game().CurrentChapter, 2);
  EXPECT_TRUE(w.log().has("level.not_a_level_room"));
}

TEST(LevelStart, DecorationsThinnedBySetting) {
  const struct {
    double setting;
    int placed, removed;
  } cases[] = {{3, 9, 0}, {2, 9, 2}, {1, 9, 6}, {0, 9, 9}, {7, 9, 0}, {-1, 9, 0}, {2, 2, 1}, {2, 6, 2}, {1, 0, 0}};
  // Setting 3 keeps all decorations and 0 removes all, and values outside 0 to 3, such as 7 and
  // -1, also remove none. Setting 2 takes 2 of 9 and 2 of 6, yet still 1 of 2, so the number taken
  // depends on how many were placed.
  for (const auto& c : cases) {
    LevelWorld w;
    w.save().set("Sys_Decorations", c.setting);
    auto room = LevelWorld::levelRoom("Room_C1_Lvl1");
    // The x position doubles as an index: with two decorations removed from the front, the first
    // one left stands at 64 * 2 = 128.
    for (int i = 0; i < c.placed; ++i) room.place("Obj_Deco_TestLab_Ventilador", 64.0 * i, 100);
    w.enterLevel(room);
    const auto left = w.all(w.kinds().id<quorvel::Obj_Parent_Decorations>());
    EXPECT_EQ(static_cast<int>(left.size()), c.placed - c.removed) << "setting " << c.setting << ", " << c.placed;
    // The first ones in the room's order go.
    if (!left.empty()) EXPECT_EQ(left.front()->x, 64.0 * c.removed) << "setting " << c.setting;
  }
}

TEST(LevelStart, ModesPrepareTheLevel) {
  const struct {
    const char* mode;
    bool checkpointsKept, mirrored, countsUp;
  } cases[] = {
      {"Story", true, false, true},
      {"Hardcore", false, false, true},
      {"Mirror", true, true, true},
      {"TimeTrial", true, false, false},
  };
  for (const auto& c : cases) {
    LevelWorld w;
    // The mode has to be set before the level is entered, as the level start reads it to drop the
    // checkpoints, create the mirror or turn the clock round.
    w.game().OnePlayer_GameMode = c.mode;
    auto room = LevelWorld::levelRoom("Room_C1_Lvl1");
    room.place("Obj_CheckPointOff", 300, 200).place("Obj_CheckPointOff", 500, 200);
    Obj_Controller* ctl = w.enterLevel(room);
    EXPECT_EQ(w.count("Obj_CheckPointOff"), c.checkpointsKept ? 2 : 0) << c.mode;
    EXPECT_EQ(w.exists<quorvel::Obj_MirrorMode>(), c.mirrored) << c.mode;
    EXPECT_EQ(ctl->count_up, c.countsUp ? 1 : 0) << c.mode;
    EXPECT_EQ(ctl->Count, 1) << c.mode;
    EXPECT_EQ(ctl->Deaths, 0) << c.mode;
  }
}

// ---------------------------------------------------------------- the clock

TEST(LevelClock, TheFirstMinuteComesAtFrame1798) {
  // The minute turns two frames before the expected 1800. After 1797 frames the clock is at 1797 /
  // 30 = 59.9 s; the next frame would make it 59.93, which already counts as a full minute. The
  // seconds restart from 0 and carry no remainder over.
  LevelWorld w;
  Obj_Controller* c = w.enterLevel(LevelWorld::levelRoom("Room_C1_Lvl1"));
  w.stepN(1797);
  EXPECT_EQ(c->minutes, 0);
  EXPECT_NEAR(c->seconds, 59.9, 1e-6);
  w.step();
  EXPECT_EQ(c->minutes, 1);
  EXPECT_EQ(c->seconds, 0);
  EXPECT_EQ(quorvel::clockText(c->hours, c->minutes, c->seconds), "0:01:00");
}

// Minutes and seconds are padded to two digits and hours are not. The fraction appears, with two
// digits, only when the seconds are not whole. A value of 60 is printed as it stands and not
// carried into the minutes, which the countdown relies on when it borrows.
TEST(LevelClock, ClockTexts) {
  const struct {
    double h, m, s;
    const char* text;
  } cases[] = {
      {1, 5, 3.25, "1:05:03.25"}, {0, 12, 45, "0:12:45"}, {0, 3, 7.5, "0:03:07.50"},
      {0, 0, 60, "0:00:60"},      {0, 1, 0, "0:01:00"},   {0, 0, 0, "0:00:00"},
      {12, 59, 59.99, "12:59:59.99"}, {0, 10, 10, "0:10:10"},
  };
  for (const auto& c : cases) EXPECT_EQ(quorvel::clockText(c.h, c.m, c.s), c.text);
}

TEST(LevelClock, CountdownStartsDropTheFractionOfASecond) {
  const struct {
    double gold;
    const char* start;
  } cases[] = {
      {25, "0:00:43"},     // 43.75 s
      {34.5, "0:01:00"},   // 60.375 s
      {1, "0:00:01"},      // 1.75 s
      {480, "0:14:00"},    // 840 s
      {2100, "1:01:15"},   // 3675 s
      {0.4, "0:00:00"},    // 0.7 s: nothing to count down from
  };
  for (const auto& c : cases) {
    // The factor is 1.75: a gold time of 2100 s allows 3675 s, split into 1 hour (3600), 1 minute
    // (60) and 15 s. A fraction is cut, not rounded, so 43.75 s starts at 43.
    const auto parts = quorvel::countdownStart(c.gold * quorvel::kTimeTrialAllowanceFactor);
    EXPECT_EQ(quorvel::clockText(parts.hours, parts.minutes, parts.seconds), c.start) << c.gold;
  }
}

TEST(LevelClock, TimeTrialCountdownsStartFromTheWholeSecondsOfTheAllowance) {
  const struct {
    const char* room;  // its gold time
    int hours, minutes;
    double seconds;
    const char* afterOneFrame;
  } cases[] = {
      {"Room_C1_Lvl9", 0, 0, 45, "0:00:44.97"},  // 25.75 s: 45.06
      {"Room_C2_Lvl10", 0, 1, 0, "0:00:60"},     // 34.5 s: 60.375, the first frame borrows
      {"Room_C8_Lvl9", 0, 14, 0, "0:13:60"},     // 480 s: 840
      {"Room_C9_Lvl1", 0, 0, 1, "0:00:00.97"},   // no gold time of its own, 1 s: 1.75
  };
  // Seconds above 0 lose 1/30 in the first frame, so 45 shows as 44.97. With the seconds at 0 the
  // first frame only borrows: one minute goes, the seconds become 60 and nothing is subtracted
  // yet, which gives 0:00:60 from 1:00 and 0:13:60 from 14:00.
  for (const auto& c : cases) {
    LevelWorld w;
    w.game().OnePlayer_GameMode = "TimeTrial";
    Obj_Controller* ctl = w.enterLevel(LevelWorld::levelRoom(c.room));
    EXPECT_EQ(ctl->hours, c.hours) << c.room;
    EXPECT_EQ(ctl->minutes, c.minutes) << c.room;
    EXPECT_EQ(ctl->seconds, c.seconds) << c.room;
    w.step();
    EXPECT_EQ(quorvel::clockText(ctl->hours, ctl->minutes, ctl->seconds), c.afterOneFrame) << c.room;
  }
}

TEST(LevelClock, TimeUpKillsWithoutADeathAndRestartsTheLevel) {
  LevelWorld w;
  w.game().OnePlayer_GameMode = "TimeTrial";
  auto room = LevelWorld::levelRoom("Room_C9_Lvl1");  // no gold time of its own, 1 s: a countdown from 1 s
  // The block lies under the player's feet, so the player stands still and the time running out is
  // the only thing that can kill it.
  room.place("oPlayer", 100, 300).place("oBlock", 80, 308);
  Obj_Controller* c = w.enterLevel(room);
  // The restart makes a new controller and the old pointer is dead by then, so the ids are
  // compared to tell a remade room from the same one.
  const engine::InstanceId first = c->id();
  const double deathsBefore = quorvel::saveNumber(w, quorvel::Key::Data_TotalDeaths);
  // One second is 30 frames, so after 29 the clock still has 1/30 s left and nothing has happened.
  // Frame 30 reaches zero, kills the player and stops the clock by setting Count to 0.
  w.stepN(29);
  EXPECT_EQ(c->Count, 1);
  EXPECT_TRUE(w.exists<quorvel::oPlayer>());
  w.step();  // frame 30
  EXPECT_EQ(c->Count, 0);
  EXPECT_FALSE(w.exists<quorvel::oPlayer>());
  EXPECT_EQ(w.count("oBlood"), 40);
  // An ordinary death would leave this marker and be counted. The time up kills without it, so
  // both the level's deaths and the saved total stay as they were.
  EXPECT_EQ(w.count("Obj_PlayerDie"), 0);
  EXPECT_EQ(c->Deaths, 0);
  EXPECT_EQ(quorvel::saveNumber(w, quorvel::Key::Data_TotalDeaths), deathsBefore);
  EXPECT_TRUE(w.audio().isPlaying(w.assets().sound("S_SpikeDeath")));
  EXPECT_EQ(quorvel::clockText(c->hours, c->minutes, c->seconds), "0:00:00");
  w.stepN(74);
  EXPECT_EQ(w.controller()->id(), first);
  w.step();  // 75 frames after the time up the room is made anew
  ASSERT_NE(w.controller(), nullptr);
  EXPECT_NE(w.controller()->id(), first);
  EXPECT_EQ(w.controller()->Count, 1);
  EXPECT_TRUE(w.exists<quorvel::oPlayer>());
}

// ---------------------------------------------------------------- the pause

TEST(LevelPause, OpensOnTheReleaseOfEscapeNotWhileItIsHeld) {
  LevelWorld w;
  auto room = LevelWorld::levelRoom("Room_C1_Lvl1");
  room.place("oPlayer", 100, 300).place("oBlock", 80, 308);
  Obj_Controller* c = w.enterLevel(room);
  w.stepN(30);
  const engine::audio::Voice effect = w.audio().play(w.assets().sound("S_Coin"), 10, true);
  // The menu must not open in any of the 20 frames in which the key is down, only in the step
  // after the release. The clock runs on meanwhile: 30 + 20 frames plus the opening one make the
  // 51 / 30 s checked below.
  w.in.hold(key::Escape);
  w.stepN(20);
  EXPECT_FALSE(w.exists<quorvel::Obj_PauseMenu>());
  w.in.release(key::Escape);
  w.step();
  auto* pause = w.first<quorvel::Obj_PauseMenu>();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->CurrentDeaths, 0);
  EXPECT_NEAR(pause->CurrentTime, 51.0 / 30, 1e-9);  // the frame that opens it is counted
  EXPECT_EQ(pause->x, w.view().x);
  EXPECT_FALSE(c->active());
  // Lookups by kind pass over frozen instances, so a player that still exists is not found here.
  // The controller's pointer stays valid because it is frozen and not destroyed.
  EXPECT_FALSE(w.first<quorvel::oPlayer>());  // frozen with the rest
  EXPECT_TRUE(w.god->active());
  EXPECT_TRUE(w.audio().isPaused(effect));
  // Frozen: the clock stands.
  const double before = c->seconds;
  w.stepN(10);
  EXPECT_EQ(c->seconds, before);
}

TEST(LevelClock, AHardcoreDeathRestartsTheLevelWhenItsTimerRunsOut) {
  LevelWorld w;
  w.game().OnePlayer_GameMode = "Hardcore";
  Obj_Controller* c = w.enterLevel(LevelWorld::levelRoom("Room_C1_Lvl1"));
  const engine::InstanceId first = c->id();
  // What the death marker does: the clock stops, the restart is 3 seconds away.
  c->Count = 0;
  c->timer[Obj_Controller::kHardcoreRestartTimer] = 90;
  // 89 steps leave the timer one frame short, with the same controller in place; step 90 remakes
  // the room. The new controller's Count of 1 shows that the clock runs again.
  w.stepN(89);
  EXPECT_EQ(w.controller()->id(), first);
  w.step();
  EXPECT_NE(w.controller()->id(), first);
  EXPECT_EQ(w.controller()->Count, 1);
}

TEST(LevelPause, ActivatePauseOpensItOnTheFirstFrame) {
  LevelWorld w;
  // Set before the level starts, the request has to survive the start, which opens no menu by
  // itself. The first step opens it and clears the flag, so one request opens one menu.
  w.game().ActivatePause = 1;
  w.enterLevel(LevelWorld::levelRoom("Room_C1_Lvl1"));
  EXPECT_FALSE(w.exists<quorvel::Obj_PauseMenu>());
  w.step();
  EXPECT_TRUE(w.exists<quorvel::Obj_PauseMenu>());
  EXPECT_EQ(w.game().ActivatePause, 0);
}

TEST(LevelPause, TimeTrialShowsTheWholeSecondStartLessTheTimeLeft) {
  LevelWorld w;
  w.game().OnePlayer_GameMode = "TimeTrial";
  w.enterLevel(LevelWorld::levelRoom("Room_C1_Lvl9"));  // gold 25.75: from 45 s
  // The frame that opens the menu is counted too, so 59 + 1 frames make 2 s and the clock stands
  // at 43. The time shown is 45 - 43 = 2; measured from the uncut allowance of 45.0625 s it would
  // be 2.0625.
  w.stepN(59);
  w.game().ActivatePause = 1;
  w.step();
  auto* pause = w.first<quorvel::Obj_PauseMenu>();
  ASSERT_NE(pause, nullptr);
  EXPECT_NEAR(pause->CurrentTime, 2, 1e-9);
}

// ---------------------------------------------------------------- culling

TEST(LevelCulling, FarInstancesFreezeWithTheirTimersAndResumeUnchanged) {
  TickerWorld w;
  auto room = LevelWorld::levelRoom("Room_C1_Lvl1", 3000, 720);
  room.place("Test_Ticker", 100, 100);           // in view
  room.place("Test_Ticker", 640 + 300 + 400, 100);  // 400 px beyond the margin
  room.place("Obj_Sierra", 2800, 100);           // always active
  Obj_Controller* c = w.enterLevel(room);
  auto tickers = w.all(w.kinds().id<Test_Ticker>());
  ASSERT_EQ(tickers.size(), 1u);  // only the near one is found: the far one sleeps
  std::vector<Test_Ticker*> all;
  // Unlike the lookup by kind above, instances() also lists those asleep, so this is how the far
  // ticker is reached. The near one was placed first and is expected first in the list.
  for (engine::Instance* i : w.instances())
    if (auto* t = dynamic_cast<Test_Ticker*>(i)) all.push_back(t);
  ASSERT_EQ(all.size(), 2u);
  Test_Ticker* near = all[0];
  Test_Ticker* far = all[1];
  EXPECT_FALSE(far->active());
  const double farTimer = far->timer[0];
  w.stepN(100);
  EXPECT_EQ(near->steps, 100);
  EXPECT_EQ(far->steps, 0);
  EXPECT_EQ(far->timer[0], farTimer);
  engine::Instance* saw = w.first(w.kinds().find("Obj_Sierra"));
  ASSERT_NE(saw, nullptr);  // 2000 px away and awake
  // The view comes within the margin of it: the next pass wakes it as it was.
  w.view().x = 600;
  // With the view at 600 the awake area reaches to 600 + 640 + 300 = 1540, past the far ticker at
  // 1340. Its timer and step count must start from the values it fell asleep with, as if the 100
  // frames had not passed for it.
  w.step();
  EXPECT_TRUE(far->active());
  EXPECT_EQ(c->LastcamX, 600);
  EXPECT_EQ(far->timer[0], farTimer);  // woken in the step: it joins from the next phase
  EXPECT_EQ(far->steps, 0);
  w.step();
  EXPECT_EQ(far->timer[0], farTimer - 1);
  EXPECT_EQ(far->steps, 1);
}

TEST(LevelCulling, PassesComeAtTheStartEvery150FramesAndWhenTheViewMoves75Px) {
  TickerWorld w;
  auto room = LevelWorld::levelRoom("Room_C1_Lvl1", 3000, 720);
  // At x 990 it lies outside while the view is at 0, where the awake area ends at 640 + 300 = 940,
  // and inside at view x 74, where it ends at 1014. It can therefore only stay asleep there
  // because no pass has run.
  room.place("Test_Ticker", 640 + 300 + 50, 100);  // 50 px beyond the margin
  Obj_Controller* c = w.enterLevel(room);
  Test_Ticker* t = nullptr;
  for (engine::Instance* i : w.instances())
    if (auto* k = dynamic_cast<Test_Ticker*>(i)) t = k;
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->active());  // the start's pass
  EXPECT_EQ(c->LastcamX, 0);
  // 74 px: no pass, though it would now be inside.
  w.view().x = 74;
  w.step();
  EXPECT_FALSE(t->active());
  // 75 px: a pass at once.
  w.view().x = 75;
  w.step();
  EXPECT_TRUE(t->active());
  EXPECT_EQ(c->LastcamX, 75);
  // Back out by less than 75 px: it stays awake until the periodic pass, 150 frames after the last.
  w.view().x = 1;
  // The view is now 74 px from LastcamX, one too few to force a pass. The wait of 150 frames
  // counts from the pass that the move caused, not from the level start; otherwise the ticker
  // would fall asleep within these 149 steps.
  w.stepN(149);
  EXPECT_TRUE(t->active());
  w.step();
  EXPECT_FALSE(t->active());
  EXPECT_EQ(c->LastcamX, 1);
}

TEST(LevelCulling, ThePauseFreezesEverythingButTheControllersAndTheControllerItselfToo) {
  LevelWorld w;
  auto room = LevelWorld::levelRoom("Room_C1_Lvl1");
  room.place("Obj_Sierra", 300, 100);
  Obj_Controller* c = w.enterLevel(room);
  w.game().ActivatePause = 1;
  w.step();
  EXPECT_FALSE(c->active());
  EXPECT_FALSE(w.first(w.kinds().find("Obj_Sierra")));
  EXPECT_TRUE(w.god->active());
  // Resuming is the pause menu's: it wakes the level and runs the controller's pass.
  w.activateAll();
  w.destroy(requireFirst<quorvel::Obj_PauseMenu>(w));
  c->ActivateAroundView();
  EXPECT_TRUE(w.first(w.kinds().find("Obj_Sierra")));
}

// ---------------------------------------------------------------- HUD and messages

std::vector<std::string> roomTexts(LevelWorld& w) {
  // Only texts drawn in the Room pass are collected, so a text drawn in another pass does not
  // count as shown here.
  std::vector<std::string> out;
  for (const auto* call : w.recorder->find("text"))
    if (call->pass == engine::gfx::Pass::Room) out.push_back(call->text);
  return out;
}

// Compares whole strings, so a clock text with extra digits or a message with an added line does
// not match.
bool hasText(const std::vector<std::string>& texts, const std::string& t) {
  for (const auto& s : texts)
    if (s == t) return true;
  return false;
}

TEST(LevelHud, DeathsClockAndScrewsAndTheGunOnlyWithRounds) {
  LevelWorld w;
  w.save().set("Data_Screws", 42);
  auto room = LevelWorld::levelRoom("Room_C1_Lvl1");
  room.place("oPlayer", 100, 300).place("oBlock", 80, 308);
  Obj_Controller* c = w.enterLevel(room);
  c->Deaths = 3;
  w.step();
  auto texts = roomTexts(w);
  EXPECT_TRUE(hasText(texts, "DEATHS: 3"));
  EXPECT_TRUE(hasText(texts, "0:00:00.03"));
  EXPECT_TRUE(hasText(texts, "SCREWS: 42"));
  EXPECT_TRUE(w.recorder->find("sprite").size() > 0);
  auto gunDrawn = [&] {
    for (const auto* call : w.recorder->find("sprite"))
      if (call->name == "Spr_GunIcons") return true;
    return false;
  };
  EXPECT_FALSE(gunDrawn());
  auto* p = requireFirst<quorvel::oPlayer>(w);
  p->Gun = quorvel::GunKind::Shotgun;
  p->Bullets = 0;
  w.step();
  EXPECT_FALSE(gunDrawn());
  p->Bullets = 5;
  w.step();
  EXPECT_TRUE(gunDrawn());
  EXPECT_TRUE(hasText(roomTexts(w), "x 5"));
}

TEST(LevelHud, EndOfLevelMessagesByLanguage) {
  const struct {
    int lang;
    const char* timeUp;
    const char* died;
  } cases[] = {
      {0, "TIME UP", "YOU DIED\n\nTAUNT"},
      {1, "SE ACABÓ EL TIEMPO", "HAS MUERTO\n\nTAUNT"},
      {2, "TIME UP", "YOU DIED\n\nTAUNT"},  // no Portuguese or French headings: English
      {3, "TIME UP", "YOU DIED\n\nTAUNT"},
  };
  for (const auto& c : cases) {
    LevelWorld w;
    w.save().set("Sys_Lang", c.lang);
    Obj_Controller* ctl = w.enterLevel(LevelWorld::levelRoom("Room_C1_Lvl1"));
    // The message is drawn while its restart timer runs. Any value above the one step taken here
    // will do, as the room must not restart before the texts are read.
    ctl->timer[Obj_Controller::kTimeUpRestartTimer] = 20;
    w.step();
    EXPECT_TRUE(hasText(roomTexts(w), c.timeUp)) << c.lang;
    // Stops the first message before the second is started; with both timers running the check
    // that the time up text is gone would fail.
    ctl->timer[Obj_Controller::kTimeUpRestartTimer] = -1;
    ctl->PhraseDead = "TAUNT";
    ctl->timer[Obj_Controller::kHardcoreRestartTimer] = 20;
    w.step();
    EXPECT_TRUE(hasText(roomTexts(w), c.died)) << c.lang;
    EXPECT_FALSE(hasText(roomTexts(w), c.timeUp)) << c.lang;
  }
}

TEST(LevelHud, PhoneKeysPressTheirKeysAndFadeAfterTheDelay) {
  LevelWorld w;
  // The platform has to be set before the level is entered, since the keys already exist when the
  // level has started and before any step.
  engine::services::platform(w).kind = engine::services::PlatformKind::Android;
  Obj_Controller* c = w.enterLevel(LevelWorld::levelRoom("Room_C1_Lvl1"));
  const auto& keys = w.input().virtualKeys();
  ASSERT_EQ(keys.size(), 4u);
  std::vector<int> codes;
  for (const auto& k : keys) codes.push_back(k.key);
  // Compares the order as well as the codes, so a key added in another place fails here too.
  EXPECT_EQ(codes, (std::vector<int>{key::Up, key::Left, key::Right, key::Backspace}));
  EXPECT_EQ(c->VK_Alpha, 1);
  w.stepN(36 + 40);
  EXPECT_NEAR(c->VK_Alpha, 0.35, 1e-9);
  // The pause takes them away.
  w.game().ActivatePause = 1;
  w.step();
  EXPECT_TRUE(w.input().virtualKeys().empty());
}

}  // namespace
