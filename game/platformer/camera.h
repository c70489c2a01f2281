#pragma once
// oCamera: the camera shake. One per room, made by the first avatar of the room when none
// exists. A shake tilts the view at random each frame and vibrates the first gamepad until its
// timer runs out; any killer (or a spring) starts or restarts one with Scr_CameraShake.
#include "engine/core/world.h"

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
};

// Starts (or restarts) an 8-frame shake on every camera of the room.
void Scr_CameraShake(engine::World& w);

// Registers the camera's kind.
void registerCameraKind(engine::World& w);

}  // namespace quorvel
