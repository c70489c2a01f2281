#pragma once
// The turret bullet: what the aiming turret and the drone fire.
//
// Rules:
// - The turret's bullet (Obj_Enemy9_Bullet, also the drone's) brakes by 0.5 a frame to 4.5 px a
//   frame, lives 180 frames fading over its last 45, passes through everything but the robot, and
//   vanishes while no robot exists or when it leaves the room.
// - Its kill is the crush kill with the standard blood.
#include "engine/core/world.h"

namespace quorvel {

class Obj_Enemy9_Bullet : public engine::Instance {
 public:
  enum Timer { kLifeTimer = 0 };
  static constexpr double kLife = 180;        // frames
  static constexpr double kFade = 45;         // frames, the last of its life
  static constexpr double kCruise = 4.5;      // px per frame, where it stops braking
  static constexpr double kBrake = 0.5;       // px per frame, each frame

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  void onOutsideRoom() override { destroySelf(); }
};

// Registers the bullet.
void registerTurretBullet(engine::World& world);

}  // namespace quorvel
