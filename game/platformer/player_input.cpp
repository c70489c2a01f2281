// The robot's step: controls, speeds, wall cling, jumps, the jump cut, shots, dust, squash and
// the statistics.
#include <array>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/collision/collision.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/core/sound.h"
#include "game/platformer/devices.h"
#include "game/platformer/guns.h"
#include "game/platformer/movement.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/running.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr double kStretchX = 0.66, kStretchY = 1.33;  // take-off
constexpr double kSquashRelax = 0.05;                  // per frame back toward 1
constexpr double kDustSpread = 8;    // px either side of the robot
constexpr double kDustAngle = 45;    // degrees either side of the base direction

// Machine gun: one bullet every 4 frames while jump is held.
constexpr double kMachinegunRecoil = -1, kMachinegunSpeed = 12, kMachinegunReduction = 0.5,
                 kMachinegunMinSpeed = 3, kMachinegunRate = 4;
// Shotgun: a fan of five pellets per press.
constexpr double kShotgunRecoil = -4, kShotgunSpeed = 27, kShotgunReduction = 4, kShotgunMinSpeed = 3;
constexpr int kShotgunPellets = 5;
constexpr double kShotgunFanStart = 254, kShotgunFanStep = 8;  // gravity down; 180 less for up
// Laser gun: one beam per press.
constexpr double kLasergunRecoil = -2;
constexpr double kBulletStart = 8, kBeamStart = 7;  // px from the robot toward the gravity side

}  // namespace

void oPlayer::Scr_Inputs_GetKeys() {
  readSlotControls();
  kLeft = controls.left;
  kRight = controls.right;
  kJump = controls.jump;
  kJumpHold = controls.jumpHold;
  kJumpRelease = controls.jumpRelease;
}

void oPlayer::onStep() {
  engine::World& w = world();
  Scr_Inputs_GetKeys();
  // A local self-destruct key has already acted in the key events; a written one acts here.
  if (controls.selfDestruct) {
    selfDestruct();
    return;
  }

  const double accel = onGround ? groundAccel : airAccel;
  const double fric = onGround ? groundFric : airFric;

  // Wall cling: armed on the ground or away from the walls; pressing away from a wall in the air
  // holds the horizontal speed for a few frames, so a wall jump can still be made.
  if (wallCling(onGround, cLeft, cRight, kLeft, kRight, canStick, sticking)) timer[kClingTimer] = clingTime;

  // Gravity: slower sliding down a wall.
  if (!onGround) {
    state = JUMP;
    const double g = ((cLeft || cRight) && v >= 0) ? gravSlide : v < 0 ? gravRise : gravFall;
    v = Approach(v, maxV, g);
  }

  // Running: reversing brakes first, then accelerates, in the same frame.
  if (const int took = runOnControls(h, kLeft, kRight, sticking, accel, fric, maxH)) {
    facing = took;
    if (onGround) state = RUN;
  }
  if (onGround && h == 0) state = IDLE;

  // Wall jumps: off a wall on the left, then off one on the right (both when touching both).
  if (kJump && cLeft && !onGround) {
    xscale = kStretchX;
    yscale = kStretchY;
    advancePlatformCycle(w);
    playHop();
    jumpDust(0);
    v = -jumpHeight * kWallJumpRise;
    h = wallJumpPush(-1, kLeft, jumpHeight, maxH);
    Jumping = true;
  }
  if (kJump && cRight && !onGround) {
    xscale = kStretchX;
    yscale = kStretchY;
    advancePlatformCycle(w);
    playHop();
    jumpDust(180);
    v = -jumpHeight * kWallJumpRise;
    h = wallJumpPush(1, kRight, jumpHeight, maxH);
    Jumping = true;
  }

  // Ground jump, or the jump cut: releasing early while still rising fast keeps a quarter.
  if (kJump && onGround) {
    xscale = kStretchX;
    yscale = kStretchY;
    playHop();
    jumpDust(90);
    v = -jumpHeight;
    state = JUMP;
    Jumping = true;
    setSave(w, Key::Data_TotalJumps, saveNumber(w, Key::Data_TotalJumps) + 1);
    advancePlatformCycle(w);
  } else if (kJumpRelease) {
    jumpCut(v, jumpHeight);
  }

  // In the air the robot faces away from the wall it touches.
  if (!onGround) {
    if (cLeft) facing = RIGHT;
    if (cRight) facing = LEFT;
  }
  if (kJumpRelease) Jumping = false;

  fire();

  // Running dust: a chance per frame by the particle setting, drawn from the effects stream
  // with the dust itself, so the setting cannot shift play.
  auto& fx = w.effectsRng();
  if (state == RUN && fx.random(100) > Scr_Settings_NumbParticles(w, 80, 85, 95, 110)) {
    if (auto* d = w.create<oParticle>(x + fx.randomRange(-kDustSpread, kDustSpread), w.bbox(*this).bottom)) {
      d->depth = 0;
      d->setDirection(90 + fx.randomRange(-kDustAngle, kDustAngle));
    }
  }

  xscale = Approach(xscale, 1, kSquashRelax);
  yscale = Approach(yscale, 1, kSquashRelax);

  TotalDistance = Distance + InitialDistance;
  setSave(w, Key::Data_DistanceTravelled, TotalDistance);
}

void oPlayer::jumpDust(double baseDirection) {
  engine::World& w = world();
  auto& rng = w.effectsRng();
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 4, 3, 2, 0));
  const double bottom = w.bbox(*this).bottom;
  for (int i = 0; i < n; ++i) {
    auto* d = w.create<oParticle>(x + rng.randomRange(-kDustSpread, kDustSpread), bottom);
    if (!d) break;
    d->depth = 0;
    d->setDirection(baseDirection + rng.randomRange(-kDustAngle, kDustAngle));
  }
}

void oPlayer::playHop() {
  engine::World& w = world();
  const engine::SoundId s = w.assets().sound("S_Hop");
  if (s == engine::kNoSound || w.audio().isPlaying(s)) return;  // one hop sound at a time
  playEffect(w, s);
}

// ------------------------------------------------------------------ firing

bool oPlayer::canFire() {
  return !onGround && !cLeft && !cRight && CanShoot && !Jumping && Bullets > 0 &&
         !col::placeMeeting<Obj_Jumper>(world(), *this, x, y);
}

// The shots go toward the gravity side and push the robot the other way.
void oPlayer::fire() {
  const bool machinegun = Gun == GunKind::Machinegun, shotgun = Gun == GunKind::Shotgun,
             lasergun = Gun == GunKind::Lasergun;
  const bool trigger = machinegun ? kJumpHold : (shotgun || lasergun) && kJump;
  if (!trigger || !canFire()) return;
  engine::World& w = world();
  const bool up = gravityUp();
  const double toward = up ? -1 : 1;  // screen y toward the gravity side
  const double down = up ? 90 : 270;  // direction toward the gravity side

  GunShot shot;
  shot.x = x;
  if (machinegun) {
    v = kMachinegunRecoil;
    static constexpr std::array<double, 3> spread = {-2, 0, 2};
    shot.y = y + kBulletStart * toward;
    // The spread decides where the bullets go, so it is a play draw.
    shot.direction = down + spread[static_cast<std::size_t>(w.playRng().irandom(2))];
    shot.speed = kMachinegunSpeed;
    shot.SpeedReduction = kMachinegunReduction;
    shot.MinSpeed = kMachinegunMinSpeed;
    Scr_GunShoot(w, shot);
    CanShoot = false;
    timer[kGunRateTimer] = kMachinegunRate;
  } else if (shotgun) {
    v = kShotgunRecoil;
    shot.y = y + kBulletStart * toward;
    shot.speed = kShotgunSpeed;
    shot.SpeedReduction = kShotgunReduction;
    shot.MinSpeed = kShotgunMinSpeed;
    shot.sprite = "Spr_GunBulletShotgun";
    const double start = up ? kShotgunFanStart - 180 : kShotgunFanStart;
    for (int i = 0; i < kShotgunPellets; ++i) {
      shot.direction = start + kShotgunFanStep * i;
      Scr_GunShoot(w, shot);
    }
  } else {
    v = kLasergunRecoil;
    shot.kind = GunShot::Kind::Beam;
    shot.y = y + kBeamStart * toward;
    Scr_GunShoot(w, shot);
  }
  Bullets -= 1;
}

}  // namespace quorvel
