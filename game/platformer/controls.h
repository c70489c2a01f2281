#pragma once
// Which keys and which gamepad steer one player, and the controls read through them. Each player
// slot that plays on this machine reads through its own binding (slots.h), so several players can
// share one keyboard and the pads, each steering their own; the default binding is the single
// player's.
//
// Rules:
// - Of the keys in one list, a press of any is a press, any held is a hold and the release of
//   any is a release (W, the Up arrow and Space jump alike).
// - The pad counts only while connected; its stick steers beyond the sensitivity (the
//   "Sys_GamePadSensibility" setting), either way.
// - An empty list reads no key; kNoPad reads no gamepad.
#include <vector>

#include "engine/input/input.h"
#include "engine/input/keys.h"

namespace quorvel {

inline constexpr int kNoPad = -1;

struct ControlBinding {
  std::vector<int> left = {engine::input::key::A, engine::input::key::Left};
  std::vector<int> right = {engine::input::key::D, engine::input::key::Right};
  std::vector<int> jump = {engine::input::key::W, engine::input::key::Up, engine::input::key::Space};
  std::vector<int> selfDestruct = {engine::input::key::R};  // on release

  int pad = 0;  // the gamepad slot read besides the keys, 0..3, or kNoPad
  engine::input::PadButton padJump = engine::input::PadButton::Face1;
  engine::input::PadButton padLeft = engine::input::PadButton::PadLeft;
  engine::input::PadButton padRight = engine::input::PadButton::PadRight;
  engine::input::PadAxis padStick = engine::input::PadAxis::LeftX;  // negative to the left
};

// One frame's controls of one player: a plain value, the same whichever source filled it.
struct ControlState {
  bool left = false, right = false;
  bool jump = false, jumpHold = false, jumpRelease = false;  // pressed, held, released this frame
  bool selfDestruct = false;                                 // a self-destruct key released this frame
  bool operator==(const ControlState&) const = default;
};

// The controls of this frame through a binding; padSensitivity is how far the stick must lean.
ControlState readControls(const engine::input::InputState& in, const ControlBinding& binding, double padSensitivity);

}  // namespace quorvel
