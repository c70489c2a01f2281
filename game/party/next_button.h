#pragma once
// Obj_Multiplayer_Menu_Next: the NEXT button of the party screens. It has no behaviour of its
// own: the screen that makes it gives it what its click does.
#include <functional>

#include "game/party/party_buttons.h"

namespace quorvel {

class Obj_Multiplayer_Menu_Next : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;
  std::function<void(engine::World&)> action;  // what a click does; nothing when empty

 protected:
  void onClick() override;
};

// Makes the screen's NEXT button when `wanted` and there is none, and removes every one when
// not; the new button runs `action`.
void showNextButton(engine::World& w, bool wanted, double x, double y, std::function<void(engine::World&)> action);

}  // namespace quorvel
