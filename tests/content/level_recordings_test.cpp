// Every level room of the room order comes with a recording that, played from the room's start
// in a fresh headless run, leaves the room through its door to the next level room in order (or,
// after the last, the menu) within the recording's length and a short margin; docs/levels.md is
// the table these replays make.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/rooms/rooms.h"
#include "game/app/level_replay.h"
#include "game/app/level_table.h"
#include "game/app/level_run.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/platformer/controller.h"
#include "game/platformer/door.h"
#include "support/temp_dir.h"

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

TEST(LevelRecordings, EveryLevelRoomsRecordingReachesItsDoor) {
  engine::Log log;
  log.setEcho(false);
  const engine::rooms::RoomOrder order = engine::rooms::loadRoomOrder(kContent + "/rooms/order.txt", log);
  std::vector<std::string> levels;
  for (const std::string& r : order.names)
    if (quorvel::isLevelRoom(r)) levels.push_back(r);
  ASSERT_FALSE(levels.empty());
  testing_support::TempDir dir;
  std::vector<quorvel::LevelReplayResult> replays;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string& room = levels[i];
    replays.push_back({room});
    engine::Log readLog;
    readLog.setEcho(false);
    const std::string path = quorvel::recordingPath(kContent + "/levels/recordings", room);
    std::optional<quorvel::Recording> rec = quorvel::readRecording(path, readLog);
    if (!rec) {
      ADD_FAILURE() << room << ": no usable recording at " << path << ": "
                    << (readLog.lines().empty() ? "" : readLog.lines().back());
      continue;
    }
    quorvel::LevelRun run(kContent, dir.path());
    if (!run.enter(room)) {
      ADD_FAILURE() << room << ": the room does not load";
      continue;
    }
    // One robot: a second one hidden under it could die where nothing is seen to kill.
    EXPECT_EQ(static_cast<int>(run.world().count(run.world().kinds().find("oPlayer"))), 1) << room;
    const std::vector<quorvel::LevelKeys> frames = rec->frames();
    for (std::size_t f = 0; f < frames.size() + quorvel::kRecordingMarginFrames && !run.left(); ++f)
      run.step(f < frames.size() ? frames[f] : 0);
    replays.back() = {room, true, run.left(), run.levelTime(), run.deaths()};
    if (!run.left()) {
      const auto p = run.robot();
      ADD_FAILURE() << room << ": the recording (" << frames.size() << " frames) does not reach the door; the robot is at "
                    << (p ? p->x : -1) << ", " << (p ? p->y : -1) << " after " << run.deaths() << " deaths";
      continue;
    }
    // The story's last level and the very last lead back to the challenge selector.
    const bool last = i + 1 == levels.size() || room == "Room_C8_Lvl10" || room == quorvel::kLastLevelRoom;
    const std::string next = last ? "" : levels[i + 1];
    if (!next.empty() && quorvel::parseLevelRoomName(next)->chapter == quorvel::parseLevelRoomName(room)->chapter)
      EXPECT_EQ(run.nextRoom(), next) << room;
    else
      EXPECT_FALSE(quorvel::isLevelRoom(run.nextRoom()) && run.nextRoom() != next) << room << " leads to " << run.nextRoom();
    const double gold = quorvel::Scr_GetGoldTimes(run.world(), quorvel::levelKeyOfRoom(room));
    std::printf("%s: %ld frames, %.2f s (gold %.2f), %d deaths, next %s\n", room.c_str(), run.frames(), run.levelTime(),
                gold, run.deaths(), run.nextRoom().c_str());
  }
  // The levels' table in the docs is what these replays make of it.
  std::ifstream docs(std::string(QUORVEL_SOURCE_DIR) + "/docs/levels.md", std::ios::binary);
  std::ostringstream text;
  text << docs.rdbuf();
  EXPECT_TRUE(text.str() == quorvel::levelTableText(kContent, replays))
      << "docs/levels.md is out of date: run build/default/level_table";
}

// What only shows cannot change play: a run whose effects stream is seeded apart, with no
// particles and no decorations, plays every recording frame for frame as the plain run does (the
// robot's place and the play stream's state), deaths and door alike.
TEST(LevelRecordings, TheLooksDoNotChangeHowALevelPlays) {
  testing_support::TempDir dir;
  for (const char* room : {"Room_C1_Lvl8", "Room_C1_Lvl9", "Room_C1_Lvl10"}) {
    engine::Log log;
    log.setEcho(false);
    auto rec = quorvel::readRecording(quorvel::recordingPath(kContent + "/levels/recordings", room), log);
    ASSERT_TRUE(rec) << room;
    quorvel::LevelRun plain(kContent, dir.path()), looks(kContent, dir.path());
    looks.world().effectsRng().seed(987654321);
    quorvel::setSave(looks.world(), quorvel::Key::Sys_Particles, 0.0);
    quorvel::setSave(looks.world(), quorvel::Key::Sys_Decorations, 0.0);
    ASSERT_TRUE(plain.enter(room) && looks.enter(room)) << room;
    long differ = -1;
    for (quorvel::LevelKeys k : rec->frames()) {
      plain.step(k);
      looks.step(k);
      const auto a = plain.robot(), b = looks.robot();
      const bool same = a.has_value() == b.has_value() && (!a || (a->x == b->x && a->y == b->y)) &&
                        plain.world().playRng().state() == looks.world().playRng().state() &&
                        plain.left() == looks.left();
      if (!same) {
        differ = plain.frames();
        break;
      }
    }
    EXPECT_EQ(differ, -1) << room << ": the runs part at frame " << differ;
    EXPECT_TRUE(plain.left() && looks.left()) << room;
    EXPECT_EQ(plain.deaths(), looks.deaths()) << room;
    EXPECT_EQ(plain.levelTime(), looks.levelTime()) << room;
  }
}

}  // namespace
