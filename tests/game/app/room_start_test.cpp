// A room played on its own: set up as the start-up would have left the world, so the menu builds
// its screen as after a normal start, the level runs report the clock the exit records, and the
// save held for the run is said once, not once per reset of the defaults.
#include "game/app/room_start.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/files.h"
#include "engine/input/scripted_input.h"
#include "game/app/game.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"
#include "game/ui/button_sys.h"
#include "support/temp_dir.h"

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

// The game's world with the source tree's content, its save area in `saveDir`, started in `room`.
struct GameWorld : engine::World {
  engine::input::ScriptedInput keys;
  GameWorld(const std::string& saveDir, const std::string& room) {
    log().setEcho(false);
    quorvel::registerGame(*this);
    quorvel::loadGameContent(*this, kContent);
    quorvel::globals(*this).saveDir = saveDir;
    setRoomOrder({room});
    setInputSource(&keys);
  }
  ~GameWorld() { setInputSource(nullptr); }
};

TEST(RoomOnItsOwn, TheMenuBuildsItsScreenWithTheSessionAndTheWidgetOfANormalStart) {
  testing_support::TempDir dir;
  GameWorld w(dir.path(), "Room_Menu");
  quorvel::startOnItsOwn(w, {});
  w.start();
  for (int i = 0; i < 5; ++i) w.step();
  EXPECT_EQ(w.roomName(), "Room_Menu");
  ASSERT_TRUE(w.exists<quorvel::Obj_God>());
  ASSERT_NE(quorvel::session(w), nullptr);
  EXPECT_EQ(quorvel::session(w)->OnePlayer_GameMode, "Story");
  const auto* widget = w.first<quorvel::Obj_ButtonSys>();
  ASSERT_NE(widget, nullptr);
  EXPECT_TRUE(widget->hasTable()) << "the main menu's buttons";
  EXPECT_EQ(quorvel::saveGame(w).stringOr("SP_Story_Medals_C1_Lvl1", ""), "No_Medal") << "the defaults";
  // One line says the run saves nothing; no save was tried, and nothing was written.
  EXPECT_EQ(w.log().countCode("save.held_for_run"), 1u);
  EXPECT_EQ(w.log().countCode("save.held"), 0u);
  EXPECT_FALSE(std::filesystem::exists(quorvel::saveFilePath(w)));
}

// A save tried later is held, and says so once per try.
TEST(RoomOnItsOwn, ASaveTriedLaterIsHeldAndLeavesTheFileAlone) {
  testing_support::TempDir dir;
  const std::string before = "the player's own save\n";
  dir.write(std::string(quorvel::kSaveFileName), before);
  GameWorld w(dir.path(), "Room_Menu");
  quorvel::startOnItsOwn(w, {});
  w.start();
  w.step();
  EXPECT_FALSE(quorvel::Scr_SaveGame(w).queued);
  quorvel::waitForSaveWrites(w);
  EXPECT_EQ(w.log().countCode("save.held"), 1u);
  EXPECT_EQ(engine::files::readWhole(quorvel::saveFilePath(w)).data, before);
}

// The level clock of a headless run is the one the exit records and the records keep: the frame
// in which the door is reached counts (the HUD's last picture shows it too).
TEST(RoomOnItsOwn, AHeadlessLevelRunEndsOnTheClockTheExitRecorded) {
  testing_support::TempDir dir;
  engine::Log log;
  log.setEcho(false);
  const auto rec = quorvel::readRecording(quorvel::recordingPath(kContent + "/levels/recordings", "Room_C1_Lvl1"), log);
  ASSERT_TRUE(rec);
  quorvel::LevelRun run(kContent, dir.path());
  ASSERT_TRUE(run.enter("Room_C1_Lvl1"));
  for (quorvel::LevelKeys k : rec->frames())
    if (!run.left()) run.step(k);
  ASSERT_TRUE(run.left());
  const double best = quorvel::saveGame(run.world()).numberOr("SP_Story_BestTime_C1_Lvl1", -1);
  EXPECT_DOUBLE_EQ(run.levelTime(), best);
  EXPECT_NEAR(run.levelTime(), run.frames() / 30.0, 1e-9) << "every frame of the level, the door's included";
}

}  // namespace
