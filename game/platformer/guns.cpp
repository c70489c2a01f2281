/*
 * Creates the robot's shots and the pick-ups that arm or disarm it. Scr_GunShoot makes a bullet
 * and fills in its motion, or makes a beam that measures itself on creation. A bullet may end in
 * its step, at a contact or outside the room, and all three go through destroySelf, so the dust is
 * made in onDestroy alone. The pick-ups turn their room text into a GunKind and write gun and
 * rounds straight into the robot they overlap.
 */
#include "game/platformer/guns.h"

#include <algorithm>

#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/core/sound.h"
#include "game/platformer/blocks.h"
#include "game/platformer/devices.h"
#include "game/platformer/kind_lists.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprBullet = "Spr_GunBullet";
constexpr const char* kSprTaker = "Spr_GunTaker";
constexpr const char* kSndEyeKill = "S_SpikeDeath";
constexpr const char* kGreenEyeKind = "Obj_OjoVerde";
constexpr int kBeamColour = 255;  // red
constexpr double kDustSpread = 8, kDustAngle = 45, kDustDirection = 180;
constexpr double kEyeBloodSpread = 12, kEyeBloodDepth = 10;

engine::SpriteId pickupSprite(engine::World& w, GunKind gun) {
  switch (gun) {
    case GunKind::Machinegun:
      return w.assets().sprite("Spr_GiveGun_Machinegun");
    case GunKind::Shotgun:
      return w.assets().sprite("Spr_GiveGun_Shotgun");
    case GunKind::Lasergun:
      return w.assets().sprite("Spr_GiveGun_Laser");
    case GunKind::None:
      break;
  }
  return engine::kNoSprite;
}
}  // namespace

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

// The match is exact, case included: "Machinegun" gives None. So does the text "none", and callers
// cannot tell it from a misspelt name.
GunKind gunFromName(std::string_view name) {
  if (name == kGunMachinegun) return GunKind::Machinegun;
  if (name == kGunShotgun) return GunKind::Shotgun;
  if (name == kGunLasergun) return GunKind::Lasergun;
  return GunKind::None;
}

double gunRounds(GunKind gun) {
  switch (gun) {
    case GunKind::Machinegun:
      return 12;
    case GunKind::Shotgun:
      return 4;
    case GunKind::Lasergun:
      return 2;
    case GunKind::None:
      break;
  }
  return 0;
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

// ------------------------------------------------------------------ bullet

void Obj_GunBullet::onCreate() { sprite_index = world().assets().sprite(kSprBullet); }

void Obj_GunBullet::onStep() {
  setSpeed(speed() - SpeedReduction);
  // With MinSpeed 2 the fade starts below 4: speed 3 gives alpha 0.75. The bullet ends at 2,
  // before it is fully transparent. With MinSpeed 0 it never fades and ends once its speed is used
  // up.
  if (MinSpeed > 0 && speed() < 2 * MinSpeed) image_alpha = std::max(0.0, speed() / (2 * MinSpeed));
  if (speed() <= MinSpeed) {
    destroySelf();
    return;
  }
  image_angle = direction();
}

void Obj_GunBullet::onContact(engine::KindId, engine::Instance& other) {
  // A bullet can meet several solids in one step. The first contact ends it, and this test keeps
  // later ones from breaking further blocks.
  if (!alive()) return;
  if (other.isA(world().kinds().id<Obj_BlockDestruible>())) world().destroy(&other);
  destroySelf();
}

void Obj_GunBullet::onDestroy() {
  engine::World& w = world();
  auto& fx = w.effectsRng();
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 4, 3, 2, 0));
  const double bottom = w.bbox(*this).bottom;
  for (int i = 0; i < n; ++i) {
    auto* d = w.create<oParticle>(x + fx.randomRange(-kDustSpread, kDustSpread), bottom);
    if (!d) break;
    d->depth = 0;
    d->setDirection(kDustDirection + fx.randomRange(-kDustAngle, kDustAngle));
  }
}

// ------------------------------------------------------------------ beam

void Obj_GunBulletLaser::onCreate() {
  // Gravity is read just once, so a flip afterwards does not turn the beam. With no robot in the
  // world PointY stays 0 and the beam has no length.
  if (const auto* p = world().first<oPlayer>()) measure(p->gravityUp());
  timer[kLifeTimer] = kLifeFrames;
}

void Obj_GunBulletLaser::measure(bool upward) {
  engine::World& w = world();
  const auto stoppers = resolveKinds(w, kBeamStoppingKinds);
  auto blocked = [&](double top, double bottom) {
    for (engine::KindId k : stoppers)
      if (col::collisionRectangle(w, x - kHalfWidth, top, x + kHalfWidth, bottom, k, false, this)) return true;
    return false;
  };
  const double roomBottom = w.roomHeight() + kPastEdge;
  for (int i = 0; i <= kMaxLength; ++i) {
    // Stored before the two tests, so the length includes the pixel that met a stopper or passed
    // the limit. Fired upward from y 50 with nothing in the way, it stops at i = 61, where 50 - 61
    // is below -10, and PointY is -61.
    PointY = upward ? -i : i;
    if (upward ? blocked(y - i, y) : blocked(y, y + i)) return;
    if (upward ? y - i < -kPastEdge : y + i > roomBottom) return;
  }
}

double Obj_GunBulletLaser::beamAlpha() const {
  const double life = timer[kLifeTimer];
  // Full from 13 down to 10, then 0.5 at 5; the max holds it at 0 should the timer run below zero.
  return life < kFadeFrames ? std::max(0.0, life / kFadeFrames) : 1.0;
}

// The beam does its work while drawn: every frame of its life, on whatever comes into it.
void Obj_GunBulletLaser::onDraw() {
  engine::World& w = world();
  const double x1 = x - kHalfWidth, x2 = x + kHalfWidth, y1 = y, y2 = y + PointY;
  auto& g = w.gfx();
  g.setColour(kBeamColour);
  g.setAlpha(beamAlpha());
  g.drawRectangle(x1, y1, x2, y2, false);
  // Alpha is renderer state that outlasts this call; left faded, it would carry into whatever is
  // drawn next.
  g.setAlpha(1);

  for (engine::Instance* b : col::collisionRectangleList(w, x1, y1, x2, y2, w.kinds().id<Obj_BlockDestruible>(), false, this))
    w.destroy(b);

  // The green eye is a hazard kind, which sits above the platformer: found by its name.
  const engine::KindId greenEye = w.kinds().find(kGreenEyeKind);
  auto& fx = w.effectsRng();
  if (greenEye != engine::kNoKind) {
    for (engine::Instance* eye : col::collisionRectangleList(w, x1, y1, x2, y2, greenEye, false, this)) {
      const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 15, 11, 7, 0));
      for (int i = 0; i < n; ++i) {
        auto* blood = w.create<oBlood>(eye->xprevious + fx.randomRange(-kEyeBloodSpread, kEyeBloodSpread),
                                       eye->yprevious + fx.randomRange(-kEyeBloodSpread, kEyeBloodSpread));
        if (!blood) break;
        blood->depth = kEyeBloodDepth;
      }
      playEffect(w, w.assets().sound(kSndEyeKill));
      setSave(w, Key::Data_EnemiesKilled, saveNumber(w, Key::Data_EnemiesKilled) + 1);
      w.destroy(eye);
    }
  }

  // Tested last, so the beam still breaks and burns in the frame its life runs out.
  if (timer[kLifeTimer] <= 0) destroySelf();
}

// ------------------------------------------------------------------ pick-ups

void Obj_GunGive::onCreate() {
  image_speed = kAnimSpeed;
  CanPick = true;
  // Shaped like a pick-up from the start; its own gun's look comes with the timer.
  sprite_index = pickupSprite(world(), GunKind::Machinegun);
  timer[kShowTimer] = kShowDelay;
}

void Obj_GunGive::onTimer(int n) {
  engine::World& w = world();
  if (n == kShowTimer) {
    const GunKind gun = gunFromName(Gun);
    if (gun == GunKind::None) {
      w.log().warning("gun.pickup_without_gun", "GUNS: a gun pick-up in " + w.roomName() + " gives \"" + Gun +
                                                    "\", which is no gun; it takes the robot's gun away");
      // The machine-gun look from onCreate stays, and onStep can still hand out None with 0
      // rounds.
      return;
    }
    sprite_index = pickupSprite(w, gun);
  } else if (n == kRearmTimer) {
    CanPick = true;
    image_alpha = 1;
  }
}

void Obj_GunGive::onStep() {
  if (!CanPick) return;
  auto* p = col::instancePlace<oPlayer>(world(), *this, x, y);
  if (!p) return;
  const GunKind gun = gunFromName(Gun);
  p->CanShoot = true;
  // Drops any wait still running from the last gun, so it cannot carry over to the new one.
  p->timer[oPlayer::kGunRateTimer] = -1;
  p->Gun = gun;
  p->Bullets = gunRounds(gun);
  timer[kRearmTimer] = kRearmFrames;
  CanPick = false;
  // Hidden by alpha, not destroyed, since the instance has to live on for its rearm timer.
  image_alpha = 0;
}

void Obj_GunTaker::onCreate() {
  sprite_index = world().assets().sprite(kSprTaker);
  image_speed = kAnimSpeed;
}

// There is no hiding or rearming here: it repeats every step of the overlap, and repeating changes
// nothing more.
void Obj_GunTaker::onStep() {
  auto* p = col::instancePlace<oPlayer>(world(), *this, x, y);
  if (!p) return;
  p->Gun = GunKind::None;
  p->Bullets = 0;
}

void registerGunKinds(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_GunBullet>("Obj_GunBullet");
  k.contact<Obj_GunBullet, oParSolid>();
  k.add<Obj_GunBulletLaser>("Obj_GunBulletLaser");
  k.add<Obj_GunGive>("Obj_GunGive");
  k.requiredField("Gun", &Obj_GunGive::Gun);
  k.blockCheck<Obj_GunGive>([](const engine::ParamBlock& block) {
    std::vector<engine::BlockProblem> out;
    const engine::Value* gun = engine::findParam(block, "Gun");
    // A missing or non-text Gun is passed over here; the text "none" is reported too, because
    // gunFromName maps it to None.
    if (gun && gun->isString() && gunFromName(gun->str()) == GunKind::None)
      out.push_back({"Gun", "\"" + gun->str() + "\" is no gun (\"machinegun\", \"shotgun\" or \"lasergun\")"});
    return out;
  });
  k.add<Obj_GunTaker>("Obj_GunTaker");
}

}  // namespace quorvel
