/*
 * Flies a bullet that slows to a cruising speed, fades out and kills the living robot on contact,
 * ending itself on a hit, at the end of its timer or when no robot lives.
 */
#include "game/hazards/turret_bullet.h"

#include <algorithm>

#include "engine/collision/collision.h"
#include "game/hazards/conventions.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr const char* kSprBullet = "Spr_Enemy9_Bullet";

}  // namespace

void Obj_Enemy9_Bullet::onCreate() {
  sprite_index = world().assets().sprite(kSprBullet);
  timer[kLifeTimer] = kLife;
}

void Obj_Enemy9_Bullet::onTimer(int n) {
  if (n == kLifeTimer) destroySelf();
}

void Obj_Enemy9_Bullet::onStep() {
  engine::World& w = world();
  // The max stops the last brake from undershooting: 4.7 becomes 4.5, not 4.2.
  if (speed() > kCruise) setSpeed(std::max(kCruise, speed() - kBrake));
  // With 9 frames left, alpha is 0.2.
  if (timer[kLifeTimer] < kFade) image_alpha = std::max(0.0, timer[kLifeTimer] / kFade);
  oPlayer* robot = livingRobot(w);
  if (!robot) {
    destroySelf();
    return;
  }
  if (col::instanceMeets(w, *this, 0, 0, *robot)) {
    Scr_CrushKill(w, *robot);
    destroySelf();
  }
}

void registerTurretBullet(engine::World& world) { world.kinds().add<Obj_Enemy9_Bullet>("Obj_Enemy9_Bullet"); }

}  // namespace quorvel
