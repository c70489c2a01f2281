#include "game/platformer/movers.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/collision/collision.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "game/platformer/movement.h"
#include "game/platformer/player.h"
#include "game/platformer/push_block.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprSwitchHR = "sSwitchMoverHR";
constexpr const char* kSprSwitchHL = "sSwitchMoverHL";
constexpr const char* kSprSwitchVD = "sSwitchMoverVD";
constexpr const char* kSprSwitchVU = "sSwitchMoverVU";
constexpr const char* kSprRailH = "sRailMoverH";
constexpr const char* kSprRailV = "sRailMoverV";
constexpr const char* kSprCircle = "sCircleMover";

// Whether a's shape moved by (dx, dy) meets b while a does not overlap b where it stands: a
// robot already inside a solid is no rider of it (its contacts deal with it).
bool touches(engine::World& w, const engine::Instance& a, double dx, double dy, const engine::Instance& b) {
  return col::instanceMeets(w, a, dx, dy, b) && !col::instanceMeets(w, a, 0, 0, b);
}

// The side a rider stands toward: the robot by its gravity, a push block always down.
double riderDown(const engine::Instance& rider) {
  if (auto* p = dynamic_cast<const oPlayer*>(&rider)) return p->gravityUp() ? -1 : 1;
  return 1;
}

engine::InstanceId riderPlatform(const engine::Instance& rider) {
  if (auto* p = dynamic_cast<const oPlayer*>(&rider)) return p->platformTarget;
  if (auto* b = dynamic_cast<const oPushBlock*>(&rider)) return b->platformTarget;
  return engine::kNoone;
}
}  // namespace

CarryKinds CarryKinds::of(const engine::World& w) {
  const auto& k = w.kinds();
  return {k.find("oParSolid"), k.find("oParRail"), k.find("oPlayer"), k.find("oPushBlock"), k.find("Obj_EnemyParent")};
}

bool PlaceMeetingException(engine::World& w, const engine::Instance& self, double x, double y, engine::KindId kind,
                           const engine::Instance& exception) {
  return col::placeMeeting(w, self, x, y, kind, &exception);
}

// ------------------------------------------------------------------ the shared carry step

MoverBase::Steps MoverBase::accumulate() {
  cx += vx;
  cy += vy;
  const double nx = engine::roundHalfAway(cx), ny = engine::roundHalfAway(cy);
  cx -= nx;
  cy -= ny;
  return {static_cast<int>(nx), static_cast<int>(ny)};
}

void MoverBase::gatherNearby(int reach) {
  engine::World& w = world();
  nearby_.clear();
  const engine::BBox b = w.bbox(*this);
  if (b.none) return;
  const double r = reach + 2;
  // Robots first, then push blocks, each in creation order: the order the carry step serves them.
  // The robots are few: each is tested; the push blocks come from the spatial index.
  if (kinds_.player != engine::kNoKind) {
    w.with(kinds_.player, [&](engine::Instance& p) {
      const engine::BBox pb = w.bbox(p);
      if (!pb.none && pb.right >= b.left - r && pb.left <= b.right + r && pb.bottom >= b.top - r && pb.top <= b.bottom + r)
        nearby_.push_back(&p);
    });
  }
  // Mostly there is none: asking for the first spares gathering and sorting an empty list.
  if (kinds_.pushBlock != engine::kNoKind &&
      col::collisionRectangle(w, b.left - r, b.top - r, b.right + r, b.bottom + r, kinds_.pushBlock, false)) {
    for (engine::Instance* i :
         col::collisionRectangleList(w, b.left - r, b.top - r, b.right + r, b.bottom + r, kinds_.pushBlock, false))
      nearby_.push_back(i);
  }
}

void MoverBase::stepHorizontal(int s) {
  engine::World& w = world();
  for (engine::Instance* rider : nearby_) {
    if (!rider->active()) continue;
    if (touches(w, *rider, -s, 0, *this)) {
      rider->x += s;  // in front: pushed, whatever lies beyond
    } else if (riderPlatform(*rider) == id() && touches(w, *rider, 0, riderDown(*rider), *this) &&
               !col::placeMeeting(w, *rider, rider->x + s, rider->y, kinds_.solid)) {
      rider->x += s;  // on top and free to go: carried
    }
  }
  x += s;
  slid(s, 0);
}

void MoverBase::stepVertical(int s) {
  engine::World& w = world();
  const engine::KindId solid = kinds_.solid;
  for (engine::Instance* rider : nearby_) {
    if (!rider->active()) continue;
    if (touches(w, *rider, 0, 1, *this)) {
      // Standing on top: carried unless another solid is in the way.
      if (!PlaceMeetingException(w, *rider, rider->x, rider->y + s, solid, *this)) rider->y += s;
    } else if (touches(w, *rider, 0, -1, *this)) {
      rider->y += s;  // touching the underside: always moved
    }
  }
  y += s;
  slid(0, s);
}

bool MoverBase::railAhead(int dx, int dy) {
  engine::World& w = world();
  const double ox = dx * std::fabs(spriteWidth()), oy = dy * std::fabs(spriteHeight());
  // The rail found last time usually still continues. While both shapes are plain boxes and the
  // mover only slides by whole pixels, testing the two boxes answers as the search would, and
  // spares bringing the spatial index up to date after every pixel.
  const engine::Instance* known = rail_.valid ? w.find(rail_.id) : nullptr;
  if (known && known->active() && x == rail_.atX + rail_.dx && y == rail_.atY + rail_.dy) {
    const engine::BBox& m = rail_.mover;
    const engine::BBox& r = rail_.rail;
    const double l = m.left + rail_.dx + ox, t = m.top + rail_.dy + oy;
    const double rgt = m.right + rail_.dx + ox, btm = m.bottom + rail_.dy + oy;
    if (l <= r.right && r.left <= rgt && t <= r.bottom && r.top <= btm) return true;
  }
  engine::Instance* rail = col::instancePlace(w, *this, x + ox, y + oy, kinds_.rail);
  rail_ = {};
  if (!rail) return false;
  if (col::shapeOf(w, *this).type == engine::collision::Shape::Type::Box &&
      col::shapeOf(w, *rail).type == engine::collision::Shape::Type::Box) {
    rail_.valid = true;
    rail_.id = rail->id();
    rail_.mover = w.bbox(*this);
    rail_.rail = w.bbox(*rail);
    rail_.atX = x;
    rail_.atY = y;
  }
  return true;
}

void MoverBase::slid(int sx, int sy) {
  if (!rail_.valid) return;
  rail_.dx += sx;
  rail_.dy += sy;
}

void MoverBase::relaxSquash() {
  xscale = Approach(xscale, 1, kSquashRelax);
  yscale = Approach(yscale, 1, kSquashRelax);
}

void MoverBase::onDraw() {
  world().gfx().drawSprite(sprite_index, image_index, x, y, xscale, yscale, 0, 0xFFFFFF, image_alpha);
}

// ------------------------------------------------------------------ switch movers

engine::SpriteId SwitchMover::forwardSprite() const {
  return world().assets().sprite(horizontal_ ? kSprSwitchHR : kSprSwitchVD);
}
engine::SpriteId SwitchMover::backSprite() const {
  return world().assets().sprite(horizontal_ ? kSprSwitchHL : kSprSwitchVU);
}

bool SwitchMover::standsOnTop() {
  engine::World& w = world();
  return col::placeMeeting(w, *this, x, y - 1, kinds_.player) || col::placeMeeting(w, *this, x, y - 1, kinds_.pushBlock);
}

void SwitchMover::onCreate() {
  MoverBase::onCreate();
  sprite_index = forwardSprite();
  image_speed = 0;
  vx = vy = cx = cy = 0;
  playerAbove = col::placeMeeting<oPlayer>(world(), *this, x, y - 1);
  spd = 1;
  xscale = yscale = 1;
  timer[kLevelFrameTimer] = kLevelFrameDelay;
}

void SwitchMover::onTimer(int n) {
  if (n != kLevelFrameTimer) return;
  // Frame index 1 from the level sends the first ride back (left or up); a reset comes back to
  // that same first direction.
  if (engine::realEq(image_index, 0)) {
    InitialIndex = sprite_index;
  } else if (engine::realEq(image_index, 1)) {
    sprite_index = backSprite();
    InitialIndex = backSprite();
  }
}

void SwitchMover::onBeginStep() {
  const bool was = playerAbove;
  playerAbove = standsOnTop();
  if (!was && playerAbove) squashWide();
  if (playerAbove) {
    image_speed = kRideImageSpeed;
    const double dir = sprite_index == backSprite() ? -spd : spd;
    if (horizontal_) vx = dir;
    else vy = dir;
  } else {
    vx = vy = 0;
    image_speed = 0;
  }
  if (was && !playerAbove) {
    squashWide();
    image_index = 0;
    sprite_index = sprite_index == backSprite() ? forwardSprite() : backSprite();
  }
}

void SwitchMover::onStep() {
  const Steps n = accumulate();
  const int steps = std::abs(horizontal_ ? n.nx : n.ny);
  const int s = horizontal_ ? (n.nx > 0 ? 1 : -1) : (n.ny > 0 ? 1 : -1);
  if (steps > 0) {
    gatherNearby(steps);
    for (int i = 0; i < steps; ++i) {
      if (!(horizontal_ ? railAhead(s, 0) : railAhead(0, s))) {
        vx = vy = 0;  // the rail's end: held there until the rider leaves
        image_speed = 0;
        break;
      }
      if (horizontal_) stepHorizontal(s);
      else stepVertical(s);
    }
  }
  relaxSquash();
  // While no robot exists (a death), back to where it was placed, facing its first direction.
  if (!world().exists(kinds_.player) && InitialIndex != engine::kNoSprite) {
    x = xstart;
    y = ystart;
    sprite_index = InitialIndex;
    image_speed = 0;
    image_index = 0;
  }
}

// ------------------------------------------------------------------ rail movers

void oRailMoverH::onCreate() {
  MoverBase::onCreate();
  sprite_index = world().assets().sprite(kSprRailH);
}
void oRailMoverV::onCreate() {
  MoverBase::onCreate();
  sprite_index = world().assets().sprite(kSprRailV);
}

void RailMover::onEndStep() {
  const Steps n = accumulate();
  const int steps = std::abs(horizontal_ ? n.nx : n.ny);
  const int s = horizontal_ ? (n.nx > 0 ? 1 : -1) : (n.ny > 0 ? 1 : -1);
  if (steps > 0) {
    gatherNearby(steps);
    for (int i = 0; i < steps; ++i) {
      if (horizontal_ ? !railAhead(s, 0) : !railAhead(0, s)) {
        // The rail's end: squash along the travel and turn back from the next frame on.
        if (horizontal_) {
          squashTall();
          vx = -vx;
        } else {
          squashWide();
          vy = -vy;
        }
        break;
      }
      if (horizontal_) stepHorizontal(s);
      else stepVertical(s);
    }
  }
  relaxSquash();
}

// ------------------------------------------------------------------ circle mover

void oCircleMover::onCreate() {
  MoverBase::onCreate();
  sprite_index = world().assets().sprite(kSprCircle);
  vx = vy = cx = cy = 0;
  radius = 10;
  spd = 2;
  heading = 0;
}

void oCircleMover::onStep() {
  // The velocity along the heading plus a push of spd² / (2 radius) square to it, to the left.
  const double s = spd;
  if (radius == 0 && !warnedRadius_) {
    warnedRadius_ = true;
    world().log().warning("mover.bad_radius", "circle mover at (" + engine::numToText(xstart) + ", " +
                                                  engine::numToText(ystart) + ") has radius 0: it runs straight on");
  }
  const double a = radius != 0 ? s * s / (2 * radius) : 0;
  const double sx = engine::lengthdirX(s, heading) + engine::lengthdirX(a, heading + 90);
  const double sy = engine::lengthdirY(s, heading) + engine::lengthdirY(a, heading + 90);
  heading = engine::pointDirection(0, 0, sx, sy);
  vx = s * engine::dcos(heading);
  vy = -s * engine::dsin(heading);
  // Only the carry step moves it.
  setSpeed(0);
}

void oCircleMover::onEndStep() {
  const Steps n = accumulate();
  const int sy = n.ny > 0 ? 1 : -1, sx = n.nx > 0 ? 1 : -1;
  if (n.nx == 0 && n.ny == 0) return;
  gatherNearby(std::abs(n.nx) + std::abs(n.ny));
  for (int i = 0; i < std::abs(n.ny); ++i) stepVertical(sy);
  for (int i = 0; i < std::abs(n.nx); ++i) stepHorizontal(sx);
}

void oCircleMover::onDraw() {
  auto& g = world().gfx();
  const int was = g.colour();
  g.setColour(kCircleColour);
  g.drawCircle(xstart, ystart - 2 * radius, 2 * radius, true);
  g.setColour(was);
  drawSelf();
}

// ------------------------------------------------------------------ registration

void registerMovers(engine::World& w) {
  auto& k = w.kinds();
  // Each mover is a solid of its own; the shared classes are no kinds.
  k.add<oSwitchMoverH, oParSolid>("oSwitchMoverH");
  k.field<oSwitchMoverH, double>("spd", &oSwitchMoverH::spd);
  k.add<oSwitchMoverV, oParSolid>("oSwitchMoverV");
  k.field<oSwitchMoverV, double>("spd", &oSwitchMoverV::spd);
  k.add<oRailMoverH, oParSolid>("oRailMoverH");
  k.field<oRailMoverH, double>("vx", &oRailMoverH::vx);
  k.add<oRailMoverV, oParSolid>("oRailMoverV");
  k.field<oRailMoverV, double>("vy", &oRailMoverV::vy);
  k.add<oCircleMover, oParSolid>("oCircleMover");
  k.field<oCircleMover, double>("spd", &oCircleMover::spd);
  k.field<oCircleMover, double>("radius", &oCircleMover::radius);
}

}  // namespace quorvel
