#include "game/hazards/flames.h"

#include <cmath>

#include "engine/collision/collision.h"
#include "game/hazards/conventions.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/geometry.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr std::string_view kSprWaveGenerator = "Spr_GeneradorOndaExplosiva";
constexpr std::string_view kSprWave = "Spr_OndaExplosiva";
constexpr std::string_view kSprFlame = "Spr_Flame";
constexpr std::string_view kSprFlameThrower = "Spr_FlameThrower";
constexpr std::string_view kSprFlameThrowerRotative = "Spr_FlameThrowerRotative";
constexpr std::string_view kSprFlameThrowerDual = "Spr_FlameThrowerDual";
constexpr std::string_view kSprAcidGun = "Spr_AcidGun";
constexpr std::string_view kSprAcidBlob = "Spr_AcidGun_Bullet";
constexpr std::string_view kSprAcidPuddle = "Spr_AcidGun_Residuo";

// A flame from an emitter's position along a direction, at the throwers' depth.
void throwFlame(engine::Instance& from, double dir) {
  if (auto* f = from.world().create<Obj_Flame>(from.x, from.y)) {
    f->depth = FlameThrowerBurst::kFlameDepth;
    f->motionSet(dir, Obj_Flame::kSpeed);
  }
}

bool touchesRobot(engine::Instance& self) {
  engine::World& w = self.world();
  return col::placeMeeting(w, self, self.x, self.y, w.kinds().id<oPlayer>());
}

}  // namespace

// ------------------------------------------------------------------ shock waves

void Obj_GeneradorOndaExplosiva::onCreate() {
  sprite_index = world().assets().sprite(kSprWaveGenerator);
  image_speed = kAnimSpeed;
  emit();
  timer[kWaveTimer] = kPeriodSeconds * world().roomSpeed;
}

void Obj_GeneradorOndaExplosiva::onTimer(int n) {
  if (n != kWaveTimer) return;
  emit();
  timer[kWaveTimer] = kPeriodSeconds * world().roomSpeed;
}

void Obj_GeneradorOndaExplosiva::emit() {
  if (auto* wave = world().create<Obj_OndaExplosiva>(x, y)) wave->depth = kWaveDepth;
}

void Obj_OndaExplosiva::onCreate() {
  sprite_index = world().assets().sprite(kSprWave);
  image_xscale = kStartScale;
  image_yscale = kStartScale;
}

void Obj_OndaExplosiva::onStep() {
  image_xscale += kGrowth;
  image_yscale += kGrowth;
  image_alpha -= kFade;
  // However faint, the wave still crushes: the last step of its life included.
  engine::World& w = world();
  if (oPlayer* robot = livingRobot(w); robot && touchesRobot(*this)) Scr_CrushKill(w, *robot);
  if (image_alpha <= kGoneAlpha) destroySelf();
}

// ------------------------------------------------------------------ flames

void Obj_Flame::onCreate() {
  sprite_index = world().assets().sprite(kSprFlame);
  image_speed = kAnimSpeed;
}

void Obj_Flame::onBeginStep() {
  if (!livingRobot(world())) destroySelf();
}

void FlameThrowerBurst::onCreate() {
  sprite_index = world().assets().sprite(turnPerStep() == 0 ? kSprFlameThrower : kSprFlameThrowerRotative);
  image_speed = kAnimSpeed;
  Count = burstSize();
  timer[kFlameTimer] = static_cast<double>(world().playRng().irandomRange(kFirstLo, kFirstHi));
}

void FlameThrowerBurst::onTimer(int n) {
  if (n == kFlameTimer) {
    if (Count > 0) {
      throwFlame(*this, image_angle);
      Count -= 1;
      timer[kFlameTimer] = kFlameGap;
    }
    // The pause counts from the last flame of the burst.
    if (Count < 1 && timer[kPauseTimer] < 1)
      timer[kPauseTimer] = static_cast<double>(world().playRng().irandomRange(kPauseLo, kPauseHi));
  } else if (n == kPauseTimer) {
    Count = burstSize();
    timer[kFlameTimer] = kFlameGap;
  }
}

void FlameThrowerBurst::onStep() {
  if (const double turn = turnPerStep(); turn != 0) image_angle += turn;
}

void Obj_FlameThrowerDual::onCreate() {
  sprite_index = world().assets().sprite(kSprFlameThrowerDual);
  image_speed = kAnimSpeed;
  timer[kFlameTimer] = kFirstDelay;
}

void Obj_FlameThrowerDual::onTimer(int n) {
  if (n != kFlameTimer) return;
  throwFlame(*this, image_angle);
  throwFlame(*this, image_angle + 180);
  timer[kFlameTimer] = kGap;
}

void Obj_FlameThrowerDual::onStep() { image_angle += kTurn; }

// ------------------------------------------------------------------ acid gun

void Obj_AcidGun::onCreate() {
  sprite_index = world().assets().sprite(kSprAcidGun);
  image_speed = kAnimSpeed;
  mirror = 0;
  timer[kFacingTimer] = kFacingDelay;
}

void Obj_AcidGun::onTimer(int n) {
  if (n == kFacingTimer) {
    if (mirror == 1) image_xscale = -1;
    timer[kShotTimer] = kFirstShot;
  } else if (n == kShotTimer) {
    const double side = mirror == 1 ? -1 : 1;
    if (auto* blob = world().create<Obj_AcidGun_Bullet>(x + side * kMuzzleX, y + kMuzzleY)) {
      blob->depth = 0;
      blob->setVspeed(kShotV);
      blob->setHspeed(side * kShotH);
    }
    timer[kShotTimer] = kShotGap;
  }
}

void Obj_AcidGun_Bullet::onCreate() {
  sprite_index = world().assets().sprite(kSprAcidBlob);
  image_speed = kAnimSpeed;
}

void Obj_AcidGun_Bullet::onStep() {
  engine::World& w = world();
  setVspeed(vspeed() + kGravity);
  image_angle = direction();
  const engine::KindId solid = w.kinds().id<oParSolid>();
  const bool landed = col::placeMeeting(w, *this, x, y, solid);
  if (landed) {
    AngNorm = Scr_CollisionNormal(*this, x, y, solid, kNormalRadius, kNormalStep);
    if (auto* puddle = w.create<Obj_AcidGun_Residuo>(x, y)) {
      puddle->depth = 0;
      puddle->image_angle = AngNorm;
    }
  }
  // A blob that meets the robot burns it and flies on; one landing in that step still lands.
  if (oPlayer* robot = livingRobot(w); robot && touchesRobot(*this)) Scr_BurnKill(w, *robot);
  if (landed) destroySelf();
}

void Obj_AcidGun_Residuo::onCreate() {
  sprite_index = world().assets().sprite(kSprAcidPuddle);
  timer[kFadeTimer] = kFadeDelay;
  timer[kSettleTimer] = 1;
  fade = 0;
}

void Obj_AcidGun_Residuo::onTimer(int n) {
  if (n == kFadeTimer) {
    fade = 1;
  } else if (n == kSettleTimer) {
    // Only a puddle square to its surface settles onto it, against its normal.
    const double a = image_angle;
    if (a == 0 || a == 90 || a == 180 || a == 270)
      col::moveContact(world(), *this, a + 180, kSettleReach, world().kinds().id<oParSolid>());
  }
}

void Obj_AcidGun_Residuo::onStep() {
  engine::World& w = world();
  if (oPlayer* robot = livingRobot(w); robot && touchesRobot(*this)) Scr_BurnKill(w, *robot);
  if (fade == 1) {
    image_alpha -= kFade;
    if (image_alpha <= kGoneAlpha) destroySelf();
  }
}

// ------------------------------------------------------------------ registration

void registerShockWavesFlamesAndAcid(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_GeneradorOndaExplosiva>("Obj_GeneradorOndaExplosiva");
  k.add<Obj_OndaExplosiva>("Obj_OndaExplosiva");
  k.add<Obj_Flame>("Obj_Flame");
  k.add<Obj_FlameThrower>("Obj_FlameThrower");
  k.add<Obj_FlameThrowerRotative>("Obj_FlameThrowerRotative");
  k.add<Obj_FlameThrowerRotativeInv>("Obj_FlameThrowerRotativeInv");
  k.add<Obj_FlameThrowerDual>("Obj_FlameThrowerDual");
  k.add<Obj_AcidGun>("Obj_AcidGun");
  k.add<Obj_AcidGun_Bullet>("Obj_AcidGun_Bullet");
  k.add<Obj_AcidGun_Residuo>("Obj_AcidGun_Residuo");
  k.field("mirror", &Obj_AcidGun::mirror);

  addDeadlyKind<Obj_Flame>(world, {.death = DeathKind::Burn, .rank = ContactRank::Flame});
}

}  // namespace quorvel
