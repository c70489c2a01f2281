/*
 * Runs an eye that opens, charges and kills along a line of sight. Each step picks the nearest
 * avatar, casts the sight ray at it, and moves the state, the animation frame and the charge on
 * from the result. Drawing changes none of these: it finds the avatar again and shows the aim and
 * charge, then the fading line of the last shot.
 */
#include "game/hazards/sniper_eye.h"

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "game/hazards/conventions.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr const char* kSprSniper = "Spr_Enemy10";

}  // namespace

void Obj_Enemy10::onCreate() {
  engine::World& w = world();
  const auto& k = w.kinds();
  solid_ = k.find("oParSolid");
  transparent_ = k.find("oBlockTransparent");
  spikes_ = k.find("Obj_Pinchos");
  sprite_index = w.assets().sprite(kSprSniper);
  // Its frames follow its state, step by step, not the sprite's own speed.
  image_speed = 0;
  image_index = 0;
}

bool Obj_Enemy10::sees(oParAvatar& robot) {
  engine::World& w = world();
  const engine::BBox rb = w.bbox(robot);
  const double dir = direction();
  // Samples run from 0 to 598 px at the default reach. The blocker test comes first, so a point
  // inside both a wall and the robot counts as blocked.
  for (double l = 0; l < max_length; l += kRayStep) {
    const double px = x + engine::lengthdirX(l, dir), py = y + engine::lengthdirY(l, dir);
    if (col::pointInKindButNot(w, px, py, solid_, transparent_) ||
        (spikes_ != engine::kNoKind && col::collisionPoint(w, px, py, spikes_, false, this)))
      return false;
    // The box's right and bottom are whole pixels that belong to it, hence the + 1.
    if (!rb.none && px >= rb.left && px < rb.right + 1 && py >= rb.top && py < rb.bottom + 1) return true;
  }
  return true;  // nothing in the way over its whole reach
}

void Obj_Enemy10::onStep() {
  engine::World& w = world();
  oParAvatar* robot = nearestAvatar(w, x, y);
  if (!robot) {
    State = "Idle";
    Charge = 0;
    image_index = 0;
    return;
  }
  if (col::boxGap(w, *this, *robot) >= max_length) return;  // out of reach: the charge is held

  setDirection(engine::pointDirection(x, y, robot->x, robot->y));
  Vision = sees(*robot);
  if (!Vision) {
    // Closing runs the opening frames backwards, and the charge holds until State is Idle again.
    if (State != "Idle") {
      State = "Stop";
      if (image_index < 1) {
        image_index = 0;
        State = "Idle";
      } else {
        image_index = image_index - AnimSpeed;
      }
    }
    if (State == "Idle") Charge = std::max(0.0, Charge - kChargeDrain);
    return;
  }

  State = "Attack";
  if (!fullyOpen()) {
    image_index = std::min(kOpenFrame, image_index + AnimSpeed);
    return;
  }
  image_index = kOpenFrame;
  // From 0 this takes 112 steps: 111 give 99.9, the next passes 100 and fires.
  if (Charge < kFullCharge) Charge += kChargeGain;
  if (Charge >= kFullCharge) {
    timer[kShotTimer] = kShotFade;
    // Kept apart from the robot, so the fading line stays where the shot hit.
    XDead = robot->x;
    YDead = robot->y;
    Scr_CrushKill(w, *robot);
    Charge = 0;
  }
}

void Obj_Enemy10::onDraw() {
  engine::World& w = world();
  drawSelf();
  auto& g = w.gfx();
  const int oldColour = g.colour();
  const double oldAlpha = g.alpha();
  oParAvatar* robot = nearestAvatar(w, x, y);
  // Reach is tested again because State stays "Attack" when the robot leaves it.
  if (robot && col::boxGap(w, *this, *robot) < max_length && phase() == Phase::Attack && fullyOpen()) {
    g.setColour(kRed);
    g.setAlpha(0.5);
    g.drawLine(x, y, robot->x, robot->y);
    g.drawCircle(robot->x, robot->y, kAimDotRadius, false);
    g.setAlpha(1);
    g.drawProgressRing(robot->x, robot->y, kRingRadius, kRingThickness, kFullCharge, Charge, 90, 360, true, kRed);
  }
  if (timer[kShotTimer] > 0) {
    g.setColour(kRed);
    g.setAlpha(timer[kShotTimer] / kShotFade);
    g.drawLine(x, y, XDead, YDead, kShotWidth);
  }
  g.setColour(oldColour);
  g.setAlpha(oldAlpha);
}

void registerSniperEye(engine::World& world) { world.kinds().add<Obj_Enemy10>("Obj_Enemy10"); }

}  // namespace quorvel
