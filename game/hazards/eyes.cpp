/*
 * Aims and fires the three eyes, flies their bullets and throws the splinters of the blue ones. An
 * eye's step counts its reload down, turns it to the nearest avatar and calls fire(), which hands
 * the new bullet its direction and colour word; the launch timer later reads that word to choose
 * look and speed. Bullets and splinters work in two halves of a frame: onStep() has their
 * HuntedRobot follow() a body, and onEndStep() asks still() whether that body lives before it
 * tests touches. The order matters, since still() looks up the id that follow() stored.
 */
#include "game/hazards/eyes.h"

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/hazards/conventions.h"
#include "game/hazards/saws.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/devices.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace coll = engine::collision;

namespace {
constexpr const char* kSndShoot = "S_EyeShoot";
constexpr const char* kSprGreenBullet = "Spr_BulletTurret";
constexpr const char* kSprRedBullet = "Spr_OjoRojoBullet";
constexpr const char* kSprBlueBullet = "Spr_OjoAzulBullet";
constexpr const char* kSprSplinter = "Spr_BulletDivisionBlue";

constexpr ParticleCounts kHitDust{25, 13, 6, 0};
constexpr double kDustSpread = 8, kDustFan = 45, kDustUp = 90;

// The splinters' (horizontal, vertical) speeds: a fountain of three.
constexpr double kSplinterSpeeds[3][2] = {{-2.5, -6}, {0, -7.5}, {2.5, -6}};

// Whether the instance touches what stops an eye bullet with a burst of dust: the terrain, a saw,
// either kind of spikes, lava.
bool touchesDustStopper(engine::World& w, const engine::Instance& self) {
  const auto& k = w.kinds();
  // A kind that was not registered has no id and is passed over, so the other tests still run in a
  // world without it.
  for (engine::KindId kind : {k.id<oParSolid>(), k.id<Obj_Sierra>(), k.id<Obj_Pinchos>(), k.id<Obj_PinchosSalir>(),
                              k.id<Obj_LavaUP>()})
    if (kind != engine::kNoKind && coll::placeMeeting(w, self, self.x, self.y, kind)) return true;
  return false;
}

// The reality spikes end a bullet without dust.
bool touchesSilentStopper(engine::World& w, const engine::Instance& self) {
  const engine::KindId k = w.kinds().id<Obj_Spike_RealityChange>();
  return k != engine::kNoKind && coll::placeMeeting(w, self, self.x, self.y, k);
}
}  // namespace

std::string_view eyeColourName(EyeColour c) {
  switch (c) {
    case EyeColour::Red:
      return kEyeRed;
    case EyeColour::Blue:
      return kEyeBlue;
    case EyeColour::Green:
      break;
  }
  return kEyeGreen;
}

bool eyeColourFromName(std::string_view name, EyeColour& out) {
  if (name == kEyeGreen) out = EyeColour::Green;
  else if (name == kEyeRed) out = EyeColour::Red;
  else if (name == kEyeBlue) out = EyeColour::Blue;
  else return false;
  return true;
}

// Counts the present frame as one it ran in, so a first follow() in this frame or the next is not
// taken for waking.
void HuntedRobot::start(engine::World& w, double x, double y) {
  const oParAvatar* p = nearestAvatar(w, x, y);
  robot_ = p ? p->id() : engine::kNoone;
  lastFrame_ = w.frameCount();
}

oParAvatar* HuntedRobot::follow(engine::World& w, double x, double y) {
  oParAvatar* p = nearestAvatar(w, x, y);
  // An unbroken run asks once a frame, so a larger gap means a freeze: last run at frame 100, 101
  // is no waking (101 > 101 fails), but 102 is.
  const bool woken = w.frameCount() > lastFrame_ + 1;
  // A hunter that stayed awake may change over to a nearer body; one that woke goes on only if the
  // nearest is the one it knew. On nullptr the stored id and frame stay as they were.
  if (!p || (woken && p->id() != robot_)) return nullptr;
  robot_ = p->id();
  lastFrame_ = w.frameCount();
  return p;
}

oParAvatar* HuntedRobot::still(engine::World& w) const {
  oParAvatar* p = w.get<oParAvatar>(robot_);
  return p && p->active() ? p : nullptr;
}

void Scr_EyeBulletDust(engine::World& w, engine::Instance& bullet) {
  // The dust draws on the effects generator and the reloads on playRng(), so the number of
  // particles does not shift the eyes' firing rhythm.
  auto& fx = w.effectsRng();
  const int n = static_cast<int>(particleCount(w, kHitDust));
  const double bottom = w.bbox(bullet).bottom;
  for (int i = 0; i < n; ++i) {
    auto* d = w.create<oParticle>(bullet.x + fx.randomRange(-kDustSpread, kDustSpread), bottom);
    if (!d) break;
    d->depth = 0;
    // 90 plus or minus 45 degrees gives directions from 45 to 135.
    d->setDirection(kDustUp + fx.randomRange(-kDustFan, kDustFan));
  }
}

// ------------------------------------------------------------------ eyes

void EyeTurret::onCreate() {
  sprite_index = world().assets().sprite(spriteName());
  image_speed = kAnimSpeed;
}

bool EyeTurret::inView() const {
  const engine::View& v = world().view();
  return x >= v.x && x <= v.x + v.w && y >= v.y && y <= v.y + v.h;
}

void EyeTurret::onStep() {
  engine::World& w = world();
  // Counted down before the test below: a reload of 40 reaches 0 on the 40th step after the shot,
  // and the eye may fire in that same step.
  if (reload > 0) reload -= 1;
  oParAvatar* robot = nearestAvatar(w, x, y);
  if (!robot) {
    rearm();
  } else if (inView() && coll::boxGap(w, *this, *robot) < range()) {
    // Aim before firing, because fire() copies this direction to the bullet.
    setDirection(engine::pointDirection(x, y, robot->x, robot->y));
    if (reload < 1 && canFire()) fire();
  }
  image_angle = direction();
}

void EyeTurret::fire() {
  engine::World& w = world();
  // The colour word is written after the bullet is made, so the bullet cannot choose by it in
  // onCreate() and waits for its launch timer. If no bullet could be made, the sound and the
  // reload follow all the same.
  if (auto* b = w.create<Obj_BulletTurret>(x, y)) {
    b->depth = kBulletDepth;
    b->setDirection(direction());
    b->col = std::string(eyeColourName(colour()));
  }
  playHazardSound(w, kSndShoot);
  reloadAfterShot();
}

void Obj_OjoVerde::reloadAfterShot() {
  reload = static_cast<double>(world().playRng().irandomRange(kReloadMin, kReloadMax));
}

void Obj_OjoAzul::reloadAfterShot() {
  reload = static_cast<double>(world().playRng().irandomRange(kReloadMin, kReloadMax));
}

// Shots on steps 0, 3, 6, 9 and 12 make a burst: the fifth brings ammo to 0, refills it to 5 and
// replaces the gap of 3 with the long pause. The refill is needed here, as canFire() would
// otherwise hold the eye back after the pause.
void Obj_OjoRojo::reloadAfterShot() {
  reload = kBurstGap;
  ammo -= 1;
  if (ammo < 1) {
    ammo = kBurst;
    reload = static_cast<double>(world().playRng().irandomRange(kPauseMin, kPauseMax));
  }
}

void Obj_OjoRojo::rearm() {
  EyeTurret::rearm();
  ammo = kBurst;
}

// ------------------------------------------------------------------ the bullet

void Obj_BulletTurret::onCreate() {
  sprite_index = world().assets().sprite(kSprGreenBullet);
  timer[kLaunchTimer] = 1;
  robot_.start(world(), x, y);
}

// An unknown word leaves c at green. The end step asks for the colour frame after frame, so
// warnedColour_ holds the warning to one per bullet.
EyeColour Obj_BulletTurret::colour() {
  EyeColour c = EyeColour::Green;
  if (!eyeColourFromName(col, c) && !warnedColour_) {
    warnedColour_ = true;
    world().log().warning("eyes.unknown_colour", "EYES: a turret bullet in " + world().roomName() + " has col \"" + col +
                                                     "\", which is no eye's colour; it flies as a green one");
  }
  return c;
}

void Obj_BulletTurret::onTimer(int n) {
  if (n != kLaunchTimer) return;
  engine::World& w = world();
  switch (colour()) {
    case EyeColour::Green:
      // The green sprite is there since onCreate(), and the direction since the shot, so the speed
      // alone is missing.
      setSpeed(kGreenSpeed);
      break;
    case EyeColour::Red:
      sprite_index = w.assets().sprite(kSprRedBullet);
      setSpeed(kRedSpeed);
      break;
    case EyeColour::Blue:
      sprite_index = w.assets().sprite(kSprBlueBullet);
      setSpeed(kBlueSpeed);
      break;
  }
}

void Obj_BulletTurret::onStep() {
  if (!robot_.follow(world(), x, y)) destroySelf();
}

void Obj_BulletTurret::onEndStep() {
  engine::World& w = world();
  // The robot it touched died of it in the contact phase: the bullet goes with it, whole.
  if (!robot_.still(w)) {
    destroySelf();
    return;
  }
  const bool blue = colour() == EyeColour::Blue;
  if (touchesDustStopper(w, *this)) {
    Scr_EyeBulletDust(w, *this);
    if (blue) split();
    destroySelf();
  } else if (touchesSilentStopper(w, *this)) {
    if (blue) split();
    destroySelf();
  }
}

void Obj_BulletTurret::split() {
  engine::World& w = world();
  for (const auto& v : kSplinterSpeeds) {
    auto* s = w.create<Obj_BulletDivisionBlue>(x, y);
    if (!s) break;
    s->depth = kSplinterDepth;
    s->setHspeed(v[0]);
    s->setVspeed(v[1]);
  }
}

// ------------------------------------------------------------------ the splinter

void Obj_BulletDivisionBlue::onCreate() {
  sprite_index = world().assets().sprite(kSprSplinter);
  robot_.start(world(), x, y);
}

void Obj_BulletDivisionBlue::onStep() {
  if (!robot_.follow(world(), x, y)) {
    destroySelf();
    return;
  }
  // With 0.3 added a step, the middle splinter's -7.5 climbs for about 25 steps before it falls,
  // the outer ones' -6 for about 20.
  setVspeed(vspeed() + kFall);
}

void Obj_BulletDivisionBlue::onEndStep() {
  engine::World& w = world();
  oParAvatar* robot = robot_.still(w);
  if (!robot) {
    destroySelf();
    return;
  }
  // Splinters are not registered as a deadly kind, so they test for the robot and kill it
  // themselves. The robot comes first: a splinter that meets it and the floor in one frame still
  // kills.
  if (coll::instanceMeets(w, *this, 0, 0, *robot)) {
    Scr_CrushKill(w, *robot, kStandardBlood);
    destroySelf();
  } else if (touchesDustStopper(w, *this)) {
    Scr_EyeBulletDust(w, *this);
    destroySelf();
  }
}

void registerEyes(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_OjoVerde>("Obj_OjoVerde");
  k.add<Obj_OjoRojo>("Obj_OjoRojo");
  k.add<Obj_OjoAzul>("Obj_OjoAzul");
  k.add<Obj_BulletTurret>("Obj_BulletTurret");
  k.add<Obj_BulletDivisionBlue>("Obj_BulletDivisionBlue");

  // The bullet's end step holds no kill; this entry is what makes its touch deadly to the robot.
  addDeadlyKind<Obj_BulletTurret>(world, {.death = DeathKind::Crush, .rank = ContactRank::TurretBullet});
}

}  // namespace quorvel
