/*
 * Runs two families of shooters and what they fire. The arrow shooter works by its timer alone and
 * gives its arrow a direction; the arrow then falls under gravity until contact with a block
 * clears CanDmg, the flag that both its motion and the deadly test read. Launchers wait for
 * readiness and range, create a missile and hand it a kick. From there the missile keeps its own
 * state: Offline stays 1 until a timer runs goOnline(), and after that its steps steer with home()
 * and try crushOnTouch().
 */
#include "game/hazards/arrows.h"

#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/hazards/saws.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/geometry.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprArrowShooter = "Spr_ArrowShooter";
constexpr const char* kSprArrow = "Spr_Arrow";
constexpr const char* kSprLauncher = "Spr_MisilLauncher";
constexpr const char* kSprLauncherAlpha = "Spr_MisilLauncherAlpha";
constexpr const char* kSprMisil = "Spr_Misil";
constexpr const char* kSprMisilAlpha = "Spr_MisilAlpha";
constexpr const char* kSndFollow = "S_MisilSeguir";
constexpr const char* kSndBurst = "S_MisilExplosion";

// The further kinds a homing missile bursts on, found by name: they belong to other families.
constexpr const char* kRealitySpikes = "Obj_Spike_RealityChange";
constexpr const char* kFlame = "Obj_Flame";

// A placed rotation as one of 0, 90, 180, 270 (the nearest; rooms give only right angles).
int quarterTurn(double rotation) {
  // The inner fmod keeps the sign of a negative angle, so 360 is added and the outer one brings
  // the sum back below 360: -90 becomes 270. Rounding can then reach 4, as 350 does (3.89 quarter
  // turns), and % 4 makes that 0 again.
  const double turned = std::fmod(std::fmod(rotation, 360.0) + 360.0, 360.0);
  return static_cast<int>(std::lround(turned / 90.0)) % 4 * 90;
}

// An arrow is deadly only while it flies.
bool arrowFlying(const engine::Instance& i) {
  const auto* arrow = dynamic_cast<const Obj_Arrow*>(&i);
  return arrow && engine::realEq(arrow->CanDmg, 1);
}
}  // namespace

double arrowLaunchDirection(double rotation) {
  switch (quarterTurn(rotation)) {
    case 90: return 160;
    case 180: return 270;
    case 270: return 20;
    default: return 90;
  }
}

LaunchKick missileLaunchKick(double rotation) {
  switch (quarterTurn(rotation)) {
    case 90: return {-3, 0};
    case 180: return {0, 1};
    case 270: return {3, 0};
    default: return {0, -3};
  }
}

// ------------------------------------------------------------------ arrow shooter and arrow

void Obj_ArrowShooter::onCreate() {
  sprite_index = world().assets().sprite(kSprArrowShooter);
  image_speed = kFrameSpeed;
  timer[kShotTimer] = kFirstShotSeconds * world().roomSpeed;
}

void Obj_ArrowShooter::onTimer(int n) {
  if (n != kShotTimer) return;
  engine::World& w = world();
  if (auto* arrow = w.create<Obj_Arrow>(x, y)) {
    const double launchDirection = arrowLaunchDirection(image_angle);  // its placed rotation
    arrow->depth = kArrowDepth;
    arrow->setDirection(launchDirection);
    arrow->image_angle = launchDirection;
  }
  // Set again whether or not an arrow was made, so one failed creation does not end the cycle. At
  // a room speed of 30 the wait is 50.1 frames.
  timer[kShotTimer] = kReloadSeconds * w.roomSpeed;
}

void Obj_Arrow::onCreate() {
  sprite_index = world().assets().sprite(kSprArrow);
  setSpeed(kLaunchSpeed);
  CanDmg = 1;
  fade = 0;
  timer[kFadeTimer] = kLifeFrames;
}

void Obj_Arrow::onStep() {
  // Stuck, it stays where it struck: nothing pulls it further into the block.
  if (CanDmg == 1) setVspeed(vspeed() + kGravity);
  // The limit is on the whole speed, not on the fall alone, and it comes after gravity so that the
  // pull cannot leave the arrow above 25.
  if (speed() > kMaxSpeed) setSpeed(kMaxSpeed);
  if (CanDmg == 1) image_angle = direction();
  // From an alpha of 1 the steps give 0.9, 0.8 and so on down to 0.3 and 0.2, so the eighth one
  // removes the arrow. The tolerance below keeps a rounding error at 0.25 from counting as less.
  if (fade == 1) image_alpha -= kFadeStep;
  if (image_alpha < kGoneBelow - engine::kRealTolerance) destroySelf();
}

void Obj_Arrow::onTimer(int n) {
  if (n == kFadeTimer) fade = 1;
}

void Obj_Arrow::onContact(engine::KindId /*handledKind*/, engine::Instance& /*other*/) {
  // Neither argument is needed, since oBlock is the one contact registered for the arrow below.
  // The fade timer is left running, so a stuck arrow still disappears on time.
  setSpeed(0);
  CanDmg = 0;
}

// ------------------------------------------------------------------ missiles

void MissileBase::offlineStep() {
  // At 8 degrees a frame a full turn takes 45 frames; cycle() wraps the angle at 360.
  image_angle = cycle(image_angle + kSpin, 0, 360);
  // Only a rising missile slows: a kick of -3 has shrunk to -2.3 after 35 frames. The sideways and
  // downward kicks hold until goOnline() clears them.
  if (vspeed() < 0) setVspeed(vspeed() + kKickDecay);
}

void MissileBase::goOnline() {
  Offline = 0;
  setSpeed(0);
  setHspeed(0);
  setVspeed(0);
  // Facing the robot at once matters because home() turns from the present direction by a limited
  // angle; left with the old kick's direction, the missile would start with a wide curve.
  if (oParAvatar* robot = target()) setDirection(engine::pointDirection(x, y, robot->x, robot->y));
}

oParAvatar* MissileBase::target() {
  engine::World& w = world();
  if (avatarKind_ == engine::kNoKind) avatarKind_ = w.kinds().id<oParAvatar>();
  return static_cast<oParAvatar*>(w.nearest(avatarKind_, x, y));
}

bool MissileBase::home(double maxTurn, double speed) {
  oParAvatar* robot = target();
  if (!robot) return false;
  tx = robot->x;
  ty = robot->y;
  // The limited turn is what lets a robot dodge: at 7.2 px and 4.4 degrees a frame the tightest
  // circle has a radius of about 94 px. The velocity is set afresh from heading and speed, so
  // nothing builds up from step to step.
  const double heading = angle_rotate(direction(), engine::pointDirection(x, y, tx, ty), maxTurn);
  motionSet(heading, speed);
  return true;
}

void MissileBase::crushOnTouch(ParticleCounts blood) {
  engine::World& w = world();
  oParAvatar* robot = target();
  if (robot && col::instanceMeets(w, *this, 0, 0, *robot)) Scr_CrushKill(w, *robot, blood);
}

void MissileBase::onEndStep() {
  // Gone with the last avatar, silently; a missile that has just killed goes in the same frame.
  if (!target()) destroySelf();
}

void Obj_Misil::onCreate() {
  engine::World& w = world();
  sprite_index = w.assets().sprite(kSprMisil);
  Offline = 1;
  timer[kOnlineTimer] = kOfflineSeconds * w.roomSpeed;
  const auto& k = w.kinds();
  solid_ = k.id<oParSolid>();
  bursters_.clear();
  // The two kinds found by name may not be registered. Those come back as kNoKind and are left
  // out, so the step compares against real kinds only.
  for (engine::KindId b : {k.id<Obj_Sierra>(), k.id<Obj_LavaUP>(), k.id<Obj_Pinchos>(), k.find(kRealitySpikes),
                           k.find(kFlame)})
    if (b != engine::kNoKind) bursters_.push_back(b);
}

void Obj_Misil::onTimer(int n) {
  if (n == kOnlineTimer) goOnline();
}

void Obj_Misil::burst() {
  engine::World& w = world();
  playHazardSound(w, kSndBurst);
  w.gfx().explosion(x, y, engine::gfx::EffectSize::Small, kBurstColour, true);
  destroySelf();
}

void Obj_Misil::onStep() {
  engine::World& w = world();
  const bool online = Offline != 1;
  if (!online) {
    offlineStep();
  } else {
    w.gfx().explosion(x, y, engine::gfx::EffectSize::Small, kTrailColour, false);
    playHazardSound(w, kSndFollow);
    home(kMaxTurn, kSpeed);
    image_angle = direction();
    // The crush is tried before the burst below, so a missile that reaches the robot and a wall in
    // the same step still kills.
    crushOnTouch(kStandardBlood);
  }
  // Online the terrain bursts it too; at any time the hazards do. One look at what it touches.
  for (engine::Instance* o : col::instancePlaceList(w, *this, x, y, col::kAll)) {
    bool bursts = online && o->isA(solid_);
    for (engine::KindId b : bursters_) bursts = bursts || o->isA(b);
    if (bursts) {
      burst();
      // Leaving here keeps it to one burst when it touches several things at once.
      return;
    }
  }
}

void Obj_MisilAlpha::onCreate() {
  sprite_index = world().assets().sprite(kSprMisilAlpha);
  image_speed = kFrameSpeed;
  Offline = 1;
  // Both timers count from creation, so of the 200 frames before the burst the first 35 are
  // offline and about 165 are left for homing.
  timer[kOnlineTimer] = kOfflineFrames;
  timer[kBurstTimer] = kBurstFrames;
}

void Obj_MisilAlpha::onTimer(int n) {
  if (n == kOnlineTimer) {
    goOnline();
  } else if (n == kBurstTimer) {
    world().gfx().explosion(x, y, engine::gfx::EffectSize::Medium, kColour, true);
    destroySelf();
  }
}

void Obj_MisilAlpha::onStep() {
  // Returning early keeps the launch phase free of trail, steering and crush.
  if (Offline == 1) {
    offlineStep();
    return;
  }
  world().gfx().explosion(x, y, engine::gfx::EffectSize::Small, kColour, false);
  home(kMaxTurn, kSpeed);
  image_angle = direction();
  crushOnTouch(kAlphaMissileBlood);
}

// ------------------------------------------------------------------ launchers

void LauncherBase::onCreate() {
  const Settings s = settings();
  sprite_index = world().assets().sprite(s.sprite);
  image_speed = s.frameSpeed;
  CanCreate = 1;
}

void LauncherBase::onStep() {
  engine::World& w = world();
  oPlayer* robot = livingRobot(w);
  if (!robot) {
    // A death re-arms it at once.
    CanCreate = 1;
    // A timer at -1 is stopped, so the old reload does not run on into the next life.
    timer[kReloadTimer] = -1;
    return;
  }
  if (CanCreate != 1) return;
  // Fetched only once the launcher is ready, which spares the kind lookup in settings() while it
  // reloads.
  const Settings s = settings();
  // The range itself is outside: a gap of exactly 160 px does not launch, one of 159 does.
  if (col::boxGap(w, *this, *robot) >= s.range) return;
  if (engine::Instance* m = w.create(s.missile, x, y)) {
    m->depth = s.missileDepth;
    const LaunchKick kick = missileLaunchKick(image_angle);
    m->setHspeed(kick.hspeed);
    m->setVspeed(kick.vspeed);
  }
  // Readiness is spent even when no missile could be created, so the next try waits for the full
  // reload.
  CanCreate = 0;
  timer[kReloadTimer] = s.reloadFrames;
}

void LauncherBase::onTimer(int n) {
  if (n == kReloadTimer) CanCreate = 1;
}

LauncherBase::Settings Obj_MisilLauncher::settings() const {
  engine::World& w = world();
  // The values must follow the order of the fields in Settings. Four of them are neighbouring
  // doubles, so a swapped pair would still compile. The reload is given in frames: 3.67 s at a
  // room speed of 30 is 110.1.
  return {kSprLauncher, kFrameSpeed, kRange, kReloadSeconds * w.roomSpeed, kMissileDepth, w.kinds().id<Obj_Misil>()};
}

LauncherBase::Settings Obj_MisilLauncherAlpha::settings() const {
  return {kSprLauncherAlpha, kFrameSpeed, kRange, kReloadFrames, kMissileDepth,
          world().kinds().id<Obj_MisilAlpha>()};
}

// ------------------------------------------------------------------ registration

void registerArrowsAndMissiles(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_ArrowShooter>("Obj_ArrowShooter");
  k.rightAnglesOnly<Obj_ArrowShooter>();
  k.add<Obj_Arrow>("Obj_Arrow");
  k.field("CanDmg", &Obj_Arrow::CanDmg);
  k.field("fade", &Obj_Arrow::fade);
  k.contact<Obj_Arrow, oBlock>();
  k.add<Obj_Misil>("Obj_Misil");
  // Offline is declared in MissileBase, so the type of &Obj_Misil::Offline names the base class.
  // The template arguments say which kind the field belongs to; CanCreate needs the same for the
  // launchers.
  k.field<Obj_Misil, double>("Offline", &Obj_Misil::Offline);
  k.add<Obj_MisilAlpha>("Obj_MisilAlpha");
  k.field<Obj_MisilAlpha, double>("Offline", &Obj_MisilAlpha::Offline);
  k.add<Obj_MisilLauncher>("Obj_MisilLauncher");
  k.field<Obj_MisilLauncher, double>("CanCreate", &Obj_MisilLauncher::CanCreate);
  k.rightAnglesOnly<Obj_MisilLauncher>();
  k.add<Obj_MisilLauncherAlpha>("Obj_MisilLauncherAlpha");
  k.field<Obj_MisilLauncherAlpha, double>("CanCreate", &Obj_MisilLauncherAlpha::CanCreate);
  k.rightAnglesOnly<Obj_MisilLauncherAlpha>();

  // The arrow kind stays registered as deadly throughout; arrowFlying decides for the single
  // arrow, so clearing CanDmg is enough to make it harmless.
  addDeadlyKind<Obj_Arrow>(world, {.death = DeathKind::Crush, .rank = ContactRank::Arrow}, arrowFlying);
}

}  // namespace quorvel
