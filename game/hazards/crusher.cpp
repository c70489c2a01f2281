#include "game/hazards/crusher.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/renderer.h"
#include "engine/rooms/content_check.h"
#include "game/hazards/conventions.h"
#include "game/platformer/player.h"
#include "game/platformer/push_block.h"

namespace quorvel {

namespace col = engine::collision;

namespace {

constexpr const char* kSprCrusher = "Spr_Enemy8";
constexpr const char* kSprTurret = "Spr_Enemy9";
constexpr const char* kSprBullet = "Spr_Enemy9_Bullet";
constexpr const char* kSprSniper = "Spr_Enemy10";

// The placed rotation as one of the four right angles; any other counts as 0.
int rightAngleOf(double angle) {
  const double a = std::fmod(std::fmod(angle, 360.0) + 360.0, 360.0);
  for (int r : {0, 90, 180, 270})
    if (engine::realEq(a, r)) return r;
  return 0;
}

// The unit step toward the face of a rotation: (1, 0) right, (0, -1) up, (-1, 0) left, (0, 1) down.
struct Axis {
  int dx = 1, dy = 0;
};
Axis faceOf(int rotation) {
  switch (rotation) {
    case 90: return {0, -1};
    case 180: return {-1, 0};
    case 270: return {0, 1};
    default: return {1, 0};
  }
}

// Whether a's shape moved by (dx, dy) meets b while a does not overlap b where it stands.
bool touches(engine::World& w, const engine::Instance& a, double dx, double dy, const engine::Instance& b) {
  return col::instanceMeets(w, a, dx, dy, b) && !col::instanceMeets(w, a, 0, 0, b);
}

// Whether box b, moved by (dx, dy), leaves a room of roomW x roomH px.
bool leavesRoom(const engine::BBox& b, double dx, double dy, int roomW, int roomH) {
  return b.left + dx < 0 || b.top + dy < 0 || b.right + dx > roomW - 1 || b.bottom + dy > roomH - 1;
}

}  // namespace

CorridorEnd measureCorridor(engine::World& w, const engine::Instance& body, int rotation, int roomW, int roomH) {
  const engine::KindId solid = w.kinds().find("oParSolid");
  const Axis face = faceOf(rotation);
  const engine::BBox box = w.bbox(body);
  CorridorEnd end;
  double off = 0;
  for (int i = 0;; ++i) {
    off = Obj_Enemy8::kMeasureStep * i;
    const double dx = face.dx * off, dy = face.dy * off;
    if (col::placeMeeting(w, body, body.x + dx, body.y + dy, solid)) break;
    // No solid before the room's edge: the corridor ends there. A body without a box has no
    // edge to cross, so it stops at once.
    if (box.none || leavesRoom(box, dx, dy, roomW, roomH)) {
      end.open = true;
      break;
    }
  }
  const double reach = off + Obj_Enemy8::kFaceReach;
  end.PointX = body.x + face.dx * reach;
  end.PointY = body.y + face.dy * reach;
  return end;
}

// ------------------------------------------------------------------ the crusher

void Obj_Enemy8::onCreate() {
  engine::World& w = world();
  const auto& k = w.kinds();
  solid_ = k.find("oParSolid");
  player_ = k.find("oPlayer");
  pushBlock_ = k.find("oPushBlock");
  sprite_index = w.assets().sprite(kSprCrusher);
  image_index = 0;
  image_speed = 0;
  CanCrash = Attack = Crashed = false;
  timer[kSetUpTimer] = kSetUpDelay;
  rotation_ = rightAngleOf(image_angle);
  const CorridorEnd end = measureCorridor(w, *this, rotation_, w.roomWidth(), w.roomHeight());
  PointX = end.PointX;
  PointY = end.PointY;
  if (end.open)
    w.log().warning("crusher.open_corridor", "HAZARDS: the crusher at (" + engine::numToText(x) + ", " +
                                                 engine::numToText(y) + ") in " + w.roomName() +
                                                 " faces no solid: its corridor ends at the room's edge");
}

void Obj_Enemy8::onTimer(int n) {
  if (n != kSetUpTimer) return;
  engine::World& w = world();
  const double speed = engine::roundHalfAway(MovSpeed);
  if (!std::isfinite(MovSpeed) || speed < 1) {
    w.log().warning("crusher.bad_speed", "HAZARDS: the crusher at (" + engine::numToText(xstart) + ", " +
                                             engine::numToText(ystart) + ") in " + w.roomName() + " has MovSpeed " +
                                             engine::numToText(MovSpeed) +
                                             ", not a positive whole number of px per frame: it stays still");
    refused_ = true;
    MovSpeed = 0;
    return;
  }
  if (!engine::realEq(speed, MovSpeed))
    w.log().warning("crusher.whole_speed", "HAZARDS: the crusher at (" + engine::numToText(xstart) + ", " +
                                               engine::numToText(ystart) + ") in " + w.roomName() + " has MovSpeed " +
                                               engine::numToText(MovSpeed) + ": it moves at " +
                                               engine::numToText(speed));
  MovSpeed = rotation_ == 90 || rotation_ == 180 ? -speed : speed;
  InitialSpeed = MovSpeed;
  CanCrash = true;
  setUp_ = true;
}

void Obj_Enemy8::reset() {
  timer[kPauseTimer] = -1;
  image_index = 0;
  CanCrash = true;
  Attack = Crashed = false;
  MovSpeed = InitialSpeed;
  x = xstart;
  y = ystart;
}

bool Obj_Enemy8::blocked(int dx, int dy) {
  engine::World& w = world();
  for (engine::Instance* s : col::instancePlaceList(w, *this, x + dx, y + dy, solid_)) {
    // A push block lying on it or hanging under it rides along and is no wall, unless it is
    // itself stopped by a solid beyond it.
    const bool carried = s->isA(pushBlock_) && (touches(w, *s, 0, 1, *this) || touches(w, *s, 0, -1, *this));
    if (!carried || col::placeMeeting(w, *s, s->x + dx, s->y + dy, solid_, this)) return true;
  }
  // With no wall in its way the room's edge stops it, so it never runs off into nothing.
  const engine::BBox b = w.bbox(*this);
  return !b.none && leavesRoom(b, dx, dy, w.roomWidth(), w.roomHeight());
}

void Obj_Enemy8::carryVertical(int dy) {
  engine::World& w = world();
  // The robot at its back: under it when it faces up, on top when it faces down.
  const int back = rotation_ == 90 ? 1 : -1;
  w.with(player_, [&](engine::Instance& p) {
    if (touches(w, p, 0, -back, *this)) p.y += dy;
  });
  w.with(pushBlock_, [&](engine::Instance& b) {
    if (touches(w, b, 0, 1, *this) || touches(w, b, 0, -1, *this)) b.y += dy;
  });
}

void Obj_Enemy8::carryHorizontal(int dx) {
  engine::World& w = world();
  w.with(player_, [&](engine::Instance& i) {
    auto& p = static_cast<oPlayer&>(i);
    if (touches(w, p, -dx, 0, *this)) {
      p.x += dx;  // in the way: pushed
    } else if (p.platformTarget == id() && !col::placeMeeting(w, p, p.x + dx, p.y, solid_)) {
      p.x += dx;  // riding: carried while its way is free
    }
  });
  w.with(pushBlock_, [&](engine::Instance& b) {
    if (touches(w, b, 0, 1, *this) || touches(w, b, 0, -1, *this)) b.x += dx;
  });
}

void Obj_Enemy8::stepPixel(int dx, int dy) {
  if (dy != 0) carryVertical(dy);
  else carryHorizontal(dx);
  x += dx;
  y += dy;
}

void Obj_Enemy8::onStep() {
  engine::World& w = world();
  oPlayer* robot = livingRobot(w);
  if (!robot) {
    // Before it has taken the level's speed there is nothing to restore: the speed stays given.
    if (setUp_) reset();
    return;
  }
  if (!CanCrash || refused_) return;

  const Axis face = faceOf(rotation_);
  // The corridor: a 64-px band from 16 px in front of its centre to the corridor's end.
  if (!Attack && !Crashed && timer[kPauseTimer] <= 0) {
    const double across = kBandHalfWidth;
    double x1, y1, x2, y2;
    if (face.dy == 0) {
      x1 = x + face.dx * kFaceReach, y1 = y + across, x2 = PointX, y2 = PointY - across;
    } else {
      x1 = x + across, y1 = y + face.dy * kFaceReach, x2 = PointX - across, y2 = PointY;
    }
    const engine::BBox rb = w.bbox(*robot);
    if (!rb.none && rb.right >= std::min(x1, x2) && rb.left <= std::max(x1, x2) && rb.bottom >= std::min(y1, y2) &&
        rb.top <= std::max(y1, y2)) {
      Attack = true;
      image_index = 1;
    }
  }

  if ((Attack || Crashed) && timer[kPauseTimer] <= 0) {
    const int s = MovSpeed > 0 ? 1 : -1;
    const int dx = face.dx != 0 ? s : 0, dy = face.dy != 0 ? s : 0;
    const long pixels = std::lround(std::fabs(MovSpeed));
    for (long i = 0; i < pixels; ++i) {
      if (!blocked(dx, dy)) {
        stepPixel(dx, dy);
        continue;
      }
      if (Attack) {
        // Hit home: pause, then back off at half speed.
        Attack = false;
        Crashed = true;
        timer[kPauseTimer] = kPause;
        MovSpeed = -MovSpeed / 2;
        image_index = 0;
      } else {
        // Back against the wall behind it: pause, then ready at the charge speed.
        Crashed = false;
        timer[kPauseTimer] = kPause;
        MovSpeed = -MovSpeed * 2;
      }
      break;
    }
  }

  // Only the face kills.
  if (oPlayer* r = livingRobot(w); r && col::instanceMeets(w, *this, face.dx, face.dy, *r)) Scr_CrushKill(w, *r);
}

// ------------------------------------------------------------------ the aiming turret and its bullet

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
  timer[kReloadTimer] = kReload;
  CanShoot = false;
}

void Obj_Enemy9_Bullet::onCreate() {
  sprite_index = world().assets().sprite(kSprBullet);
  timer[kLifeTimer] = kLife;
}

void Obj_Enemy9_Bullet::onTimer(int n) {
  if (n == kLifeTimer) destroySelf();
}

void Obj_Enemy9_Bullet::onStep() {
  engine::World& w = world();
  if (speed() > kCruise) setSpeed(std::max(kCruise, speed() - kBrake));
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

// ------------------------------------------------------------------ the sniper eye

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
  for (double l = 0; l < max_length; l += kRayStep) {
    const double px = x + engine::lengthdirX(l, dir), py = y + engine::lengthdirY(l, dir);
    if (col::pointInKindButNot(w, px, py, solid_, transparent_) ||
        (spikes_ != engine::kNoKind && col::collisionPoint(w, px, py, spikes_, false, this)))
      return false;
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
  if (Charge < kFullCharge) Charge += kChargeGain;
  if (Charge >= kFullCharge) {
    timer[kShotTimer] = kShotFade;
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

// ------------------------------------------------------------------ registration and the content check

int checkCrusherCorridors(engine::World& w, const engine::RoomDef& room) {
  const auto& k = w.kinds();
  const engine::KindId crusher = k.id<Obj_Enemy8>(), solid = k.find("oParSolid");
  std::vector<const engine::PlacedInstance*> crushers, solids;
  for (const engine::PlacedInstance& p : room.instances) {
    const engine::KindId kind = k.find(p.kind);
    if (kind == engine::kNoKind) continue;
    if (k.isA(kind, crusher)) crushers.push_back(&p);
    else if (k.isA(kind, solid)) solids.push_back(&p);
  }
  if (crushers.empty()) return 0;

  // The room's solids stand in this world for the measure, then go again.
  std::vector<engine::Instance*> made;
  auto place = [&](engine::Instance* i, const engine::PlacedInstance& p) {
    if (!i) return;
    if (p.xscale) i->image_xscale = *p.xscale;
    if (p.yscale) i->image_yscale = *p.yscale;
    if (p.angle) i->image_angle = *p.angle;
    if (p.frame) i->image_index = *p.frame;
    made.push_back(i);
  };
  for (const engine::PlacedInstance* p : solids) place(w.create(p->kind, p->x, p->y), *p);
  int problems = 0;
  for (const engine::PlacedInstance* p : crushers) {
    // A body without behaviour wearing the crusher's shape, so the check measures as the crusher
    // itself would and says nothing of its own.
    engine::Instance* body = w.create<Obj_Enemy9>(p->x, p->y);
    if (!body) continue;
    body->sprite_index = w.assets().sprite(kSprCrusher);
    body->image_speed = 0;
    place(body, *p);
    const CorridorEnd end = measureCorridor(w, *body, rightAngleOf(body->image_angle), room.width, room.height);
    if (end.open) {
      ++problems;
      w.log().error("content.check", "CONTENT: " + (room.source.empty() ? room.name : room.source) + ": " + p->label +
                                         ": the crusher (Obj_Enemy8) faces no solid: its corridor runs to the room's "
                                         "edge");
    }
  }
  for (engine::Instance* i : made) w.destroy(i);
  return problems;
}

void registerCrusherAndSniper(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Enemy8, oParSolid>("Obj_Enemy8");
  k.requiredField("MovSpeed", &Obj_Enemy8::MovSpeed);
  k.rightAnglesOnly<Obj_Enemy8>();
  k.add<Obj_Enemy9>("Obj_Enemy9");
  k.add<Obj_Enemy9_Bullet>("Obj_Enemy9_Bullet");
  k.add<Obj_Enemy10>("Obj_Enemy10");
  engine::rooms::addRoomCheck(world, checkCrusherCorridors);
}

}  // namespace quorvel
