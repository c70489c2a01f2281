#pragma once
// The game's global state, one per world: the save map and the few values the whole game shares.
#include <string>

#include "engine/base/value.h"
#include "engine/core/world.h"

namespace quorvel {

struct GameGlobals {
  // Every setting, statistic and progress flag; written whole to the save file.
  engine::ValueMap SaveGame;
  // The two sprite fonts every screen draws with, built once per run at the cold start
  // (engine::gfx::FontId values; -1 until built).
  int Font_Default = -1;
  int Font_MainMenu = -1;
  // The colour of the coloured platforms that are solid now: 0 red, 1 green, 2 blue. Every jump
  // of the robot advances it; the level controller resets it when a level starts.
  int PlatformActive = 0;
  // Where the save file lives (the platform's per-user save area; tests set their own folder).
  std::string saveDir;
};

inline GameGlobals& globals(engine::World& w) { return w.ext<GameGlobals>(); }
inline engine::ValueMap& saveGame(engine::World& w) { return w.ext<GameGlobals>().SaveGame; }

}  // namespace quorvel
