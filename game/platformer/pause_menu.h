#pragma once
// The pause menu. Until the platformer builds it, this stand-in only marks that the pause menu is
// open (the level music stays paused meanwhile) and takes the rewarded video's "back to the main
// buttons".
#include "engine/core/instance.h"

namespace quorvel {

class Obj_PauseMenu : public engine::Instance {
 public:
  int buildPauseButtonsRuns = 0;
  // User event 0: the pause menu's main buttons.
  void BuildPauseButtons() { ++buildPauseButtonsRuns; }
};

}  // namespace quorvel
