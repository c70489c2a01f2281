#pragma once
// The main menu's screen builder: fills the widget with the buttons of the screen named by
// Obj_God's MenuSection, and draws the menu's panes.
//
// Owner of the implementation: the main-menu screens work; this stand-in fixes the call the
// button actions make.
#include "engine/core/instance.h"

namespace quorvel {

class Obj_MenuSelector : public engine::Instance {
 public:
  // User event 0: builds the screen of Obj_God's MenuSection.
  void BuildMenuScreen();
};

}  // namespace quorvel
