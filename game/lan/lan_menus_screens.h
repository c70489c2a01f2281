#pragma once
// The LAN screens' placed kinds: the LAN entry, the two role buttons, the preferences screen, the
// client's two choice buttons (see lan_menus.h for their rules).
#include "game/lan/lan_menus.h"

namespace quorvel::lan {

class Obj_Menu_Multiplayer_LAN : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
};

// SERVER or CLIENT on the role choice; the SERVER button also draws the screen's title, stops
// the menu music and takes Escape back.
class LanRoleButton : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
  virtual bool server() const = 0;
};
class Obj_Menu_Multiplayer_LAN_UserType_Server : public LanRoleButton {
 public:
  void onRoomStart() override;
  void onKeyPressed(int key) override;

 protected:
  bool server() const override { return true; }
};
class Obj_Menu_Multiplayer_LAN_UserType_Client : public LanRoleButton {
 protected:
  bool server() const override { return false; }
};

class Obj_Menu_Multiplayer_Preferences : public engine::Instance {
 public:
  void onCreate() override;
  void onKeyPressed(int key) override;
  void onDraw() override;
};

class Obj_Menu_Multiplayer_ButtonDirectConnect : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
};

class Obj_Menu_Multiplayer_ButtonLobbyFinder : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;

 protected:
  void onClick() override;
};

}  // namespace quorvel::lan
