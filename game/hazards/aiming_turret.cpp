/*
 * Each step the turret aims at the nearest avatar first and only then asks whether it may shoot,
 * so it keeps turning while it reloads or the target is out of range. CanShoot and the reload
 * timer set the pace between shots.
 */
#include "game/hazards/aiming_turret.h"

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/hazards/conventions.h"
#include "game/hazards/turret_bullet.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr const char* kSprTurret = "Spr_Enemy9";

}  // namespace

void Obj_Enemy9::onCreate() {
  sprite_index = world().assets().sprite(kSprTurret);
  image_speed = kImageSpeed;
  CanShoot = true;
}

void Obj_Enemy9::onTimer(int n) {
  if (n == kReloadTimer) CanShoot = true;
}

void Obj_Enemy9::onStep() {
  engine::World& w = world();
  oParAvatar* robot = nearestAvatar(w, x, y);
  if (!robot) return;
  const double aim = engine::pointDirection(x, y, robot->x, robot->y);
  image_angle = aim;
  if (!CanShoot || col::boxToPoint(w, *this, robot->x, robot->y) >= kRange) return;
  auto* b = w.create<Obj_Enemy9_Bullet>(x + engine::lengthdirX(kMuzzle, aim), y + engine::lengthdirY(kMuzzle, aim));
  if (b) {
    b->depth = kBulletDepth;
    b->setDirection(aim);
    b->image_angle = aim;
    b->setSpeed(kBulletSpeed);
  }
  // The reload starts even when no bullet could be created, so a failed creation is tried again
  // after 90 frames, not on the next step.
  timer[kReloadTimer] = kReload;
  CanShoot = false;
}

void registerAimingTurret(engine::World& world) { world.kinds().add<Obj_Enemy9>("Obj_Enemy9"); }

}  // namespace quorvel
