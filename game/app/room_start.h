#pragma once
// A room played on its own: `--room` in the window, and the headless level runs of the tools and
// tests. The start-up rooms never run, so this sets the world up as they would have left it
// before its first room: the fonts, the button widget and the game-wide controller with its
// session (Story mode), so the menus, the pause menu and the levels work as after a normal start.
// The player's save is never loaded: the run plays on the save's defaults in memory and writes
// nothing, or a level's exit would replace the real save with them.
//
//   registerGame(w); loadGameContent(w, dir); globals(w).saveDir = ...;
//   startOnItsOwn(w, {.reason = "a room started on its own with --room"});
//   w.start();  // or the first frame
#include <string>

#include "engine/core/world.h"

namespace quorvel {

struct OnItsOwn {
  // Why nothing is saved this run: said once in the log now, and with every save held later.
  std::string reason = "a room played on its own";
  // Seed the play and effects streams from the system, as a cold start does; false for runs that
  // must play the same every time (a level room under a recording reseeds itself anyway).
  bool freshSeeds = true;
  // Whether the rate-the-game prompt may come between levels; off for runs that play level after
  // level unattended.
  bool rateQuestion = true;
};

// Call once, after registerGame and loadGameContent and before the world has started.
void startOnItsOwn(engine::World& w, const OnItsOwn& how);

}  // namespace quorvel
