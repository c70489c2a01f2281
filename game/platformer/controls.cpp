/*
 * Folds a player's bound keys and, when connected, their pad into one ControlState by OR, so a
 * source can add a control but never cancel another's.
 */
#include "game/platformer/controls.h"

namespace quorvel {

ControlState readControls(const engine::input::InputState& in, const ControlBinding& b, double padSensitivity) {
  ControlState c;
  for (int k : b.jump) {
    c.jump = c.jump || in.keyPressed(k);
    c.jumpHold = c.jumpHold || in.keyDown(k);
    c.jumpRelease = c.jumpRelease || in.keyReleased(k);
  }
  for (int k : b.left) c.left = c.left || in.keyDown(k);
  for (int k : b.right) c.right = c.right || in.keyDown(k);
  for (int k : b.selfDestruct) c.selfDestruct = c.selfDestruct || in.keyReleased(k);

  if (b.pad != kNoPad && in.padConnected(b.pad)) {
    // Both comparisons are strict: with a sensitivity of 0.25 a stick at -0.3 steers left, while
    // exactly 0.25 steers nowhere. A held left key and a right-leaning stick set both flags.
    const double stick = in.padAxis(b.pad, b.padStick);
    c.jump = c.jump || in.padPressed(b.pad, b.padJump);
    c.jumpHold = c.jumpHold || in.padDown(b.pad, b.padJump);
    c.jumpRelease = c.jumpRelease || in.padReleased(b.pad, b.padJump);
    c.left = c.left || in.padDown(b.pad, b.padLeft) || stick < -padSensitivity;
    c.right = c.right || in.padDown(b.pad, b.padRight) || stick > padSensitivity;
  }
  return c;
}

}  // namespace quorvel
