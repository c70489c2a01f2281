#include "game/platformer/guns.h"

namespace quorvel {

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
