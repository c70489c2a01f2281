#include "game/platformer/terrain.h"

#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "game/platformer/deadly_kinds.h"
#include "engine/gfx/renderer.h"
#include "game/platformer/geometry.h"

namespace quorvel {

namespace {
constexpr const char* kPlatformSprite = "Spr_PlatformAtravesable";
constexpr double kFrameStepFrames = 3;  // the picture steps one frame every 3 frames

// The platform's turn in [0, 360): a placed -90 (a quarter turn clockwise, as the room editor
// writes it) is the same turn as 270.
double turnOf(double angle) { return cycle(angle, 0, 360); }
}  // namespace

int openSides(engine::World& w, const engine::Instance& block) {
  const engine::BBox b = w.bbox(block);
  // Only the terrain that stays put covers a side: a push block or a mover may leave it open.
  const engine::KindId terrain[] = {w.kinds().id<oBlock>(), w.kinds().id<oBlockNoDeactivation>(),
                                    w.kinds().id<oBlockTransparent>(), w.kinds().id<oSlopeR>(), w.kinds().id<oSlopeL>()};
  const double cx = (b.left + b.right) / 2.0, cy = (b.top + b.bottom) / 2.0;
  auto covered = [&](double x, double y) {
    for (const engine::KindId k : terrain)
      if (engine::collision::collisionPoint(w, x, y, k, false, &block)) return true;
    return false;
  };
  int open = 0;
  if (!covered(cx, b.top - 2)) open |= 1;
  if (!covered(b.right + 2, cy)) open |= 2;
  if (!covered(cx, b.bottom + 2)) open |= 4;
  if (!covered(b.left - 2, cy)) open |= 8;
  return open;
}

engine::SpriteId Obj_PlataformaAtravesable::platformSprite() const {
  return world().assets().sprite(kPlatformSprite);
}

void Obj_PlataformaAtravesable::onCreate() {
  // No sprite of its own: it draws itself, and its shape is switched on and off.
  sprite_index = engine::kNoSprite;
  setSolid(true);
  SubImage = 0;
  timer[kFrameTimer] = kFrameStepFrames;
  if (engine::realEq(turnOf(image_angle), 180)) y -= 1;
  spareNewRobotInside();
}

bool Obj_PlataformaAtravesable::spareNewRobotInside() {
  auto& w = world();
  const engine::KindId playerKind = w.kinds().find("oPlayer");
  engine::Instance* player = playerKind == engine::kNoKind ? nullptr : w.first(playerKind);
  if (!player) return false;
  const engine::BBox p = w.bbox(*player);
  const engine::BBox s = shapeBox();
  const bool inside = !p.none && !s.none && p.left <= s.right && p.right >= s.left && p.top <= s.bottom &&
                      p.bottom >= s.top;
  if (player->id() != metRobot_) {
    metRobot_ = player->id();
    sparedRobot_ = inside ? metRobot_ : engine::kNoone;
  }
  if (sparedRobot_ != player->id()) return false;
  if (!inside) {
    // Wholly out: from now on the platform follows this robot as any other.
    sparedRobot_ = engine::kNoone;
    return false;
  }
  setSolid(false);
  return true;
}

void Obj_PlataformaAtravesable::setSolid(bool on) {
  mask_index = on ? platformSprite() : engine::kNoSprite;
}

engine::BBox Obj_PlataformaAtravesable::shapeBox() {
  if (cachedBox_ && cachedX_ == x && cachedY_ == y && cachedAngle_ == image_angle) return *cachedBox_;
  const engine::SpriteId was = mask_index;
  mask_index = platformSprite();
  engine::BBox b = world().bbox(*this);
  mask_index = was;
  cachedBox_ = b;
  cachedX_ = x;
  cachedY_ = y;
  cachedAngle_ = image_angle;
  return b;
}

void Obj_PlataformaAtravesable::onTimer(int n) {
  if (n != kFrameTimer) return;
  SubImage = SubImage < image_index ? SubImage + 1 : 0;
  timer[kFrameTimer] = kFrameStepFrames;
}

void Obj_PlataformaAtravesable::onBeginStep() { spareNewRobotInside(); }

void Obj_PlataformaAtravesable::onStep() {
  if (spareNewRobotInside()) return;
  auto& w = world();
  const engine::KindId playerKind = w.kinds().find("oPlayer");
  engine::Instance* player = playerKind == engine::kNoKind ? nullptr : w.first(playerKind);
  if (!player) return;  // keeps its state while no player exists
  const engine::BBox p = w.bbox(*player);
  if (p.none) return;
  const double angle = turnOf(image_angle);
  if (engine::realEq(angle, 0) || engine::realEq(angle, 180)) {
    const engine::BBox s = shapeBox();
    if (s.none) return;
    // A player straddling the platform leaves it as it is: that lets one who jumped through it
    // land on it once wholly past it. The state changes only with the player wholly clear of
    // the platform's rows, so it never turns solid round the player's box. The upside-down
    // platform is the mirror image: solid for a player wholly below it.
    if (engine::realEq(angle, 0)) {
      if (p.bottom < s.top) setSolid(true);
      else if (p.top > s.bottom) setSolid(false);
    } else {
      if (p.top > s.bottom) setSolid(true);
      else if (p.bottom < s.top) setSolid(false);
    }
  } else if (engine::realEq(angle, 90)) {
    setSolid(p.right < x);
  } else if (engine::realEq(angle, 270)) {
    setSolid(p.left >= x);
  }
}

void Obj_PlataformaAtravesable::onDraw() {
  const engine::SpriteId s = platformSprite();
  const engine::SpriteDef* d = world().assets().spriteDef(s);
  if (!d) return;
  const double frame = std::fmod(SubImage, static_cast<double>(d->frames));
  world().gfx().drawSprite(s, frame, x, y, 1, 1, image_angle, 0xFFFFFF, 1);
}

void registerTerrain(engine::World& world) {
  auto& k = world.kinds();
  k.add<oParSolid>("oParSolid");
  // A solid that the robot finds itself inside crushes it.
  addDeadlyKind<oParSolid>(world, {.death = DeathKind::Crush, .rank = ContactRank::Solid});
  k.add<oBlock, oParSolid>("oBlock");
  k.add<oBlockTransparent, oParSolid>("oBlockTransparent");
  k.add<oBlockNoDeactivation, oParSolid>("oBlockNoDeactivation");
  k.add<oSlopeR, oParSolid>("oSlopeR");
  k.add<oSlopeL, oParSolid>("oSlopeL");
  k.add<Obj_PlataformaAtravesable, oParSolid>("Obj_PlataformaAtravesable");
  k.add<oParRail>("oParRail");
}

}  // namespace quorvel
