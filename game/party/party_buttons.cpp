/*
 * Routes mouse events and a gamepad release to the virtual handlers that the party's buttons
 * override, and draws those buttons. onMouse sets the scale before it calls the enter or leave
 * handler, and drawPartyButton later applies that scale to the label too.
 */
#include "game/party/party_buttons.h"

#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "game/core/globals.h"

namespace quorvel {

namespace in = engine::input;

void PartyButton::onMouse(int event) {
  switch (event) {
    case in::kMouseEnter:
      if (growsUnderPointer_) image_xscale = image_yscale = kPartyButtonHoverScale;
      onPointerEnter();
      break;
    case in::kMouseLeave:
      if (growsUnderPointer_) image_xscale = image_yscale = 1;
      onPointerLeave();
      break;
    case in::kMouseLeftReleased:
      onClick();
      break;
    default:
      break;
  }
}

bool PartyButton::pointerOver() {
  engine::World& w = world();
  const engine::BBox box = w.bbox(*this);
  const in::Mouse& m = w.input().mouse;
  // The edges are whole pixels and the pointer may lie between them, so the upper bounds add 1 and
  // are exclusive: a box from 100 to 139 takes 139.9 but not 140.
  return !box.none && m.roomX >= box.left && m.roomX < box.right + 1 && m.roomY >= box.top && m.roomY < box.bottom + 1;
}

void PartyButton::onBeginStep() {
  if (world().input().padReleased(0, in::PadButton::Face1) && pointerOver()) onClick();
}

void usePartyFont(engine::World& w, int colour) {
  engine::gfx::Renderer& g = w.gfx();
  g.setFont(globals(w).Font_Default);
  g.setColour(colour);
  g.setAlpha(1);
}

void drawPartyButton(engine::Instance& b, const std::string& label, double labelDrop) {
  b.drawSelf();
  if (label.empty()) return;
  engine::World& w = b.world();
  engine::gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(engine::gfx::HAlign::Centre);
  g.setVAlign(engine::gfx::VAlign::Middle);
  const engine::BBox box = w.bbox(b);
  const double cx = box.none ? b.x : (box.left + box.right + 1) / 2;
  // The drop scales with the button so that the label keeps its place on the picture: 8 pixels
  // become 8.4 at scale 1.05. A button without a box is labelled around its own position.
  const double cy = (box.none ? b.y : (box.top + box.bottom + 1) / 2) + labelDrop * b.image_yscale;
  g.drawTextTransformed(cx, cy, label, b.image_xscale, b.image_yscale, 0);
  g.setHAlign(engine::gfx::HAlign::Left);
  g.setVAlign(engine::gfx::VAlign::Top);
}

}  // namespace quorvel
