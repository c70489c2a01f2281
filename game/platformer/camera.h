#pragma once
// oCamera: the camera shake. One per room, made by the first avatar of the room when none
// exists. A shake tilts the view at random each frame and vibrates the gamepad of the slot that
// was hit until its timer runs out; any killer (or a spring) starts or restarts one with
// Scr_CameraShake.
#include "engine/core/world.h"
#include "game/platformer/slots.h"

namespace quorvel {

class oCamera : public engine::Instance {
 public:
  static constexpr double kShakeFrames = 8;
  static constexpr double kMaxTilt = 1;  // degrees either way

  enum Timer { kShakeTimer = 0 };  // the shake's end

  void onCreate() override;
  void onTimer(int n) override;
  void onEndStep() override;

  bool screenShake = false;  // a shake runs
  int shakePad = 0;          // the gamepad that rumbles with it, or kNoPad
};

// Starts (or restarts) an 8-frame shake on every camera of the room, rumbling the gamepad of
// `slot` (the single player's when none is named).
void Scr_CameraShake(engine::World& w, int slot = kSinglePlayerSlot);

// Registers the camera's kind.
void registerCameraKind(engine::World& w);

}  // namespace quorvel
