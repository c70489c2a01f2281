#pragma once
// Obj_PauseMenu: the screen of a paused level. The level controller creates it once it has put
// the level to sleep (every instance but Obj_God and the widget deactivated, the sounds paused).
//   create      the view's tilt back to 0, the pads' vibration stopped, the main buttons
//   room start  the main buttons again (the way back from the settings, the room kept alive)
//   step        Escape, Backspace or Start released (from the frame after its creation): resume;
//               otherwise, whenever an active level controller shows up, the level is put back
//               to sleep
//   draw        black view, the visit's figures, the description of the selected row, the
//               medal limits of the level
// The buttons themselves live in the button widget (game/ui), reached through PauseMenuHooks so
// the platformer stays below the widget.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

// One row of the pause menu: the label id, its ButtonAction code and its place k (the row stands
// at y = 130 + k x the row step).
struct PauseRow {
  int label = 0;
  int action = 0;
  double k = 0;
  bool operator==(const PauseRow&) const = default;
};

// The main rows of the pause menu for a level room: the third row is inert "COMING SOON" in the
// last level play reaches, the skip while the level is not completed in the current mode, the
// way to the next level once it is.
std::vector<PauseRow> pauseRows(std::string_view roomName, bool levelCompleted);
// The skip sub-menu (phones): pay with screws, watch a video, back.
std::vector<PauseRow> skipRows();
// The description id shown for the selected row's action; -300 (empty) for any other.
int pauseDescriptionFor(int action);
// The three medal limits of a gold time: 1, 1.2 and 1.5 times it.
struct MedalLimits {
  double gold = 0, silver = 0, copper = 0;
};
MedalLimits medalLimits(double goldTime);

// What the pause menu needs of the button widget; filled by the composition root.
struct PauseMenuHooks {
  std::function<void(engine::World&, const std::vector<PauseRow>&)> showRows;  // reset, pause style, add
  std::function<void(engine::World&)> clearRows;
  std::function<bool(engine::World&)> hasRows;
  std::function<int(engine::World&)> selectedAction;  // action of the selected row, -999 none
};
PauseMenuHooks& pauseMenuHooks(engine::World& w);

class Obj_PauseMenu : public engine::Instance {
 public:
  static constexpr double kDepth = -200009;
  enum class Menu { Main = 0, Skip = 1 };

  // User event 0: the main buttons; the level room stops being kept alive.
  void BuildPauseButtons();
  // User event 1: the level goes on where it stood; the pause menu goes.
  void ResumeLevel();
  // User event 2 (phones): the skip sub-menu.
  void BuildSkipMenu();

  void onCreate() override;
  void onRoomStart() override;
  void onStep() override;
  void onDraw() override;

  double CurrentDeaths = 0;  // the visit's deaths when it opened; set by the controller
  double CurrentTime = 0;    // the visit's time in seconds when it opened; set by the controller
  int SubMenu = 0;           // Menu as a number: 0 the main buttons, 1 the skip sub-menu

 private:
  void sleepLevelAgain();
  std::uint64_t openedFrame_ = 0;  // frame of creation: the release that opened it is not read
};

}  // namespace quorvel
