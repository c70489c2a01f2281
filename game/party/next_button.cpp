/*
 * Draws the NEXT button and passes its click to the action that the creating screen stored in it.
 */
#include "game/party/next_button.h"

namespace quorvel {

void Obj_Multiplayer_Menu_Next::onCreate() { sprite_index = world().assets().sprite("Spr_Multiplayer_Menu_Next"); }

void Obj_Multiplayer_Menu_Next::onDraw() { drawPartyButton(*this, "NEXT"); }

void Obj_Multiplayer_Menu_Next::onClick() {
  if (action) action(world());
}

}  // namespace quorvel
