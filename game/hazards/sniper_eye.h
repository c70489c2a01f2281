#pragma once
// The sniper eye: an enemy that watches the robot along its sight and shoots once fully charged.
//
// Rules:
// - The sniper eye (Obj_Enemy10) casts a 600-px sight ray at the robot in 2-px steps; solids stop
//   it except where a transparent block covers the point, and spikes stop it. Seen, the eye opens
//   (0.15 frames a frame, held on its last frame) and then charges by 0.9 a step; at 100 it kills
//   with one shot and starts again from 0. Unseen, it closes and its charge drains by 2.2 a step.
//   A robot farther than 600 px (box gap) changes nothing: the charge is held.
// - Its kill is the crush kill with the standard blood.
#include <string>

#include "engine/core/world.h"

namespace quorvel {

class oPlayer;
class oParAvatar;

class Obj_Enemy10 : public engine::Instance {
 public:
  enum Timer { kShotTimer = 0 };  // the shot's line fades while it runs
  enum class Phase { Idle, Attack, Stop };
  static constexpr double kOpenFrame = 4;     // the last frame: fully open
  static constexpr double kChargeGain = 0.9;  // a step, while seen and open
  static constexpr double kChargeDrain = 2.2; // a step, while closed
  static constexpr double kFullCharge = 100;
  static constexpr double kRayStep = 2;       // px between sight samples
  static constexpr double kShotFade = 45;     // frames
  static constexpr int kRed = 255;
  static constexpr double kRingRadius = 18, kRingThickness = 4;  // px
  static constexpr double kAimDotRadius = 6;  // px
  static constexpr double kShotWidth = 3;     // px

  bool Vision = false;      // the sight ray reached the robot this step
  std::string State = "Idle";  // "Idle" closed, "Attack" opening or open, "Stop" closing
  double Charge = 0;        // 0..100
  double AnimSpeed = 0.15;  // frames per frame, opening and closing
  double max_length = 600;  // px, the reach of its sight
  double XDead = 0, YDead = 0;  // px, where its last shot hit

  void onCreate() override;
  void onStep() override;
  void onDraw() override;

  Phase phase() const { return State == "Attack" ? Phase::Attack : State == "Stop" ? Phase::Stop : Phase::Idle; }
  bool fullyOpen() const { return image_index >= kOpenFrame; }

 private:
  // Casts the sight ray toward the robot: whether it reaches it before a blocker.
  bool sees(oParAvatar& robot);
  engine::KindId solid_ = engine::kNoKind, transparent_ = engine::kNoKind, spikes_ = engine::kNoKind;
};

// Registers the eye.
void registerSniperEye(engine::World& world);

}  // namespace quorvel
