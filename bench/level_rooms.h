#pragma once
// Picks the level rooms the level benchmarks time: the one whose file is largest and the one with
// the most placed instances.
#include <cstdint>
#include <filesystem>
#include <string>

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

}  // namespace bench
