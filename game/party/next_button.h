#pragma once
// Obj_Multiplayer_Menu_Next: the NEXT button of the party screens. It has no behaviour of its
// own: the screen that makes it gives it what its click does.
#include <functional>
#include <utility>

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

// Makes the screen's NEXT button (of kind T, a NEXT button or a kind of it) when `wanted` and
// there is none, and removes every one when not; the new button runs `action`.
template <class T = Obj_Multiplayer_Menu_Next>
void showNextButton(engine::World& w, bool wanted, double x, double y, std::function<void(engine::World&)> action) {
  const bool exists = w.exists<T>();
  if (wanted && !exists) {
    if (T* next = w.create<T>(x, y)) next->action = std::move(action);
  } else if (!wanted && exists) {
    w.with<T>([](T& n) { n.destroySelf(); });
  }
}

}  // namespace quorvel
