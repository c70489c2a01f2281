#pragma once
// Picks the level rooms the level benchmarks time: the one whose file is largest and the one with
// the most placed instances.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "game/app/level_replay.h"

namespace bench {

inline std::string largestLevelRoom(const std::string& content) {
  std::string best;
  std::uintmax_t size = 0;
  for (const auto& e : std::filesystem::directory_iterator(content + "/rooms")) {
    const std::string name = e.path().stem().string();
    if (!quorvel::isLevelRoom(name)) continue;
    if (e.file_size() > size) size = e.file_size(), best = name;
  }
  return best;
}

inline std::string heaviestLevelRoom(const std::string& content) {
  engine::World w;
  w.log().setEcho(false);
  quorvel::registerGame(w);
  std::string best;
  std::size_t most = 0;
  for (const auto& e : std::filesystem::directory_iterator(content + "/rooms")) {
    const std::string name = e.path().stem().string();
    if (!quorvel::isLevelRoom(name)) continue;
    auto load = engine::rooms::loadRoomFile(e.path().string(), w.kinds(), w.log());
    if (load.room && load.room->instances.size() > most) most = load.room->instances.size(), best = name;
  }
  return best;
}

// The heaviest level room and the keys of its recording, frame by frame; nothing when either is
// missing.
struct RecordedLevel {
  std::string room;
  std::vector<quorvel::LevelKeys> frames;
};
inline std::optional<RecordedLevel> heaviestRecordedLevel(const std::string& content) {
  const std::string room = heaviestLevelRoom(content);
  engine::Log log;
  log.setEcho(false);
  const auto rec = quorvel::readRecording(quorvel::recordingPath(content + "/levels/recordings", room), log);
  if (room.empty() || !rec) return std::nullopt;
  return RecordedLevel{room, rec->frames()};
}

}  // namespace bench
