#include "game/party/next_button.h"

namespace quorvel {

void Obj_Multiplayer_Menu_Next::onCreate() { sprite_index = world().assets().sprite("Spr_Multiplayer_Menu_Next"); }

void Obj_Multiplayer_Menu_Next::onDraw() { drawPartyButton(*this, "NEXT"); }

void Obj_Multiplayer_Menu_Next::onClick() {
  if (action) action(world());
}

void showNextButton(engine::World& w, bool wanted, double x, double y, std::function<void(engine::World&)> action) {
  const bool exists = w.exists<Obj_Multiplayer_Menu_Next>();
  if (wanted && !exists) {
    if (auto* next = w.create<Obj_Multiplayer_Menu_Next>(x, y)) next->action = std::move(action);
  } else if (!wanted && exists) {
    w.with<Obj_Multiplayer_Menu_Next>([](Obj_Multiplayer_Menu_Next& n) { n.destroySelf(); });
  }
}

}  // namespace quorvel
