// Every place a level brings the robot back is one where it lives: a death after any checkpoint of
// any level room returns the robot at that checkpoint, standing clear of what kills it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/rooms/rooms.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/death.h"
#include "game/platformer/player.h"
#include "support/temp_dir.h"

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

// Frames a robot brought back must live, standing still, for its return place to count as clear.
constexpr int kAliveFrames = 30;

std::vector<std::string> levelRooms() {
  engine::Log log;
  log.setEcho(false);
  std::vector<std::string> levels;
  for (const std::string& r : engine::rooms::loadRoomOrder(kContent + "/rooms/order.txt", log).names)
    if (quorvel::isLevelRoom(r)) levels.push_back(r);
  return levels;
}

struct Corner {
  double x = 0, y = 0;
};

TEST(RespawnClear, EveryCheckpointOfEveryLevelBringsTheRobotBackAlive) {
  const std::vector<std::string> levels = levelRooms();
  ASSERT_EQ(levels.size(), 80u);
  testing_support::TempDir dir;
  int checkpoints = 0;
  for (const std::string& room : levels) {
    // A robot caught dying would start the next checkpoint from a broken state: the room is
    // entered again afresh after one.
    std::unique_ptr<quorvel::LevelRun> fresh;
    auto enter = [&] {
      fresh = std::make_unique<quorvel::LevelRun>(kContent, dir.path());
      return fresh->enter(room);
    };
    if (!enter()) {
      ADD_FAILURE() << room << ": the room does not load";
      continue;
    }
    std::vector<Corner> corners;
    fresh->world().with<quorvel::Obj_CheckPointOff>(
        [&](quorvel::Obj_CheckPointOff& c) { corners.push_back({c.x, c.y}); });
    bool broken = false;
    for (const Corner& c : corners) {
      ++checkpoints;
      if (broken && !enter()) break;
      quorvel::LevelRun& run = *fresh;
      engine::World& w = run.world();
      // What passing the checkpoint leaves behind: the one respawn point at its cell's centre.
      w.with<quorvel::Obj_Respawn>([&](quorvel::Obj_Respawn& r) { w.destroy(&r); });
      const double rx = c.x + quorvel::Obj_CheckPointOff::kCellCentre, ry = c.y + quorvel::Obj_CheckPointOff::kCellCentre;
      ASSERT_NE(w.create<quorvel::Obj_Respawn>(rx, ry), nullptr);
      auto* robot = w.first<quorvel::oPlayer>();
      if (!robot) {
        ADD_FAILURE() << room << ": no robot before the checkpoint at " << c.x << ", " << c.y;
        broken = true;
        continue;
      }
      const int deathsBefore = run.deaths();
      robot->killBy(quorvel::DeathKind::Crush);
      // The robot comes back once the death's timer runs out; one buried there dies in that frame.
      const int frames = static_cast<int>(quorvel::Obj_PlayerDie::kRespawnFrames) + 1 + kAliveFrames;
      for (int f = 0; f < frames && !run.left(); ++f) run.step(0);
      const auto back = run.robot();
      const bool alive = back && !run.dying() && run.deaths() == deathsBefore + 1;
      EXPECT_TRUE(alive) << room << ": the robot brought back at the checkpoint at " << c.x << ", " << c.y
                         << " (respawn point " << rx << ", " << ry << ") is not alive " << kAliveFrames
                         << " frames later: " << run.deaths() - deathsBefore << " deaths";
      broken = !alive;
      if (broken) continue;
      // Standing still, it has at most dropped onto the floor under the point.
      EXPECT_EQ(back->x, rx) << room;
      EXPECT_GE(back->y, ry) << room;
      EXPECT_LE(back->y, ry + 32) << room;
    }
  }
  EXPECT_GT(checkpoints, 80);
}

}  // namespace
