#pragma once
// The pause menu. Until the platformer builds it, this stand-in only marks that the pause menu is
// open (the level music stays paused meanwhile) and takes the rewarded video's "back to the main
// buttons". The level controller opens it with the visit's deaths and time.
#include "engine/core/instance.h"

namespace quorvel {

class Obj_PauseMenu : public engine::Instance {
 public:
  static constexpr double kDepth = -200009;
  double CurrentDeaths = 0;  // the deaths of the visit when it opened
  double CurrentTime = 0;    // the visit's time in seconds when it opened
  int buildPauseButtonsRuns = 0;
  // User event 0: the pause menu's main buttons.
  void BuildPauseButtons() { ++buildPauseButtonsRuns; }
};

}  // namespace quorvel
