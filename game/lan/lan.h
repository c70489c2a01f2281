#pragma once
// LAN play's kinds and its ways in.
//
// Rules:
// - Obj_LAN_Lobby stands in Room_Multiplayer_LAN_Lobby and starts this machine's session when
//   the room begins: a host session when the role is "Server" and none exists; for the role
//   "Client", when no wait screen, lobby finder or client session exists, the lobby finder when
//   the party state's LobbyFinder is 1, else the wait screen.
// - startLan (the command line's --lan-host and --lan-join): a LAN party state (character 0 in
//   slot 1, the port, the address, eight players, the lobby's name), the role, and the lobby as
//   the first room.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel::lan {

inline constexpr const char* kDefaultServerName = "NEW SERVER";

class Obj_LAN_Lobby : public engine::Instance {
 public:
  void onRoomStart() override;
  // Escape leaves LAN play for the multiplayer menu, ending the sessions.
  void onKeyPressed(int key) override;
};

struct LanStart {
  bool host = true;      // a host's lobby, or a client joining
  std::string address;   // the host's address (a client)
  int port = 5000;       // the port a host listens on, or a client connects to
  int maxPlayers = 8;    // a host's player limit, itself included
};
// Opens the party as the command line asks when the lobby next begins: a started world goes
// there at the end of the frame; before the start the caller makes the lobby the first room.
void startLan(engine::World& w, const LanStart& how);

void registerLan(engine::World& w);

}  // namespace quorvel::lan
