#include "game/core/demo_kinds.h"

namespace quorvel {

void oDemoBlock::onCreate() {
  sprite_index = world().assets().sprite("sDemoBlock");
  image_speed = 0;
}

void oDemoSpinner::onCreate() {
  sprite_index = world().assets().sprite("sDemoSpinner");
  image_speed = 0;  // the room picks the frame
}

void oDemoSpinner::onStep() { image_angle += Spin; }

void oDemoMover::onCreate() {
  sprite_index = world().assets().sprite("sDemoMover");
  image_speed = 0;
}

void oDemoMover::onStep() {
  // Read every step, so the room's parameter block (applied after create) is what counts.
  x += Speed;
  const double w = world().roomWidth();
  if (Mode == "Wrap") {
    if (x >= w) x -= w;
    if (x < 0) x += w;
  } else if ((x >= w && Speed > 0) || (x < 0 && Speed < 0)) {
    Speed = -Speed;
  }
  image_xscale = Speed < 0 ? -1 : 1;  // face the way it runs
}

void registerDemoKinds(engine::World& world) {
  auto& k = world.kinds();
  k.add<oDemoBlock>("oDemoBlock");
  k.add<oDemoSpinner>("oDemoSpinner");
  k.field("Spin", &oDemoSpinner::Spin);
  k.add<oDemoMover>("oDemoMover");
  k.field("Speed", &oDemoMover::Speed);
  k.field("Mode", &oDemoMover::Mode);
}

}  // namespace quorvel
