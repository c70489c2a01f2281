#pragma once
// Shock waves, flame throwers and their flames, the acid gun with its blobs and puddles: emitters
// that fill space on a fixed rhythm, whatever the robot does. Their bodies are harmless.
//
// Rules:
// - Shock-wave generator: a wave at once and then every 4 seconds. A wave grows and fades for
//   76 steps and crushes a robot that touches it in every one of them, however faint.
// - Flames burn through the robot's own contact rules. A flame flies at 9 px a frame and ends
//   with its animation, outside the view or the room, and at once while no robot exists.
// - Burst throwers fire a flame every 2 frames, 20 to a burst (the rotating ones 40), then pause
//   60 to 90 frames counted from the last flame; the first burst starts 8 to 15 frames after
//   creation (drawn from the play stream, so neighbours fall out of step). The rotating ones turn
//   5 degrees a step, one counter-clockwise and one clockwise, all the time.
// - The dual thrower fires two opposite flames every 2.5 frames and turns 2.5 degrees a step.
// - Acid gun: reads `mirror` at 2 frames (its facing) and at every shot; the first blob leaves at
//   22 frames, the next every 180. A blob arcs, burns a robot it touches and flies on, and where
//   it lands on the terrain leaves a puddle turned to the landing normal. A puddle at a right
//   angle settles onto its surface; it burns a robot that touches it while it exists, fading from
//   30 frames on until it is gone.
// - While no robot exists the emitters go on; waves, blobs and puddles go on too.
#include "engine/core/world.h"

namespace quorvel {

class Obj_GeneradorOndaExplosiva : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.3;
  static constexpr double kWaveDepth = -120;
  static constexpr double kPeriodSeconds = 4;

  enum Timer { kWaveTimer = 0 };  // the next wave

  void onCreate() override;
  void onTimer(int n) override;

 private:
  void emit();
};

class Obj_OndaExplosiva : public engine::Instance {
 public:
  static constexpr double kStartScale = 0.02;
  static constexpr double kGrowth = 0.0105;  // scale a step
  static constexpr double kFade = 0.013;     // alpha a step
  static constexpr double kGoneAlpha = 0.018;

  void onCreate() override;
  void onStep() override;
};

class Obj_Flame : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.38;
  static constexpr double kSpeed = 9;  // px a frame

  void onCreate() override;
  void onBeginStep() override;
  void onAnimationEnd() override { destroySelf(); }
  void onOutsideView() override { destroySelf(); }
  void onOutsideRoom() override { destroySelf(); }
};

// What the three burst throwers share: the burst, the pause and the turn. Not a kind of its own.
class FlameThrowerBurst : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.15;
  static constexpr double kFlameDepth = -119;
  static constexpr double kFlameGap = 2;            // frames between flames
  static constexpr int kFirstLo = 8, kFirstHi = 15;  // frames before the first burst
  static constexpr int kPauseLo = 60, kPauseHi = 90;

  enum Timer {
    kFlameTimer = 0,  // the next flame of the burst
    kPauseTimer = 1,  // the end of the pause after a burst
  };

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;

  double Count = 20;  // flames left in the present burst

 protected:
  virtual double burstSize() const { return 20; }
  virtual double turnPerStep() const { return 0; }  // degrees, counter-clockwise positive
};

class Obj_FlameThrower : public FlameThrowerBurst {};

class Obj_FlameThrowerRotative : public FlameThrowerBurst {
 protected:
  double burstSize() const override { return 40; }
  double turnPerStep() const override { return 5; }
};

class Obj_FlameThrowerRotativeInv : public FlameThrowerBurst {
 protected:
  double burstSize() const override { return 40; }
  double turnPerStep() const override { return -5; }
};

class Obj_FlameThrowerDual : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.15;
  static constexpr double kFirstDelay = 4;  // frames
  static constexpr double kGap = 2.5;       // frames between pairs (a timer rounds it up)
  static constexpr double kTurn = 2.5;      // degrees a step

  enum Timer { kFlameTimer = 0 };  // the next pair

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
};

class Obj_AcidGun : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.4;
  static constexpr double kFacingDelay = 2;  // frames: the room's parameters are in by then
  static constexpr double kFirstShot = 20;   // frames after the facing
  static constexpr double kShotGap = 180;    // frames
  static constexpr double kMuzzleX = 13, kMuzzleY = -3;  // px from its position, unmirrored
  static constexpr double kShotH = 8, kShotV = -4;       // px a frame

  // The shot timer sits below the facing timer: armed from the facing timer's reaction, it then
  // starts counting in the next frame, so the first blob leaves 22 frames after creation.
  enum Timer {
    kShotTimer = 0,    // the next blob
    kFacingTimer = 1,  // takes the room's facing
  };

  void onCreate() override;
  void onTimer(int n) override;

  double mirror = 0;  // room parameter: 1 mirrors the gun and its shots to the left
};

class Obj_AcidGun_Bullet : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.5;
  static constexpr double kGravity = 0.3;     // px a frame, every frame
  static constexpr double kNormalRadius = 8;  // px round its position
  static constexpr double kNormalStep = 1;    // px between the samples

  void onCreate() override;
  void onStep() override;
  void onOutsideRoom() override { destroySelf(); }

  double AngNorm = -1;  // degrees: the surface normal found on landing
};

class Obj_AcidGun_Residuo : public engine::Instance {
 public:
  static constexpr double kFadeDelay = 30;  // frames
  static constexpr double kFade = 0.016;    // alpha a step
  static constexpr double kGoneAlpha = 0.02;
  static constexpr double kSettleReach = 40;  // px at most

  enum Timer {
    kFadeTimer = 0,    // the start of the fade
    kSettleTimer = 1,  // settles onto its surface
  };

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;

  double fade = 0;  // 1 once the puddle fades
};

// Registers the kinds above and the flame among the robot's deadly contacts.
void registerShockWavesFlamesAndAcid(engine::World& world);

}  // namespace quorvel
