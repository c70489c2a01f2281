#include "game/platformer/push_block.h"

#include <cmath>
#include <string>

#include "engine/collision/collision.h"
#include "engine/base/mathutil.h"
#include "game/platformer/movers.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprSmall = "sPushBlock";
constexpr const char* kSprLarge = "sPushBlockLarge";
constexpr double kFragmentDepth = 10;
constexpr double kDustDepth = 0;
constexpr double kBurstLow = 45, kBurstHigh = 135;  // degrees: up and to either side
}  // namespace

oPushBlock::Size oPushBlock::sizeOf(double type) {
  return engine::realEq(type, 1) || engine::realEq(type, 3) ? Size::Large : Size::Small;
}

bool oPushBlock::returnsAfterDeath(double type) { return engine::realEq(type, 2) || engine::realEq(type, 3); }

void oPushBlock::onCreate() {
  kinds_ = CarryKinds::of(world());
  smallSprite_ = world().assets().sprite(kSprSmall);
  largeSprite_ = world().assets().sprite(kSprLarge);
  h = v = 0;
  image_speed = kImageSpeed;
  takeTypeLook();
}

void oPushBlock::takeTypeLook() {
  // The shape is the sprite's (the block sets no mask of its own).
  sprite_index = sizeOf(Type) == Size::Large ? largeSprite_ : smallSprite_;
}

bool oPushBlock::solidAt(double px, double py) { return col::placeMeeting(world(), *this, px, py, kinds_.solid); }

void oPushBlock::onStep() {
  engine::World& w = world();
  // 1-2. Gravity, capped; friction, strong on the ground and weak in the air.
  // What lies one pixel below: the ground and, among it, a push block the block stands on.
  auto below = col::instancePlaceList(w, *this, x, y + 1, kinds_.solid);
  const bool grounded = !below.empty();
  if (!grounded) v += kGravity;
  if (v >= kMaxFall) v = kMaxFall;
  h = Approach(h, 0, grounded ? kGroundFriction : kAirFriction);

  // 3. Falling or rising.
  const double y0 = y;
  fallAndLand();
  if (!alive()) return;

  // 4. A block on a block slides with the one below (the first in creation order).
  if (y != y0) below = col::instancePlaceList(w, *this, x, y + 1, kinds_.solid);
  for (engine::Instance* i : below) {
    if (i->isA(kinds_.pushBlock)) {
      h = static_cast<oPushBlock*>(i)->h;
      break;
    }
  }

  // 5. Sliding.
  slide();

  // 6. The look of its Type; types 2 and 3 go back while no robot exists.
  const bool known = engine::realEq(Type, 0) || engine::realEq(Type, 1) || engine::realEq(Type, 2) ||
                     engine::realEq(Type, 3);
  if (!known && !warnedType_) {
    warnedType_ = true;
    w.log().warning("pushblock.bad_type", "push block at (" + engine::numToText(xstart) + ", " +
                                              engine::numToText(ystart) + ") has Type " + engine::numToText(Type) +
                                              ": it is drawn small and stays where it is left");
  }
  takeTypeLook();
  if (returnsAfterDeath(Type) && !w.exists(kinds_.player)) {
    h = v = 0;
    x = xstart;
    y = ystart;
  }
}

void oPushBlock::fallAndLand() {
  engine::World& w = world();
  const engine::KindId solid = kinds_.solid;
  const int steps = static_cast<int>(std::ceil(std::fabs(v)));
  for (int i = 0; i < steps; ++i) {
    // The block's way is tested first: a robot standing on it is carried only by a pixel the
    // block really takes, so landing never leaves him one pixel inside it.
    if (PlatformCheck(*this)) {
      v = 0;
      break;
    }
    const double d = engine::sign(v);
    w.with(kinds_.player, [&](engine::Instance& p) {
      if (col::instanceMeets(w, p, 0, 0, *this)) return;  // inside it: no rider (its contacts decide)
      if (col::instanceMeets(w, p, 0, 1, *this)) {
        if (!PlaceMeetingException(w, p, p.x, p.y + d, solid, *this)) p.y += d;
      } else if (col::instanceMeets(w, p, 0, -1, *this)) {
        p.y += d;  // under it: moved along, no test
      }
    });
    y += d;
  }
}

void oPushBlock::slide() {
  engine::World& w = world();
  const int steps = static_cast<int>(std::ceil(std::fabs(h)));
  const double s = engine::sign(h);
  for (int i = 0; i < steps; ++i) {
    const double ax = x + s;
    bool ahead = solidAt(ax, y);  // asked again only where the block has risen or sunk
    if (ahead && !solidAt(ax, y - 1)) {
      y -= 1;  // up a slope
      ahead = false;
    }
    if (!ahead && !solidAt(ax, y + 1) && solidAt(ax, y + 2)) {
      y += 1;  // down a slope
      ahead = solidAt(ax, y);
    }
    if (!ahead && !col::placeMeeting(w, *this, ax, y, kinds_.enemy)) {
      x = ax;
      continue;
    }
    engine::Instance* obstacle = col::instancePlace(w, *this, ax, y, kinds_.solid);
    if (auto* other = dynamic_cast<oPushBlock*>(obstacle)) {
      if (auto* p = static_cast<oPlayer*>(w.first(kinds_.player))) other->h = p->h;
    } else {
      h = 0;
    }
    break;
  }
}

void oPushBlock::shatter() {
  engine::World& w = world();
  auto& fx = w.effectsRng();
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 8, 4, 3, 0));
  for (int i = 0; i < n; ++i) {
    auto* f = w.create<Obj_ParticleBox>(x + fx.randomRange(-kSpread, kSpread), y);
    if (!f) break;
    f->depth = kFragmentDepth;
    f->setDirection(fx.randomRange(kBurstLow, kBurstHigh));
  }
  destroySelf();
}

void oPushBlock::burn() {
  engine::World& w = world();
  auto& fx = w.effectsRng();
  const double bottom = w.bbox(*this).bottom;
  const int n = static_cast<int>(Scr_Settings_NumbParticles(w, 22, 13, 6, 0));
  for (int i = 0; i < n; ++i) {
    auto* d = w.create<oParticle>(x + fx.randomRange(-kSpread, kSpread), bottom);
    if (!d) break;
    d->depth = kDustDepth;
    d->setDirection(fx.randomRange(kBurstLow, kBurstHigh));
  }
  destroySelf();
}

// The saw and the lava are hazard kinds, which sit above the platformer: they are found by name,
// and a world without them registered simply has no such contact. The saw's own contact with the
// block shatters both (the saw calls shatter()); the block burns itself in lava.
namespace {
constexpr const char* kSawKind = "Obj_Sierra";
constexpr const char* kLavaKind = "Obj_LavaUP";
}  // namespace

void oPushBlock::onContact(engine::KindId handledKind, engine::Instance& /*other*/) {
  if (handledKind == world().kinds().find(kLavaKind)) burn();
}

void oPushBlock::onOutsideRoom() { destroySelf(); }

void registerPushBlock(engine::World& w) {
  auto& k = w.kinds();
  k.add<oPushBlock, oParSolid>("oPushBlock");
  k.requiredField("Type", &oPushBlock::Type);
  k.blockCheck<oPushBlock>([](const engine::ParamBlock& block) {
    std::vector<engine::BlockProblem> out;
    const engine::Value* type = engine::findParam(block, "Type");
    if (type && type->isNumber()) {
      const double t = type->num();
      if (!(engine::realEq(t, 0) || engine::realEq(t, 1) || engine::realEq(t, 2) || engine::realEq(t, 3)))
        out.push_back({"Type", engine::numToText(t) + " is no push-block type (0, 1, 2 or 3)"});
    }
    return out;
  });
  if (const engine::KindId lava = k.find(kLavaKind); lava != engine::kNoKind) k.addContact(k.id<oPushBlock>(), lava);
  // A saw and a block that meet both shatter in one contact, the saw's, so that neither outlives
  // the other whichever of the two the contact phase visits first.
  if (const engine::KindId saw = k.find(kSawKind); saw != engine::kNoKind) k.addContact(saw, k.id<oPushBlock>());
}

}  // namespace quorvel
