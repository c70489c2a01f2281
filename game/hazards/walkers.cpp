#include "game/hazards/walkers.h"

#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/core/save_keys.h"
#include "game/hazards/eyes.h"
#include "game/hazards/saws.h"
#include "game/platformer/geometry.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/push_block.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr const char* kSprWalker = "Spr_Enemy0";
constexpr const char* kSprPatroller = "Spr_Enemy1";
constexpr const char* kSprMortar = "Spr_Enemy2";
constexpr const char* kSprMortarBullet = "Spr_Enemy2_Bullet";
constexpr const char* kSprCrawler = "Spr_Enemy3";
constexpr const char* kSprStarTurret = "Spr_Enemy4";
constexpr const char* kSprStarBullet = "Spr_Enemy4_Bullet";
constexpr const char* kSndEnemyDeath = "S_SpikeDeath";

constexpr double kDustSpread = 8;
// The height of a push block as the enemies read it: the top of a small block, which stands on
// its bottom centre. A block resting on the walker's floor is then exactly 32 px above the
// walker's feet, and any block whose bottom is above them came from above.
double pushBlockHeight(const oPushBlock& b) { return b.y - 32; }  // px either side of a bullet's x
constexpr double kDustFan = 45;    // degrees either side of straight up

// The kinds these enemies test every frame, looked up once per world (after registration).
struct EnemyKinds {
  bool resolved = false;
  engine::KindId block = engine::kNoKind, neverSleeps = engine::kNoKind, solid = engine::kNoKind, enemy = engine::kNoKind,
                 pushBlock = engine::kNoKind, eyeBullet = engine::kNoKind, saw = engine::kNoKind,
                 spikes = engine::kNoKind;
};

const EnemyKinds& kindsOf(engine::World& w) {
  EnemyKinds& k = w.ext<EnemyKinds>();
  if (!k.resolved) {
    const auto& r = w.kinds();
    k.block = r.id<oBlock>();
    k.neverSleeps = r.id<oBlockNoDeactivation>();
    k.solid = r.id<oParSolid>();
    k.enemy = r.id<Obj_EnemyParent>();
    k.pushBlock = r.id<oPushBlock>();
    k.eyeBullet = r.id<Obj_BulletTurret>();
    k.saw = r.id<Obj_Sierra>();
    k.spikes = r.id<Obj_Pinchos>();
    k.resolved = true;
  }
  return k;
}

// A step of `len` px along `deg`, with the rounding residue of the right angles taken out so
// that a crawler on an axis stays on whole pixels.
double alongX(double len, double deg) {
  const double v = engine::lengthdirX(len, deg);
  return std::fabs(v) < 1e-9 ? 0.0 : v;
}
double alongY(double len, double deg) {
  const double v = engine::lengthdirY(len, deg);
  return std::fabs(v) < 1e-9 ? 0.0 : v;
}

// Red blood (the default tint) round where an enemy stood at the start of the frame, and the
// enemy death sound.
void bleed(engine::World& w, const engine::Instance& enemy, ParticleCounts counts, double spread, double depth) {
  auto& fx = w.effectsRng();
  const int n = static_cast<int>(particleCount(w, counts));
  for (int i = 0; i < n; ++i) {
    auto* b = w.create<oBlood>(enemy.xprevious + fx.randomRange(-spread, spread),
                               enemy.yprevious + fx.randomRange(-spread, spread));
    if (!b) break;
    b->depth = depth;
  }
  playHazardSound(w, kSndEnemyDeath);
}

// What ends a mortar or star bullet, in order: the robot (crushed, the bullet gone), then the
// terrain, a saw or static spikes (a puff of dust, the bullet gone). Answers whether it ended.
bool bulletHits(engine::Instance& bullet) {
  engine::World& w = bullet.world();
  if (oPlayer* robot = livingRobot(w); robot && col::instanceMeets(w, bullet, 0, 0, *robot)) {
    Scr_CrushKill(w, *robot);
    bullet.destroySelf();
    return true;
  }
  const EnemyKinds& k = kindsOf(w);
  const double bx = bullet.x, by = bullet.y;
  if (!col::placeMeeting(w, bullet, bx, by, k.solid) && !col::placeMeeting(w, bullet, bx, by, k.saw) &&
      !col::placeMeeting(w, bullet, bx, by, k.spikes))
    return false;
  auto& fx = w.effectsRng();
  const double bottom = w.bbox(bullet).bottom;
  const int n = static_cast<int>(particleCount(w, kEnemyBulletDust));
  for (int i = 0; i < n; ++i) {
    auto* d = w.create<oParticle>(bx + fx.randomRange(-kDustSpread, kDustSpread), bottom);
    if (!d) break;
    d->depth = 0;
    d->setDirection(90 + fx.randomRange(-kDustFan, kDustFan));
  }
  bullet.destroySelf();
  return true;
}

// The crush kill when the robot touches `self`.
void crushOnTouch(engine::Instance& self) {
  engine::World& w = self.world();
  if (oPlayer* robot = livingRobot(w); robot && col::instanceMeets(w, self, 0, 0, *robot)) Scr_CrushKill(w, *robot);
}

}  // namespace

// ------------------------------------------------------------------ walker

void Obj_Enemy0::onCreate() {
  sprite_index = world().assets().sprite(kSprWalker);
  image_speed = kImageSpeed;
}

void Obj_Enemy0::turnRound() { dir = -dir; }

void Obj_Enemy0::dieBleeding() {
  bleed(world(), *this, kWalkerBlood, kBloodSpread, kBloodDepth);
  destroySelf();
}

void Obj_Enemy0::onStep() {
  engine::World& w = world();
  const EnemyKinds& k = kindsOf(w);
  if (dir != -1 && dir != 1) {
    // Any other sense would scale the walker to nothing or stretch it: the nearer of the two.
    w.log().warning("walker.dir", "Obj_Enemy0: dir " + engine::numToText(dir) + " is neither -1 nor 1; walking " +
                                      (dir > 0 ? "right" : "left"));
    dir = dir > 0 ? 1 : -1;
  }

  // 1. Speeds of this step; it faces where it walks.
  hsp = dir * movespeed;
  vsp += grav;
  image_xscale = dir;

  // Its ground is a plain block, or the plain block that never sleeps: far from the view the
  // culling puts plain blocks to sleep while the walker keeps walking.
  auto onBlock = [&](double atX, double atY) {
    return col::placeMeeting(w, *this, atX, atY, k.block) || col::placeMeeting(w, *this, atX, atY, k.neverSleeps);
  };

  // 2. Walls: a plain block, then another enemy, at x + hsp: up against it, and back.
  auto wallAhead = [&](engine::KindId kind) {
    if (!col::placeMeeting(w, *this, x + hsp, y, kind, this)) return;
    const double s = engine::sign(hsp);
    for (int i = 0, n = static_cast<int>(std::ceil(std::fabs(hsp))); i < n; ++i) {
      if (col::placeMeeting(w, *this, x + s, y, kind, this)) break;
      x += s;
    }
    hsp = 0;
    turnRound();
  };
  wallAhead(k.block);
  wallAhead(k.neverSleeps);
  wallAhead(k.enemy);

  // 3. Ledge: no block under its mask 6 px ahead and 1 px down (straight below once hsp is 0).
  if (!onBlock(x + kLedgeLook * engine::sign(hsp), y + 1)) {
    hsp = 0;
    turnRound();
  }

  // 4. The move: across, then down onto the blocks.
  x += hsp;
  if (onBlock(x, y + vsp)) {
    const double s = engine::sign(vsp);
    for (int i = 0, n = static_cast<int>(std::ceil(std::fabs(vsp))); i < n; ++i) {
      if (onBlock(x, y + s)) break;
      y += s;
    }
    vsp = 0;
  }
  y += vsp;

  // 5. A push block: falling from high above it crushes, beside it turns. Its height is
  // measured from the walker's feet as they stand on whole pixels (its y sinks by fractions of
  // its fall speed before the ground stops it).
  if (auto* block = col::instancePlace<oPushBlock>(w, *this, x, y)) {
    const double feet = w.bbox(*this).bottom + 1;
    if (pushBlockHeight(*block) < feet - kCrushHeight) {
      dieBleeding();
      return;
    }
    hsp = 0;
    turnRound();
  }

  // 6. The robot: from above it stomps, from anywhere else it dies.
  if (oPlayer* robot = livingRobot(w); robot && col::instanceMeets(w, *this, 0, 0, *robot)) {
    if (robot->y <= w.bbox(*this).top + kStompReach) {
      robot->v = -robot->jumpHeight;
      robot->state = oPlayer::JUMP;
      setSave(w, Key::Data_EnemiesKilled, saveNumber(w, Key::Data_EnemiesKilled) + 1);
      dieBleeding();
      return;
    }
    Scr_CrushKill(w, *robot);
  }

  // 7. An eye bullet or a saw: gone without a trace.
  if (col::placeMeeting(w, *this, x, y, k.eyeBullet) || col::placeMeeting(w, *this, x, y, k.saw)) destroySelf();
}

// ------------------------------------------------------------------ patroller

void Obj_Enemy1::onCreate() {
  sprite_index = world().assets().sprite(kSprPatroller);
  image_speed = kImageSpeed;
}

void Obj_Enemy1::pace(double s, const char* next) {
  image_xscale = s;
  x += s * kStep;
  Displacement += kStep;
  if (Displacement >= EndX) {
    Displacement = 0;
    Move = next;
  }
}

void Obj_Enemy1::onStep() {
  // Left first, then right: at the left end both fall in one frame.
  if (Move == "L") pace(-1, "R");
  if (Move == "R") pace(1, "L");
  crushOnTouch(*this);
}

// ------------------------------------------------------------------ mortar

void Obj_Enemy2::onCreate() {
  sprite_index = world().assets().sprite(kSprMortar);
  image_speed = 0;
  image_index = 0;
  timer[kVolleyTimer] = kFirstVolley;
}

void Obj_Enemy2::onTimer(int n) {
  if (n != kVolleyTimer) return;
  engine::World& w = world();
  for (double h : {-kBulletH, kBulletH}) {
    auto* b = w.create<Obj_Enemy2_Bullet>(x + kMuzzleX, y);
    if (!b) break;
    b->depth = kBulletDepth;
    b->setHspeed(h);
    b->setVspeed(kBulletV);
  }
  timer[kVolleyTimer] = kReload;
}

void Obj_Enemy2::onStep() {
  image_index = timer[kVolleyTimer] <= kWarning ? 1 : 0;
  crushOnTouch(*this);
}

void Obj_Enemy2_Bullet::onCreate() { sprite_index = world().assets().sprite(kSprMortarBullet); }

void Obj_Enemy2_Bullet::onStep() {
  setVspeed(vspeed() + kGravity);
  bulletHits(*this);
}

// ------------------------------------------------------------------ crawler

void Obj_Enemy3::onCreate() {
  engine::World& w = world();
  sprite_index = w.assets().sprite(kSprCrawler);
  image_speed = kImageSpeed;
  setSpeed(kSpeed);
  // It sets off away from a solid it stands against on its left.
  setDirection(col::placeMeeting(w, *this, x - 1, y, kindsOf(w).solid) ? 0 : 180);
}

void Obj_Enemy3::dieBleeding() {
  bleed(world(), *this, kStandardBlood, kBloodSpread, kBloodDepth);
  destroySelf();
}

void Obj_Enemy3::followSurface() {
  engine::World& w = world();
  const engine::KindId solid = kindsOf(w).solid;
  const double spd = speed();
  const double heading = cycle(direction(), 0, 360);
  const double right = heading - 90;
  if (!col::placeMeeting(w, *this, x + alongX(spd + 1, right), y + alongY(spd + 1, right), solid)) {
    // Its surface ends: round the outer corner, then back against the surface.
    setDirection(right);
    x += alongX(spd, direction());
    y += alongY(spd, direction());
    col::moveContact(w, *this, direction() - 90, spd, solid);
  } else if (col::placeMeeting(w, *this, x + alongX(spd, heading), y + alongY(spd, heading), solid)) {
    // A wall ahead: up the inner corner.
    setDirection(heading + 90);
    col::moveContact(w, *this, direction() - 90, spd, solid);
  }
}

void Obj_Enemy3::onStep() {
  engine::World& w = world();
  const EnemyKinds& k = kindsOf(w);
  followSurface();
  // A push block from high above crushes it; one lower down it ignores.
  if (auto* block = col::instancePlace<oPushBlock>(w, *this, x, y); block && pushBlockHeight(*block) < y - kCrushHeight) {
    dieBleeding();
    return;
  }
  crushOnTouch(*this);
  image_angle = direction();
  if (col::placeMeeting(w, *this, x, y, k.eyeBullet)) dieBleeding();
}

// ------------------------------------------------------------------ star turret

void Obj_Enemy4::onCreate() {
  sprite_index = world().assets().sprite(kSprStarTurret);
  timer[kVolleyTimer] = kFirstVolley;
}

void Obj_Enemy4::onTimer(int n) {
  if (n != kVolleyTimer) return;
  engine::World& w = world();
  for (int i = 0; i < kBullets; ++i) {
    auto* b = w.create<Obj_Enemy4_Bullet>(x, y);
    if (!b) break;
    b->depth = kBulletDepth;
    b->motionSet(image_angle + kGap * i, kBulletSpeed);
  }
  image_angle = cycle(image_angle + kTurn, 0, 360);
  timer[kVolleyTimer] = kReload;
}

void Obj_Enemy4_Bullet::onCreate() {
  sprite_index = world().assets().sprite(kSprStarBullet);
  image_speed = kImageSpeed;
}

void Obj_Enemy4_Bullet::onStep() { bulletHits(*this); }

// ------------------------------------------------------------------ registration

void registerWalkersAndShooters(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_EnemyParent>("Obj_EnemyParent");
  k.add<Obj_Enemy0, Obj_EnemyParent>("Obj_Enemy0");
  k.add<Obj_Enemy3, Obj_EnemyParent>("Obj_Enemy3");
  k.add<Obj_Enemy1>("Obj_Enemy1");
  k.add<Obj_Enemy2>("Obj_Enemy2");
  k.add<Obj_Enemy2_Bullet>("Obj_Enemy2_Bullet");
  k.add<Obj_Enemy4>("Obj_Enemy4");
  k.add<Obj_Enemy4_Bullet>("Obj_Enemy4_Bullet");
  k.field("dir", &Obj_Enemy0::dir);
}

}  // namespace quorvel
