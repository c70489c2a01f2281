#pragma once
// The eye turrets (green, red, blue), the bullet they all fire and the blue bullet's splinters.
//
// Rules:
// - An eye acts only while its own position lies inside the view rectangle, edges included, and
//   the robot's box lies within its range (box gap below 250 px green, 270 red, 240 blue). It then
//   turns its direction toward the robot every step and fires whenever its reload allows; its
//   drawn angle follows its direction (a room may give the direction it faces until it first
//   aims). The reload falls by one a step while above 0, wherever the eye is.
// - Reloads: green 40..55 frames, blue 55..60; red fires bursts of five shots 3 frames apart,
//   then waits 45..55 frames. While no robot exists an eye re-arms (reload 0, a full burst) and
//   does not shoot.
// - The bullet holds still at the eye for one frame, then flies: green at 10 px per frame, red at
//   8, blue at 9, each with its own look. It kills through the robot's own contact rules (a
//   crush); it goes in the same frame as the robot it touched, without dust or split. On the
//   terrain, a saw, spikes or lava it bursts into dust; on the reality spikes it vanishes
//   without dust. A blue one splits into three splinters either way. Out of the view or the
//   room, or while no robot exists, it is gone.
// - A bullet or splinter that the level's culling froze through a death wakes with the respawn
//   to find another robot than the one it last saw, and goes then: no bullet of an earlier life
//   waits at the respawn point.
// - A splinter falls (0.3 px per frame per frame), crushes the robot it touches, bursts into
//   dust on what stops a bullet, and never splits again; it too is gone out of the view or the
//   room and while no robot exists.
// - Bullets and splinters test what they touch in their end step, after the frame's motion (so a
//   splinter born where its bullet met the floor rises clear of it before it is tested).
// - The eye bodies are harmless to touch; the green eye is burnt by the robot's laser-gun beam,
//   which finds it by its kind's name.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

class oPlayer;
class oParAvatar;

// Which eye fired a bullet. Bullets carry it as the text the eyes write in `col`.
enum class EyeColour { Green, Red, Blue };

inline constexpr std::string_view kEyeGreen = "green";
inline constexpr std::string_view kEyeRed = "red";
inline constexpr std::string_view kEyeBlue = "blue";

std::string_view eyeColourName(EyeColour c);
// The colour a text names exactly, into out; false (out untouched) for any other text.
bool eyeColourFromName(std::string_view name, EyeColour& out);

// The body a bullet or splinter at (x, y) hunts: the nearest living avatar when it last ran.
// Frozen (it missed a frame) and woken to another body, it has outlived the one it was fired at.
class HuntedRobot {
 public:
  // At creation: the nearest living avatar, if any.
  void start(engine::World& w, double x, double y);
  // At every step: the nearest living avatar, now the one it hunts; nullptr when there is none,
  // or when it wakes from a freeze to another body than it saw last.
  oParAvatar* follow(engine::World& w, double x, double y);
  // Later in the same frame: the body it hunts, while that one still lives.
  oParAvatar* still(engine::World& w) const;

 private:
  engine::InstanceId robot_ = engine::kNoone;
  std::uint64_t lastFrame_ = 0;  // the frame it last ran (or was made)
};

// What the three eyes share: the gaze, the range test and the shot. Not a kind of its own.
class EyeTurret : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.4;
  static constexpr double kBulletDepth = 6;

  void onCreate() override;
  void onStep() override;

  // Whether the eye's position lies inside the view rectangle, its edges included.
  bool inView() const;

  double reload = 0;  // frames until the next shot may leave

 protected:
  virtual EyeColour colour() const = 0;
  virtual double range() const = 0;        // px of box gap below which it sees the robot
  virtual std::string_view spriteName() const = 0;
  // After a shot has left: sets the next reload.
  virtual void reloadAfterShot() = 0;
  // Whether it may fire now, its reload allowing.
  virtual bool canFire() const { return true; }
  // No robot: ready to fire at once when one comes back.
  virtual void rearm() { reload = 0; }

 private:
  void fire();
};

// Single shots, every 40 to 55 frames; its bullets fly at 10 px per frame. Burnt by the beam.
class Obj_OjoVerde : public EyeTurret {
 public:
  static constexpr double kRange = 250;
  static constexpr int kReloadMin = 40, kReloadMax = 55;

 protected:
  EyeColour colour() const override { return EyeColour::Green; }
  double range() const override { return kRange; }
  std::string_view spriteName() const override { return "Spr_OjoVerde"; }
  void reloadAfterShot() override;
};

// Bursts of five shots 3 frames apart, then a pause of 45 to 55 frames; bullets at 8 px per frame.
class Obj_OjoRojo : public EyeTurret {
 public:
  static constexpr double kRange = 270;
  static constexpr double kBurst = 5;
  static constexpr double kBurstGap = 3;
  static constexpr int kPauseMin = 45, kPauseMax = 55;

  double ammo = kBurst;  // shots left in the present burst

 protected:
  EyeColour colour() const override { return EyeColour::Red; }
  double range() const override { return kRange; }
  std::string_view spriteName() const override { return "Spr_OjoRojo"; }
  void reloadAfterShot() override;
  bool canFire() const override { return ammo > 0; }
  void rearm() override;
};

// Single shots, every 55 to 60 frames; bullets at 9 px per frame that split where they hit.
class Obj_OjoAzul : public EyeTurret {
 public:
  static constexpr double kRange = 240;
  static constexpr int kReloadMin = 55, kReloadMax = 60;

 protected:
  EyeColour colour() const override { return EyeColour::Blue; }
  double range() const override { return kRange; }
  std::string_view spriteName() const override { return "Spr_OjoAzul"; }
  void reloadAfterShot() override;
};

// The eyes' bullet. The eye that fires it gives its direction and its colour word right after
// making it; it sets off when its launch timer runs out.
class Obj_BulletTurret : public engine::Instance {
 public:
  static constexpr double kGreenSpeed = 10, kRedSpeed = 8, kBlueSpeed = 9;  // px per frame
  static constexpr double kSplinterDepth = 7;

  enum Timer { kLaunchTimer = 0 };  // the frame at the eye is over

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;
  // Its touches, after the frame's motion: the robot's death, then what stops it.
  void onEndStep() override;
  void onOutsideRoom() override { destroySelf(); }
  void onOutsideView() override { destroySelf(); }

  // Three splinters at the bullet's position, thrown up and out.
  void split();

  std::string col{kEyeGreen};  // "green", "red" or "blue": which eye fired it

 private:
  EyeColour colour();
  bool warnedColour_ = false;
  HuntedRobot robot_;
};

// A splinter of a blue bullet: falls in an arc and crushes the robot it touches.
class Obj_BulletDivisionBlue : public engine::Instance {
 public:
  static constexpr double kFall = 0.3;  // px per frame added to its vertical speed every step

  void onCreate() override;
  void onStep() override;
  // Its touches, after the frame's motion: the robot first, then what stops it.
  void onEndStep() override;
  void onOutsideRoom() override { destroySelf(); }
  void onOutsideView() override { destroySelf(); }

 private:
  HuntedRobot robot_;
};

// The dust burst of an eye bullet or a splinter that hits something: 25/13/6/0 particles from
// the bottom of its box, fanning upward.
void Scr_EyeBulletDust(engine::World& w, engine::Instance& bullet);

// Registers the kinds above and the bullet among the robot's deadly contacts (after the saws,
// spikes and lava, before the robot).
void registerEyes(engine::World& world);

}  // namespace quorvel
