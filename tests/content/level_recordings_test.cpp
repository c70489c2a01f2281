// Every level room of the room order comes with a recording that, played from the room's start
// in a fresh headless run, leaves the room through its door to the next level room in order (or,
// after the last, the menu) within the recording's length and a short margin.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/rooms/rooms.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "game/core/records.h"
#include "game/platformer/controller.h"
#include "support/temp_dir.h"

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";
constexpr long kMarginFrames = 30;  // frames after the recording's end in which the door may still come

TEST(LevelRecordings, EveryLevelRoomsRecordingReachesItsDoor) {
  engine::Log log;
  log.setEcho(false);
  const engine::rooms::RoomOrder order = engine::rooms::loadRoomOrder(kContent + "/rooms/order.txt", log);
  std::vector<std::string> levels;
  for (const std::string& r : order.names)
    if (quorvel::isLevelRoom(r)) levels.push_back(r);
  ASSERT_FALSE(levels.empty());
  testing_support::TempDir dir;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const std::string& room = levels[i];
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
    const std::vector<quorvel::LevelKeys> frames = rec->frames();
    for (std::size_t f = 0; f < frames.size() + kMarginFrames && !run.left(); ++f)
      run.step(f < frames.size() ? frames[f] : 0);
    if (!run.left()) {
      const auto p = run.robot();
      ADD_FAILURE() << room << ": the recording (" << frames.size() << " frames) does not reach the door; the robot is at "
                    << (p ? p->x : -1) << ", " << (p ? p->y : -1) << " after " << run.deaths() << " deaths";
      continue;
    }
    const bool last = i + 1 == levels.size() || room == "Room_C8_Lvl10";
    const std::string next = last ? "" : levels[i + 1];
    if (!next.empty() && quorvel::levelFromRoomName(next)->chapter == quorvel::levelFromRoomName(room)->chapter)
      EXPECT_EQ(run.nextRoom(), next) << room;
    else
      EXPECT_FALSE(quorvel::isLevelRoom(run.nextRoom()) && run.nextRoom() != next) << room << " leads to " << run.nextRoom();
    const double gold = quorvel::Scr_GetGoldTimes(run.world(), quorvel::levelKeyOfRoom(room));
    std::printf("%s: %ld frames, %.2f s (gold %.2f), %d deaths, next %s\n", room.c_str(), run.frames(), run.levelTime(),
                gold, run.deaths(), run.nextRoom().c_str());
  }
}

}  // namespace
