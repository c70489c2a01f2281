/*
 * Runs the shake from one timer: Scr_CameraShake arms it and looks up the slot's pad once, the end
 * step picks a new tilt and sends the rumble again each frame, and the timer's end clears the
 * flag, so the next end step levels the view.
 */
#include "game/platformer/camera.h"

#include "engine/input/input.h"
#include "game/core/save_keys.h"
#include "game/core/startup.h"

namespace quorvel {

void oCamera::onCreate() {
  screenShake = false;
  Scr_StopGamepadVibration(world());
}

void oCamera::onTimer(int n) {
  if (n != kShakeTimer) return;
  screenShake = false;
  Scr_StopGamepadVibration(world());
}

// The tilt only shows, so it comes from the effects stream.
void oCamera::onEndStep() {
  engine::World& w = world();
  if (!screenShake) {
    w.view().angle = 0;
    return;
  }
  w.view().angle = w.effectsRng().randomRange(-kMaxTilt, kMaxTilt);
  if (w.input().padConnected(shakePad)) {
    // A saved setting of 5 gives 0.5 for both strengths.
    const double strength = saveNumber(w, Key::Sys_GamePadVibration) / 10;
    w.input().setVibration(shakePad, strength, strength);
  }
}

void Scr_CameraShake(engine::World& w, int slot) {
  const int pad = playerSlots(w).padOf(slot);
  w.with<oCamera>([&](oCamera& c) {
    c.timer[oCamera::kShakeTimer] = oCamera::kShakeFrames;
    c.screenShake = true;
    c.shakePad = pad;
  });
}

void registerCameraKind(engine::World& w) { w.kinds().add<oCamera>("oCamera"); }

}  // namespace quorvel
