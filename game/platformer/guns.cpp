#include "game/platformer/guns.h"

namespace quorvel {

std::string_view gunName(GunKind gun) {
  switch (gun) {
    case GunKind::Machinegun:
      return kGunMachinegun;
    case GunKind::Shotgun:
      return kGunShotgun;
    case GunKind::Lasergun:
      return kGunLasergun;
    case GunKind::None:
      break;
  }
  return kGunNone;
}

GunKind gunFromName(std::string_view name) {
  if (name == kGunMachinegun) return GunKind::Machinegun;
  if (name == kGunShotgun) return GunKind::Shotgun;
  if (name == kGunLasergun) return GunKind::Lasergun;
  return GunKind::None;
}

engine::Instance* Scr_GunShoot(engine::World& w, const GunShot& shot) {
  if (shot.kind == GunShot::Kind::Beam) return w.create<Obj_GunBulletLaser>(shot.x, shot.y);
  auto* b = w.create<Obj_GunBullet>(shot.x, shot.y);
  if (!b) return nullptr;
  if (!shot.sprite.empty()) b->sprite_index = w.assets().sprite(shot.sprite);
  b->setDirection(shot.direction);
  b->setSpeed(shot.speed);
  b->image_angle = shot.direction;
  b->SpeedReduction = shot.SpeedReduction;
  b->MinSpeed = shot.MinSpeed;
  return b;
}

void registerGunKinds(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_GunBullet>("Obj_GunBullet");
  k.add<Obj_GunBulletLaser>("Obj_GunBulletLaser");
}

}  // namespace quorvel
