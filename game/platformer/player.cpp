#include "game/platformer/player.h"

#include <cmath>

#include "engine/collision/collision.h"
#include "engine/base/mathutil.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/platformer/buddy.h"
#include "game/platformer/characters.h"
#include "game/platformer/devices.h"
#include "game/platformer/running.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
// The robot's collision box, whatever pose it draws.
constexpr const char* kMaskSprite = "sPlayerMask";
constexpr double kCameraDepth = -2;
}  // namespace

void advancePlatformCycle(engine::World& w) {
  int& p = globals(w).PlatformActive;
  p = p >= 2 ? 0 : p + 1;
}

// ------------------------------------------------------------------ creation

void oPlayer::onCreate() {
  engine::World& w = world();
  depth = kDepth;
  mask_index = w.assets().sprite(kMaskSprite);
  facing = image_xscale < 0 ? LEFT : RIGHT;
  InitialDistance = saveNumber(w, Key::Data_DistanceTravelled);
  TotalDistance = InitialDistance;

  Scr_PlayerInitalizeSprites(w, *this);
  if (HasScarf) {
    length = ScarfLength;
    w1 = 3;
    w2 = 2;
    c1 = ScarfCol1;
    c2 = ScarfCol2;
    a1 = 1;
    a2 = 1;
    xscatter = 2;
    yscatter = 3;
    xdrift = 0;
    ydrift = 2;
    trail = TrailCreate(length, x + ScarfX, y + ScarfY);
  }
  sprite_index = IdleSPR;
  image_speed = IdleImageSpeed;

  if (!w.exists<oCamera>()) {
    if (auto* cam = w.create<oCamera>(x, y)) cam->depth = kCameraDepth;
  }
}

// ------------------------------------------------------------------ begin step: sensing

void oPlayer::onBeginStep() {
  engine::World& w = world();
  const bool wasOnGround = onGround;
  onGround = OnGround(w, *this, Gravedad);
  // Landing squash.
  if (!wasOnGround && onGround && v >= 0) {
    yscale = 0.66;
    xscale = 1.33;
  }
  cLeft = col::placeMeeting<oParSolid>(w, *this, x - 1, y);
  cRight = col::placeMeeting<oParSolid>(w, *this, x + 1, y);

  // The zone multiplier: a boost zone wins over a slow one.
  m = 1;
  if (col::placeMeeting<Obj_Ralentizador>(w, *this, x, y)) m = kSlowZone;
  if (col::placeMeeting<Obj_Potenciador>(w, *this, x, y)) m = kBoostZone;

  groundAccel = kGroundAccel * m;
  if (!col::placeMeeting<Obj_Oil>(w, *this, x, y)) {
    groundFric = kGroundFric * m;
  } else {
    if (state == JUMP) state = IDLE;
    groundFric = kOilFric;
  }
  airAccel = kAirAccel * m;
  airFric = kAirFric * m;
  maxH = kMaxH * m;
  maxV = kMaxV * m;
  jumpHeight = kJumpHeight * m;
  gravRise = kGravRise * m;
  gravFall = kGravFall * m;
  gravSlide = kGravSlide * m;
}

void oPlayer::onTimer(int n) {
  if (n == kClingTimer) sticking = false;
  else if (n == kGunRateTimer) CanShoot = true;
}

// ------------------------------------------------------------------ end step: motion

// One whole pixel per step, ceil(|v|) steps, nothing carried to the next frame.
void oPlayer::moveVertical() {
  const double down = gravityUp() ? -1 : 1;
  for (int i = 0; i < std::fabs(v); ++i) {
    if (PlatformCheck(*this)) {
      v = 0;
      break;
    }
    y += engine::sign(v) * down;
  }
}

// One whole pixel per step, ceil(|h|) steps. A one-pixel rise ahead is climbed and a one-pixel
// drop followed, so slopes of one pixel per pixel keep the robot on the ground; the gravity side
// decides which way is "up".
void oPlayer::moveHorizontal() {
  const int moved = moveAlongGround(world(), *this, h, gravityUp() ? -1 : 1);
  for (int i = 0; i < moved; ++i) Distance += 0.01;
}

void oPlayer::onEndStep() {
  engine::World& w = world();
  moveVertical();
  moveHorizontal();

  const bool fellOut = gravityUp() ? y < -kFallMargin : y > w.roomHeight() + kFallMargin;
  if (fellOut) {
    Scr_PlayerKill(w, *this, DeathKind::Fall);
    return;
  }
  if (HasScarf) updateScarf();
}

// The scarf streams behind the motion; standing (or nearly still vertically) it hangs back from
// the facing. The same for both gravity sides.
void oPlayer::updateScarf() {
  const ScarfWind wind = scarfWind(h, v, facing, jumpHeight);
  xdrift = wind.xdrift;
  ydrift = wind.ydrift;
  xscatter = wind.xscatter;
  yscatter = wind.yscatter;
  TrailBlow(world(), trail, x + facing, y + ScarfY, wind);
}

// ------------------------------------------------------------------ registration

void registerPlayerKinds(engine::World& w) {
  registerDeathKinds(w);
  registerGunKinds(w);
  registerBuddyKind(w);
  registerDeviceKinds(w);
  registerAvatarKind(w);
  auto& k = w.kinds();
  const engine::KindId player = k.add<oPlayer, oParAvatar>("oPlayer");
  // The handlers run in this order: the deadly kinds in their contact order (the first one that
  // kills removes the robot), then the teleporters.
  addDeadlyContacts(w, player);
  k.contact<oPlayer, Obj_TeleporterW0>();
  k.contact<oPlayer, Obj_TeleporterW1>();

  // The running state play depends on, besides position and timers.
  k.stateField("h", &oPlayer::h);
  k.stateField("v", &oPlayer::v);
  k.stateField("Gravedad", &oPlayer::Gravedad);
  k.stateField("m", &oPlayer::m);
  k.stateField("state", &oPlayer::state);
  k.stateField("facing", &oPlayer::facing);
  k.stateField("onGround", &oPlayer::onGround);
  k.stateField("cLeft", &oPlayer::cLeft);
  k.stateField("cRight", &oPlayer::cRight);
  k.stateField("canStick", &oPlayer::canStick);
  k.stateField("sticking", &oPlayer::sticking);
  k.stateField("Jumping", &oPlayer::Jumping);
  k.stateField("Gun", &oPlayer::Gun);
  k.stateField("Bullets", &oPlayer::Bullets);
  k.stateField("CanShoot", &oPlayer::CanShoot);
}

}  // namespace quorvel
