#pragma once
// The main menu's screen builder: fills the widget with the buttons of the screen named by
// Obj_God's MenuSection, and draws everything of the screen round its buttons (header, path,
// description pane, settings names, level panel, credits, statistics, delete warning).
#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_MenuSelector : public engine::Instance {
 public:
  // The row step of the column screens, measured from the menu font by each build.
  double Jump = 0;

  // Levels the view, stops the pads' vibration and builds the screen of MenuSection.
  void onCreate() override;
  // Everything round the buttons, in room space.
  void onDraw() override;

  // User event 0: builds the screen of Obj_God's MenuSection (0..9); any other value builds
  // nothing and leaves the widget as it was.
  void BuildMenuScreen();
  // User events 1 to 7: the builders of the column screens.
  void BuildMainMenu();
  void BuildSettings();
  void BuildModeSelector();
  void BuildChapterSelector();
  void BuildChallengeSelector();
  void BuildGameServices();
  void BuildSocialMedia();

 private:
  void build(int section);
};

// Registers the main menu's kinds (the screen builder and the shop gallery).
void registerMenuScreens(engine::World& w);

}  // namespace quorvel
