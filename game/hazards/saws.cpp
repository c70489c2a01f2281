#include "game/hazards/saws.h"

#include <algorithm>

#include "engine/base/mathutil.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/motion/motion.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/geometry.h"
#include "game/platformer/particles.h"
#include "game/platformer/push_block.h"

namespace quorvel {

namespace {
constexpr const char* kSprPinchos = "Spr_Pinchos";
constexpr const char* kSprPinchosSalir = "Spr_PinchosSalir";
constexpr const char* kSprLava = "Spr_LavaUP";
constexpr const char* kSprSierra = "Spr_Sierra";
constexpr const char* kSprSierraCollider = "Spr_SierraCollider";

constexpr int kCircleTrackColour = engine::gfx::rgb(150, 70, 0);
constexpr int kLineTrackColour = engine::gfx::rgb(128, 128, 128);
constexpr double kFragmentSpreadDeg = 45;  // either side of straight up

// A random frame of the instance's sprite: where in its cycle it starts (a spike's frame is its
// deadly reach, so the draw comes from the play stream).
void startOnRandomFrame(engine::Instance& i) {
  const int frames = i.imageNumber();
  // The upper bound is included, hence the - 1: a sprite of 8 frames starts on 0 to 7.
  i.image_index = static_cast<double>(i.world().playRng().irandom(frames - 1));
}
}  // namespace

SawMotion sawMotion(std::string_view mode, std::string_view direction) {
  // Mode decides first: without "Move" the saw is static whatever Direction says, and an unknown
  // Direction also gives a static one.
  if (mode != kSawModeMove) return SawMotion::Static;
  if (direction == kSawDirectionH) return SawMotion::Horizontal;
  if (direction == kSawDirectionV) return SawMotion::Vertical;
  if (direction == kSawDirectionCircle) return SawMotion::Circle;
  return SawMotion::Static;
}

// ------------------------------------------------------------------ spikes, lava, marker

void Obj_Pinchos::onCreate() { sprite_index = world().assets().sprite(kSprPinchos); }

void Obj_PinchosSalir::onCreate() {
  sprite_index = world().assets().sprite(kSprPinchosSalir);
  // Needs the sprite set above, since the number of frames comes from it.
  startOnRandomFrame(*this);
  image_speed = kFrameSpeed;
}

void Obj_PinchosSalir::onAnimationEnd() {
  // A new speed for each cycle lets spikes that began in step drift apart; the first cycle runs at
  // kFrameSpeed.
  image_speed = world().playRng().randomRange(kFrameSpeedLow, kFrameSpeedHigh);
}

void Obj_LavaUP::onCreate() {
  sprite_index = world().assets().sprite(kSprLava);
  startOnRandomFrame(*this);
  image_speed = kFrameSpeed;
}

void Obj_SierraCollider::onCreate() {
  sprite_index = world().assets().sprite(kSprSierraCollider);
  visible = false;  // a marker of the room's layout, never seen in play
}

// ------------------------------------------------------------------ the saw

void Obj_Sierra::onCreate() {
  engine::World& w = world();
  sprite_index = w.assets().sprite(kSprSierra);
  image_speed = 0;
  // Looked up once here so that onContact can tell its two cases apart by comparing ids.
  colliderKind_ = w.kinds().id<Obj_SierraCollider>();
  pushBlockKind_ = w.kinds().id<oPushBlock>();
  CircularMove = 0;
  CheckDraw = 0;
  // The point of creation serves as the circle's centre and as the far end of the line drawn for
  // its track.
  originX = x;
  originY = y;
  timer[kStartTimer] = kStartDelay;
}

void Obj_Sierra::onTimer(int n) {
  // A saw without "Move" leaves here, so its CheckDraw stays 0 and no track is drawn.
  if (n != kStartTimer || Mode != kSawModeMove) return;
  engine::Rng& rng = world().playRng();
  switch (sawMotion(Mode, Direction)) {
    case SawMotion::Horizontal:
      // An even draw between right (0) and left (180), from the play stream because it changes the
      // course; the vertical case picks up or down likewise.
      motionSet(rng.irandom(1) == 0 ? 0 : 180, Speed);
      break;
    case SawMotion::Vertical:
      motionSet(rng.irandom(1) == 0 ? 90 : 270, Speed);
      break;
    case SawMotion::Circle:
      CircularMove = 1;
      break;
    case SawMotion::Static:
      break;
  }
  CheckDraw = 1;
}

// The turn is kept apart from image_angle and added only in onDraw, so the angle itself stays as
// it was set.
void Obj_Sierra::onBeginStep() { spin = cycle(spin + kSpinStep, 0, 360); }

void Obj_Sierra::onEndStep() {
  if (CircularMove == 1) Scr_CircularMove(*this, originX, originY, R, Angle);
}

void Obj_Sierra::onContact(engine::KindId handledKind, engine::Instance& other) {
  if (handledKind == colliderKind_) {
    // Only a moving saw turns back; a circle saw has no built-in motion to reflect.
    if (Mode == kSawModeMove && speed() != 0 && !engine::motion::bounce(world(), *this, colliderKind_, false) &&
        headingInto(other)) {
      // Placed overlapping the marker and sent toward it: stepping back leaves it inside, so the
      // bounce finds no free place to turn from. It turns where it is, or it would run through the
      // marker and off its track. One sent away from the marker just leaves it.
      setHspeed(-hspeed());
      setVspeed(-vspeed());
    }
  } else if (handledKind == pushBlockKind_) {
    // Both go in this one contact, so neither outlives the other whoever is visited first.
    if (other.alive()) static_cast<oPushBlock&>(other).shatter();
    shatter();
  }
}

bool Obj_Sierra::headingInto(engine::Instance& marker) {
  const engine::BBox a = world().bbox(*this), b = world().bbox(marker);
  if (a.none || b.none) return false;
  // Twice the centres, to stay in whole pixels.
  const double dx = (b.left + b.right) - (a.left + a.right), dy = (b.top + b.bottom) - (a.top + a.bottom);
  return hspeed() * dx + vspeed() * dy > 0;
}

void Obj_Sierra::shatter() {
  engine::World& w = world();
  auto& fx = w.effectsRng();
  // The count may be 0, and then the saw goes without fragments.
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 8, 4, 3, 0));
  for (int i = 0; i < n; ++i) {
    auto* f = w.create<Obj_ParticleSierra>(x + fx.randomRange(-kFragmentSpread, kFragmentSpread), y);
    if (!f) break;
    f->depth = kFragmentDepth;
    f->setDirection(90 + fx.randomRange(-kFragmentSpreadDeg, kFragmentSpreadDeg));
  }
  // Comes last, as the fragments are placed around the saw's own position.
  destroySelf();
}

void Obj_Sierra::onDraw() {
  if (CheckDraw == 1) {
    auto& g = world().gfx();
    // Put back after the track, so the change of colour does not leak into later drawing.
    const int colourBefore = g.colour();
    switch (sawMotion(Mode, Direction)) {
      case SawMotion::Circle:
        g.setColour(kCircleTrackColour);
        g.drawLine(x, y, originX, originY, kTrackWidth);
        break;
      case SawMotion::Vertical:
        g.setColour(kLineTrackColour);
        // Here p1 and p2 are heights, in the horizontal case x positions. Either may be the
        // larger: 300 and 100 draw from 100 to 300.
        g.drawLine(x, std::min(p1, p2), x, std::max(p1, p2), kTrackWidth);
        break;
      case SawMotion::Horizontal:
        g.setColour(kLineTrackColour);
        g.drawLine(std::min(p1, p2), y, std::max(p1, p2), y, kTrackWidth);
        break;
      case SawMotion::Static:
        break;
    }
    g.setColour(colourBefore);
  }
  // Drawn after the track so that the saw lies over its line.
  if (sprite_index != engine::kNoSprite)
    world().gfx().drawSprite(sprite_index, image_index, x, y, image_xscale, image_yscale, image_angle + spin, image_blend,
                             image_alpha);
}

// ------------------------------------------------------------------ the saw's block

namespace {

std::string quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// What a saw's block must hold beyond Mode itself: Mode in its set, and with "Move" a Direction
// in its set and the fields of that motion.
std::vector<engine::BlockProblem> checkSawBlock(const engine::ParamBlock& block) {
  std::vector<engine::BlockProblem> out;
  const engine::Value* mode = engine::findParam(block, "Mode");
  if (!mode || !mode->isString()) return out;  // missing or mistyped: reported already
  if (mode->str() != kSawModeStatic && mode->str() != kSawModeMove) {
    out.push_back({"Mode", quoted(mode->str()) + " is no saw mode (\"\" or \"Move\")"});
    return out;
  }
  if (mode->str() != kSawModeMove) return out;
  const engine::Value* dir = engine::findParam(block, "Direction");
  // Direction is registered as an optional field, so its absence is caught only here, where "Move"
  // makes it necessary.
  if (!dir) {
    out.push_back({"Direction", "required with Mode \"Move\""});
    return out;
  }
  if (!dir->isString()) return out;
  std::vector<const char*> needs;
  if (dir->str() == kSawDirectionH || dir->str() == kSawDirectionV) {
    needs = {"Speed", "p1", "p2"};
  } else if (dir->str() == kSawDirectionCircle) {
    needs = {"R", "Angle"};
  } else {
    out.push_back({"Direction", quoted(dir->str()) + " is no saw direction (\"H\", \"V\" or \"Circle\")"});
    return out;
  }
  // Reports every missing field rather than the first: "H" with only Speed given yields two
  // problems, for p1 and p2.
  for (const char* f : needs)
    if (!engine::findParam(block, f)) out.push_back({f, "required with Direction " + quoted(dir->str())});
  return out;
}

}  // namespace

void registerSawsSpikesAndLava(engine::World& world) {
  auto& k = world.kinds();
  k.add<Obj_Pinchos>("Obj_Pinchos");
  k.add<Obj_PinchosSalir>("Obj_PinchosSalir");
  k.add<Obj_Sierra>("Obj_Sierra");
  k.requiredField("Mode", &Obj_Sierra::Mode);
  k.field("Direction", &Obj_Sierra::Direction);
  k.field("Speed", &Obj_Sierra::Speed);
  k.field("p1", &Obj_Sierra::p1);
  k.field("p2", &Obj_Sierra::p2);
  k.field("R", &Obj_Sierra::R);
  k.field("Angle", &Obj_Sierra::Angle);
  k.field("originX", &Obj_Sierra::originX);
  k.field("originY", &Obj_Sierra::originY);
  k.field("CircularMove", &Obj_Sierra::CircularMove);
  k.field("CheckDraw", &Obj_Sierra::CheckDraw);
  k.blockCheck<Obj_Sierra>(checkSawBlock);
  k.add<Obj_SierraCollider>("Obj_SierraCollider");
  k.add<Obj_LavaUP>("Obj_LavaUP");
  // Lets the saw's onContact hear of the markers, which is what turns a moving saw round.
  k.contact<Obj_Sierra, Obj_SierraCollider>();

  addDeadlyKind<Obj_Pinchos>(world, {.death = DeathKind::Crush, .rank = ContactRank::Spikes});
  addDeadlyKind<Obj_PinchosSalir>(world, {.death = DeathKind::Crush, .rank = ContactRank::AnimatedSpikes});
  addDeadlyKind<Obj_Sierra>(world, {.death = DeathKind::Crush, .rank = ContactRank::Saw});
  // Lava burns, whereas the three kinds above crush.
  addDeadlyKind<Obj_LavaUP>(world, {.death = DeathKind::Burn, .rank = ContactRank::Lava});
}

}  // namespace quorvel
