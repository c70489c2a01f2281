#pragma once
// What the robot's guns fire: one entry point that makes a bullet or the laser beam.
//
// The two shot kinds below are stand-ins with their real names and the fields the robot sets;
// their behaviour (slowing and fading bullets, the beam's length and what it breaks, the
// pick-ups that give and take guns) is built with the guns, which replace these classes.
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

class Obj_GunBullet : public engine::Instance {
 public:
  double SpeedReduction = 0;
  double MinSpeed = 0;
  void onOutsideRoom() override { destroySelf(); }
};

class Obj_GunBulletLaser : public engine::Instance {
 public:
  double PointY = 0;
};

// Registers the two shot kinds.
void registerGunKinds(engine::World& w);

}  // namespace quorvel
