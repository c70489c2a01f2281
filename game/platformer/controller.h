#pragma once
// The level controller. Its presence marks that a level is being played: the game-wide
// controller counts the rate timer while an active one exists, and a death marker counts the
// death and runs the Hardcore restart only when one exists.
//
// This is the part that the death and the respawn need: the death count, the running clock's
// flag, the Hardcore taunt and its restart timer, and the culling pass round the view. The
// level start, the clock itself, the HUD and the pause trigger grow here.
#include <string>

#include "engine/core/world.h"

namespace quorvel {

class Obj_Controller : public engine::Instance {
 public:
  static constexpr double kCullMargin = 300;  // px round the view that stay active

  enum Timer {
    kCullTimer = 0,              // the next culling pass
    kKeysFadeTimer = 1,          // the on-screen keys start fading once it has run out
    kHardcoreRestartTimer = 10,  // a Hardcore death: restart the room; the death message shows meanwhile
    kTimeUpRestartTimer = 11,    // the time is up: restart the room; the time-up message shows meanwhile
  };

  // User event 0: keeps only the part of the room near the view running. Deactivates every
  // instance wholly outside the view grown by kCullMargin on each side (not the controller),
  // activates those inside, and wakes the always-active kinds wherever they stand.
  void ActivateAroundView();

  // Whether the death message shows: while the Hardcore restart runs.
  bool showsDeathMessage() const { return timer[kHardcoreRestartTimer] > 0; }

  void onCreate() override;
  void onTimer(int n) override;

  double Deaths = 0;        // deaths during this visit
  bool Count = true;        // the clock runs
  std::string PhraseDead;   // the Hardcore taunt shown under the death message
  double LastcamX = -1, LastcamY = -1;  // view position at the last culling pass, px
  double OptimizarTime = 0;             // frames between culling passes: 5 seconds
};

// Registers the level controller's kind.
void registerController(engine::World& w);

}  // namespace quorvel
