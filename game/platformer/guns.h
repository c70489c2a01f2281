#pragma once
// The robot's guns: what they fire, and the pick-ups that give and take them.
//
// Rules:
// - A bullet slows by its SpeedReduction every step, fades once below twice its MinSpeed and
//   ends at MinSpeed, at a solid (breaking a destructible block there), or outside the room;
//   it leaves a little dust wherever it ends.
// - The beam is measured once, when fired: from its start toward the robot's gravity side until
//   a beam-stopping kind (kind_lists.h), the room's edge plus 10 px, or 399 px. It stays where it
//   was fired for 13 frames, fading over the last ten, and every frame it is drawn it breaks the
//   destructible blocks and burns the green eyes in its length.
// - A pick-up refills the robot to its gun's full rounds (never adds), opens the firing gate, and
//   hides for 60 frames; shown again it can be taken again, also by a robot still on it.
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

// The carried gun (oPlayer's Gun). The pick-ups name their gun in text, as rooms give it; inside
// the code it is this enum.
enum class GunKind { None, Machinegun, Shotgun, Lasergun };

inline constexpr std::string_view kGunNone = "none";
inline constexpr std::string_view kGunMachinegun = "machinegun";
inline constexpr std::string_view kGunShotgun = "shotgun";
inline constexpr std::string_view kGunLasergun = "lasergun";

// The text of a gun: "none", "machinegun", "shotgun", "lasergun".
std::string_view gunName(GunKind gun);
// The gun a text names exactly; any other text is no gun (the robot carries nothing it can fire).
GunKind gunFromName(std::string_view name);
// The rounds a pick-up of this gun gives: 12, 4, 2, none 0.
double gunRounds(GunKind gun);

struct GunShot {
  enum class Kind { Bullet, Beam } kind = Kind::Bullet;
  double x = 0, y = 0;
  // A bullet's motion: direction in degrees (its drawn angle too), speed in px per frame, lost
  // speed per frame and the speed at which it ends; unused for the beam.
  double direction = 0, speed = 0, SpeedReduction = 0, MinSpeed = 0;
  std::string_view sprite;  // a bullet's own sprite; empty for the kind's
};

// Makes one shot; answers the bullet or beam made (nullptr when none could be).
engine::Instance* Scr_GunShoot(engine::World& w, const GunShot& shot);

// A machine-gun bullet or a shotgun pellet, moved by the engine along its direction.
class Obj_GunBullet : public engine::Instance {
 public:
  void onCreate() override;
  void onStep() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  void onOutsideRoom() override { destroySelf(); }
  void onDestroy() override;

  double SpeedReduction = 0;  // px per frame lost every step
  double MinSpeed = 0;        // px per frame at which it ends
};

// The laser-gun beam.
class Obj_GunBulletLaser : public engine::Instance {
 public:
  static constexpr double kLifeFrames = 13;
  static constexpr double kFadeFrames = 10;   // the last frames, fading
  static constexpr double kHalfWidth = 4;     // px either side of its x
  static constexpr int kMaxLength = 399;      // px
  static constexpr double kPastEdge = 10;     // px beyond the room's edge where it ends

  // Read as the life left: it falls by one a frame and fires nothing.
  enum Timer { kLifeTimer = 0 };

  void onCreate() override;
  void onDraw() override;
  // The opacity it is drawn with now.
  double beamAlpha() const;

  double PointY = 0;  // signed length from its start, px: positive downward, negative upward

 private:
  void measure(bool upward);
};

// The gun pick-up: gives its Gun to the robot that touches it.
class Obj_GunGive : public engine::Instance {
 public:
  static constexpr double kShowDelay = 2;     // frames: the room's parameters are in by then
  static constexpr double kRearmFrames = 60;  // hidden after each pick-up
  static constexpr double kAnimSpeed = 0.2;

  enum Timer {
    kShowTimer = 0,    // take the sprite of the gun
    kRearmTimer = 11,  // shown and takeable again
  };

  void onCreate() override;
  void onTimer(int n) override;
  void onStep() override;

  std::string Gun{kGunNone};  // the gun it gives, as the room names it
  bool CanPick = true;        // shown and takeable
};

// Takes the robot's gun away while it touches it.
class Obj_GunTaker : public engine::Instance {
 public:
  static constexpr double kAnimSpeed = 0.12;
  void onCreate() override;
  void onStep() override;
};

// Registers the shot and pick-up kinds and their contacts (after the terrain).
void registerGunKinds(engine::World& w);

}  // namespace quorvel
