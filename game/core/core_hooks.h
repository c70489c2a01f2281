#pragma once
// What the game's core asks of the layers built on it (the menus and the button widget in
// game/ui, the level controller and the pause menu in game/platformer), without including them:
// per-world hooks that the composition root (game/app) fills in when it registers the game.
// A hook left empty does nothing and answers false, so core's own tests run without the layers.
//
// Rules:
// - game/core includes nothing of game/ui or game/platformer; what it needs of them is here.
// - The start-up screens describe their buttons as data (StartupButton); the widget lays them out.
#include <functional>
#include <string>

#include "engine/base/value.h"
#include "engine/core/world.h"

namespace quorvel {

// What a start-up button does when confirmed; the widget runs its own action for each.
enum class StartupChoice {
  PickLanguage,     // param: the language number
  WelcomeOK,        // the welcome message's OK
  UseServices,      // the phone services' offer: YES
  DontUseServices,  // the offer: NO
  RetryOrIgnore,    // the failed dialog: param 0 retries, 1 ignores
  CloudRestore,     // the restore offer's YES; param: the cloud copy's text
};

// How the widget draws a start-up screen's buttons.
enum class StartupLook {
  Message,             // the welcome message
  Picker,              // the language picker and the dialog's later states: the pulse on the selection
  PickerWithoutPulse,  // the phone services' first offer
};

// One button of a start-up screen, as the widget's table takes it.
struct StartupButton {
  int index = 0;            // its row in the widget's table
  double x = 640, y = 360;  // the label's anchor, interface pixels
  double scale = 2;         // the label's scale, both ways
  int column = 0, row = 0;  // its place in the key and gamepad grid
  std::string label;
  StartupChoice choice = StartupChoice::WelcomeOK;
  engine::Value param = -1.0;  // handed to the choice's action
};

struct CoreHooks {
  // --- the button widget ---
  // Creates the one widget of the run (persistent, under Obj_God).
  std::function<void(engine::World&)> createWidget;
  // Empties the widget and sets the look of a start-up screen.
  std::function<void(engine::World&, StartupLook)> resetWidget;
  std::function<void(engine::World&, const StartupButton&)> addButton;
  // Empties the widget, keeping its look.
  std::function<void(engine::World&)> clearWidget;

  // --- the levels and the menus ---
  // Whether a level is being played: an active level controller exists.
  std::function<bool(engine::World&)> levelRunning;
  // Whether the pause menu is open.
  std::function<bool(engine::World&)> pauseMenuOpen;
  // Builds the pause menu's main buttons again (after a rewarded video that gave nothing).
  std::function<void(engine::World&)> rebuildPauseButtons;
  // Builds the main menu's current screen again (the sign-in state it shows has changed).
  std::function<void(engine::World&)> rebuildMenuScreen;
};

CoreHooks& coreHooks(engine::World& w);

// The hooks, called safely: an empty one does nothing and answers false.
void createWidget(engine::World& w);
void resetWidget(engine::World& w, StartupLook look);
void addStartupButton(engine::World& w, StartupButton button);
void clearWidget(engine::World& w);
bool levelRunning(engine::World& w);
bool pauseMenuOpen(engine::World& w);
void rebuildPauseButtons(engine::World& w);
void rebuildMenuScreen(engine::World& w);

}  // namespace quorvel
