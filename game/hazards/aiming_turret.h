#pragma once
// The aiming turret: an enemy that watches the robot and fires at it once it comes near.
//
// Rules:
// - The aiming turret (Obj_Enemy9) turns toward the robot every step and, within 245 px (from its
//   box to the robot's position), fires a bullet at 9 px a frame from 16 px ahead of it, then
//   reloads for 90 frames. Its body is harmless and it keeps its angle while no robot exists.
// - Its bullet is the turret bullet (turret_bullet.h).
#include "engine/core/world.h"

namespace quorvel {

class Obj_Enemy9 : public engine::Instance {
 public:
  enum Timer { kReloadTimer = 0 };
  static constexpr double kImageSpeed = 0.35;  // frames per frame
  static constexpr double kRange = 245;        // px, from its box to the robot's position
  static constexpr double kMuzzle = 16;        // px ahead of its position
  static constexpr double kBulletSpeed = 9;    // px per frame
  static constexpr double kBulletDepth = -122;
  static constexpr double kReload = 90;        // frames

  bool CanShoot = true;  // ready to fire

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
};

// Registers the turret.
void registerAimingTurret(engine::World& world);

}  // namespace quorvel
