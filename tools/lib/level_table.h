#pragma once
// The table of the level rooms for docs/levels.md: per level, its parameter blocks by kind as
// the room holds them against the level manifest, and its recording's time against the gold
// time and the medal limits, each recording replayed headless through the real game.
//
// Rules:
// - A room's configured instances are those with a parameter block; they are counted by what the
//   block makes of them (a static, line or circle saw, a direction-only turret or crawler, ...).
// - The time is the level clock when the replay leaves the room; a recording that does not reach
//   the door shows "does not finish".
// - Each room's row links its picture (docs/levels/<Room>.png, drawn by draw_level_maps) under
//   its size in tiles.
// - The text is the same on every run for the same content: the docs file is compared with it.
#include <string>
#include <vector>

namespace quorvel {

// How a level's recording played: whether it left the room through its door, the level clock
// then and the deaths.
struct LevelReplayResult {
  std::string room;
  bool recorded = false, finished = false;
  double time = 0;
  int deaths = 0;
};

// The level rooms of the room order, in order.
std::vector<std::string> levelRooms(const std::string& contentDir);
// Plays one room's recording in a fresh headless run (saveDir is a scratch folder), up to its end
// and a few frames more.
LevelReplayResult replayLevel(const std::string& contentDir, const std::string& saveDir, const std::string& room);
// The medal a level time earns against a gold time: "gold" at or under it, "silver" at or under
// 1.2 times it, "copper" at or under 1.5 times it, else "none".
const char* medalOfTime(double time, double gold);
// The row of the recordings table for one replay, its level's gold time given (with the line's end).
std::string recordingRow(const LevelReplayResult& r, double gold);
// The whole docs/levels.md text for the content folder and the replays of its level rooms.
std::string levelTableText(const std::string& contentDir, const std::vector<LevelReplayResult>& replays);

}  // namespace quorvel
