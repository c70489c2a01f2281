/*
 * The solid blocks and the exchange that brings a fade block back. oFadeBlock::onStep destroys a
 * faded block and leaves an Obj_FadeBlockPose at its position; that marker's onStep creates a new
 * oFadeBlock there once no oPlayer exists, then destroys itself. The position is all that passes
 * between the two.
 */
#include "game/platformer/blocks.h"

#include "engine/collision/collision.h"
#include "engine/base/mathutil.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
constexpr const char* kSprBreakable = "sBlockDestruible";
constexpr const char* kSprFade = "sFadeBlock";
}  // namespace

void Obj_BlockDestruible::onCreate() {
  sprite_index = world().assets().sprite(kSprBreakable);
  image_speed = 0;
  // Which picture a block shows changes nothing in play.
  image_index = static_cast<double>(world().effectsRng().irandom(imageNumber() - 1));
}

void oFadeBlock::onCreate() {
  sprite_index = world().assets().sprite(kSprFade);
  fade = false;
  image_alpha = 1;
}

void oFadeBlock::onBeginStep() {
  if (col::placeMeeting<oFadeBlock>(world(), *this, x, y)) destroySelf();
}

void oFadeBlock::onStep() {
  engine::World& w = world();
  if (!fade) {
    const engine::KindId robot = w.kinds().id<oPlayer>();
    // A robot resting against a solid block does not overlap it, so each side is probed one pixel
    // out to turn contact into a hit.
    fade = col::placeMeeting(w, *this, x - 1, y, robot) || col::placeMeeting(w, *this, x + 1, y, robot) ||
           col::placeMeeting(w, *this, x, y - 1, robot) || col::placeMeeting(w, *this, x, y + 1, robot);
  }
  if (!fade) return;
  image_alpha -= kFadeStep;
  // Ten subtractions of 0.1 from 1 leave a tiny positive remainder in doubles; testing against 0
  // would cost an eleventh frame.
  if (image_alpha <= engine::kRealTolerance) {
    if (auto* pose = w.create<Obj_FadeBlockPose>(x, y)) pose->depth = kDepth;
    destroySelf();
  }
}

void Obj_FadeBlockPose::onCreate() { visible = false; }

void Obj_FadeBlockPose::onStep() {
  engine::World& w = world();
  if (w.exists<oPlayer>()) return;
  if (auto* block = w.create<oFadeBlock>(x, y)) block->depth = oFadeBlock::kDepth;
  destroySelf();
}

void registerBlocks(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_BlockDestruible, oParSolid>("Obj_BlockDestruible");
  k.add<oFadeBlock, oParSolid>("oFadeBlock");
  k.add<Obj_FadeBlockPose>("Obj_FadeBlockPose");
}

}  // namespace quorvel
