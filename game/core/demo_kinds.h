#pragma once
// The kinds of the demo room (Room_Demo): a wall tile, a spinner and a runner the view follows.
// They exist so the room loader, the parameter blocks and the view can be seen working before
// the game's own kinds do.
#include <string>

#include "engine/core/world.h"

namespace quorvel {

// A wall tile; it only draws itself.
struct oDemoBlock : engine::Instance {
  void onCreate() override;
};

// Turns by `Spin` degrees a frame (counterclockwise when positive).
struct oDemoSpinner : engine::Instance {
  double Spin = 2;  // degrees per frame
  void onCreate() override;
  void onStep() override;
};

// Runs along x at `Speed` pixels a frame. `Mode` "Bounce" turns back at the room's edges,
// "Wrap" comes back in at the other side.
struct oDemoMover : engine::Instance {
  double Speed = 2;  // pixels per frame, negative runs left
  std::string Mode = "Bounce";
  void onCreate() override;
  void onStep() override;
};

void registerDemoKinds(engine::World& world);

}  // namespace quorvel
