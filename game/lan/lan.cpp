/*
 * Turns a request for LAN play into a running session. A start asked for in advance waits in the
 * world until the lobby room begins, is then written once into the party state and the mode and
 * role globals, and the lobby goes on from the role to create the host session or one of the
 * client's objects.
 */
#include "game/lan/lan.h"

#include <optional>

#include "engine/input/keys.h"
#include "game/lan/lan_client.h"
#include "game/lan/lan_menus.h"
#include "game/lan/lobby_finder.h"
#include "game/lan/own_address.h"
#include "game/lan/lan_server.h"
#include "game/lan/lan_session.h"
#include "game/party/party_state.h"

namespace quorvel::lan {

namespace {

// A start asked for before the lobby could take it (the command line's, before the first frame).
struct PendingStart {
  std::optional<LanStart> how;
};

void applyStart(engine::World& w, const LanStart& how) {
  // The controller comes first because the party state is looked up again right after it; if there
  // is still none, only the mode and role are set.
  if (!partyState(w)) w.create<Obj_Multiplayer_GlobalController>(0, 0);
  if (PartyState* s = partyState(w)) {
    s->slot(1).character = 0;
    s->Port = how.port;
    s->IP = how.address;
    s->MaxPlayers = how.maxPlayers;
    s->ServerName = kDefaultServerName;
    s->LobbyFinder = 0;
  }
  w.globals().set(kMultyModeGlobal, "LAN");
  w.globals().set(kMultyUserTypeGlobal, how.host ? kRoleServer : kRoleClient);
}

}  // namespace

void Obj_LAN_Lobby::onRoomStart() {
  engine::World& w = world();
  if (auto& pending = w.ext<PendingStart>().how) {
    applyStart(w, *pending);
    pending.reset();
  }
  const std::string role = w.globals().stringOr(kMultyUserTypeGlobal, "");
  // The exists tests keep the lobby from starting a second session when it begins again while one
  // is alive. An unset role reads as empty text and starts nothing.
  if (role == kRoleServer && !w.exists<Obj_LAN_Server>()) {
    w.create<Obj_LAN_Server>(0, 0);
  } else if (role == kRoleClient && !w.exists<Obj_LAN_Client>() && !w.exists<Obj_LAN_ClientCreator>() &&
             !w.exists<Obj_LAN_ClientLobbyFinder>()) {
    const PartyState* s = partyState(w);
    if (s && s->LobbyFinder == 1) w.create<Obj_LAN_ClientLobbyFinder>(0, 0);
    else w.create<Obj_LAN_ClientCreator>(0, 0);
  }
}

void Obj_LAN_Lobby::onKeyPressed(int key) {
  if (key == engine::input::key::Escape) leaveLan(world());
}

void startLan(engine::World& w, const LanStart& how) {
  w.ext<PendingStart>().how = how;
  if (!w.roomName().empty()) w.gotoRoom(kRoomLanLobby);
}

void registerLan(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_LAN_Lobby>("Obj_LAN_Lobby");
  k.add<Obj_LAN_Server>("Obj_LAN_Server");
  k.add<Obj_LAN_ClientCreator>("Obj_LAN_ClientCreator");
  k.add<Obj_LAN_Client>("Obj_LAN_Client");
  k.add<Obj_LAN_Server_GetIP>("Obj_LAN_Server_GetIP");
  registerLobbyFinder(w);
  registerLanMenus(w);
}

}  // namespace quorvel::lan
