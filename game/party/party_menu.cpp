/*
 * Leads from the main menu to the multiplayer menu and on into one of two modes. The entry buttons
 * prepare their mode's state first and then ask for the room, so that the next screen finds it in
 * place.
 */
#include "game/party/party_menu.h"

#include "engine/gfx/renderer.h"
#include "engine/input/keys.h"
#include "game/party/device_setup.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"
#include "game/ui/button_actions.h"

namespace quorvel {

namespace gfx = engine::gfx;

void Obj_Menu_PartyGame::onCreate() { sprite_index = world().assets().sprite("Spr_Menu_PartyGame"); }

void Obj_Menu_PartyGame::onClick() {
  engine::World& w = world();
  w.globals().set(kMultyModeGlobal, "PartyMode");
  // The controller opens a fresh party state when it is created and is persistent, so it carries
  // that state into the character pick. In the frame of its creation it skips its own room check,
  // which would otherwise end the party while the room is still the multiplayer menu.
  w.create<Obj_Multiplayer_GlobalController>(0, 0);
  w.gotoRoom(kRoomPlayersSetup);
}

void Obj_Menu_PartyGame::onDraw() { drawPartyButton(*this, "PARTY GAME"); }

void Obj_Menu_BuildToKill::onCreate() { sprite_index = world().assets().sprite("Spr_Menu_BuildToKill"); }

void Obj_Menu_BuildToKill::onClick() {
  ensureFourSlotState(world());
  world().gotoRoom(kRoomDeviceSetup);
}

void Obj_Menu_BuildToKill::onDraw() { drawPartyButton(*this, "BUILD TO KILL"); }

void Obj_Multiplayer_Menu::onKeyPressed(int key) {
  if (key == engine::input::key::Escape) world().gotoRoom(kRoomMainMenu);
}

void Obj_Multiplayer_Menu::onDraw() {
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();
  usePartyFont(w);
  g.setHAlign(gfx::HAlign::Centre);
  g.setVAlign(gfx::VAlign::Top);
  g.drawTextTransformed(w.roomWidth() / 2.0, 30, "MULTIPLAYER", 2, 2, 0);
  g.drawText(w.roomWidth() / 2.0, w.roomHeight() - 30, "ESC: BACK TO THE MAIN MENU");
  // Only the horizontal alignment needs putting back, as the vertical one was Top throughout.
  g.setHAlign(gfx::HAlign::Left);
}

void registerPartyMenu(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Menu_PartyGame>("Obj_Menu_PartyGame");
  k.add<Obj_Menu_BuildToKill>("Obj_Menu_BuildToKill");
  k.add<Obj_Multiplayer_Menu>("Obj_Multiplayer_Menu");
  // The main menu's multiplayer row; the room change empties the widget.
  addButtonAction(w, Action_Multiplayer, [](const ButtonPress& p) {
    p.world.gotoRoom(kRoomMultiplayer);
    return AfterAction::SelectSound;
  });
}

}  // namespace quorvel
