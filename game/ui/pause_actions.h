#pragma once
// The button actions of the pause menu and its skip sub-menu, of the settings opened from a
// level, of the rate prompt's three answers and of the game-services screen. Every code that
// leaves the level wakes every instance and stops every sound first, so the next room starts
// with nothing asleep and nothing paused.
#include "engine/core/world.h"

namespace quorvel {

// Adds the handlers of codes 30 to 37, 39 to 41, 53 to 55 and -6 to -8 to the action table.
void registerPauseActions(engine::World& w);

// Leaves the level room for another: every instance awake, every sound stopped.
void leaveLevelCleanly(engine::World& w);

// The room after the level named by a level key ("C2_Lvl10" -> "Room_C3_Lvl1"); "" when the key
// is not a level key.
std::string roomAfterLevelKey(std::string_view levelKey);

}  // namespace quorvel
