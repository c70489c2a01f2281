#pragma once
// The party screens' own buttons: objects that react to a click, not rows of the menus' widget.
//
// Rules:
// - A click is the left mouse button released over the button, or face button 1 of the first
//   gamepad released in a step in which the mouse pointer (in room coordinates) lies over it; both
//   run the same handler. The pad does not move the pointer.
// - The pad's click is taken in the begin step, before any step, so what a click changes is seen
//   by every step of its frame (the set-up screen's NEXT appears or goes in that same step).
// - A button that grows under the pointer is drawn at 1.05 times its size while the pointer is
//   over it.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

inline constexpr double kPartyButtonHoverScale = 1.05;

class PartyButton : public engine::Instance {
 public:
  void onMouse(int event) override;
  void onBeginStep() override;

  // Whether the mouse pointer lies over the button's box now.
  bool pointerOver();

 protected:
  virtual void onClick() = 0;
  virtual void onPointerEnter() {}
  virtual void onPointerLeave() {}
  bool growsUnderPointer_ = true;
};

// Draws a button's sprite with its image fields and, when given, a label centred on it in the
// party font, scaled with the button; `labelDrop` moves the label down from the centre by that
// many of the sprite's pixels (a toggle's title sits below its icon).
void drawPartyButton(engine::Instance& button, const std::string& label = "", double labelDrop = 0);

// The party screens' font (Font_Default) and colour, for the texts they draw.
void usePartyFont(engine::World& w, int colour = 0xFFFFFF);

}  // namespace quorvel
