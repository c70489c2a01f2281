#pragma once
// The session: what the menus, the levels, the pause menu and the party share about the game
// being played (the mode, the chapter, the level, whether a level runs, the menu screen shown).
// It is per-world state, opened afresh when the game-wide controller (Obj_God) is created and
// closed when that controller is gone, so before the cold start has finished there is no session,
// just as there was no controller to read it from. Obj_God's field table still names these
// fields (rooms, the kinds list and the state hash see them there); they are read and written here.
#include <string>

#include "engine/base/value.h"
#include "engine/core/world.h"

namespace quorvel {

struct GameSession {
  // The single-player mode: one of the mode names of the save keys ("Story", "TimeTrial", ...).
  std::string OnePlayer_GameMode = "Story";
  // The main menu's screen (a menu section number).
  int MenuSection = 0;
  // The chapter picked in the menus, 1 to 8.
  int CurrentChapter = 1;
  // The level number during a level, the finished level's key while the rate prompt is shown,
  // the level room's name while the settings are open from the pause menu.
  engine::Value CurrentLevel = "";
  // 1 while a level is being played (also while paused).
  int InLevel = 0;
  // 1 asks the level controller to open the pause menu.
  int ActivatePause = 0;
};

// The open session, or nullptr while none is open.
GameSession* session(engine::World& w);
// The session's fields whether it is open or not (the game-wide controller's field table).
GameSession& sessionFields(engine::World& w);

// Opens the session with every field at its start value, held by `owner` (the game-wide
// controller, at its creation).
GameSession& openSession(engine::World& w, engine::InstanceId owner);
// Closes the session when `owner` holds it (that controller is gone); a session opened since by
// another owner stays open.
void closeSession(engine::World& w, engine::InstanceId owner);

}  // namespace quorvel
