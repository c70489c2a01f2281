// The robot's drawing: the pose for its state, the squash offset, the upside-down flip and the
// scarf behind the body.
#include "engine/collision/collision.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "game/platformer/player.h"
#include "game/platformer/terrain.h"

namespace quorvel {

namespace col = engine::collision;

namespace {
// The standing draw offset: a squashed body is drawn lower, a stretched one higher.
constexpr double kBodyHeight = 16;
constexpr double kSquashOffset = 0.25;
}  // namespace

engine::SpriteId oPlayer::pose() {
  switch (state) {
    case IDLE:
      image_speed = IdleImageSpeed;
      return IdleSPR;
    case RUN:
      image_speed = RunImageSpeed;
      return RunSPR;
    case JUMP: {
      // The animation speed stays as it was.
      const double down = gravityUp() ? -1 : 1;
      engine::SpriteId s;
      const bool landing = v != 0 && col::placeMeeting<oParSolid>(world(), *this, x, y + 2 * down);
      if (v >= -1 && v <= 1 && !landing) s = MidJumpSPR;
      else s = v <= 0 ? UpJumpSPR : DownJumpSPR;
      if (cLeft || cRight) s = SlideSPR;
      return s;
    }
  }
  return sprite_index;
}

double oPlayer::drawY() const {
  // Added downward on screen for both gravity sides.
  return onGround ? y + (kBodyHeight - kBodyHeight * yscale) * kSquashOffset : y;
}

void oPlayer::onDraw() {
  engine::World& w = world();
  // The scarf behind the body.
  if (HasScarf) TrailDraw(w, trail, w1, w2, c1, c2, image_alpha, image_alpha);
  sprite_index = pose();
  w.gfx().drawSprite(sprite_index, image_index, x, drawY(), facing * xscale, gravityUp() ? -yscale : yscale, 0,
                     engine::gfx::kWhite, image_alpha);
}

}  // namespace quorvel
