#pragma once
// The way into a party: the main menu's MULTIPLAYER row leads to Room_Multiplayer, the
// multiplayer menu, which holds the local party's and the build-to-kill mode's entry buttons.
//   Obj_Multiplayer_Menu  the menu's heading and its way back: Escape returns to the main menu
//   Obj_Menu_PartyGame    the entry button: on a click it names the game "PartyMode", makes a
//                         new party state and goes to the character pick; it grows under the
//                         pointer
//   Obj_Menu_BuildToKill  the build-to-kill mode's entry button: on a click it makes the
//                         four-slot state and goes to the device set-up; it grows under the
//                         pointer
#include "engine/core/world.h"
#include "game/party/party_buttons.h"

namespace quorvel {

class Obj_Menu_PartyGame : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
};

class Obj_Menu_BuildToKill : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
};

class Obj_Multiplayer_Menu : public engine::Instance {
 public:
  void onKeyPressed(int key) override;
  void onDraw() override;
};

// Registers the three kinds and the main menu's multiplayer action.
void registerPartyMenu(engine::World& w);

}  // namespace quorvel
