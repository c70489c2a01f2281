/*
 * Runs the host's end of a LAN party: it opens a TCP server and a UDP socket, admits clients in
 * the lobby and sends them the player list, room changes, set-up, countdown and scores.
 * PlayersInfo is the central table: row 0 is the host and row i belongs to party slot i + 1, so
 * while the session runs, adding or removing rows must be followed by copyRowsToSlots. Network
 * events enter through onAsync, where a Join adds a row and Inputs drive that row's slot. Timers
 * send the lists, announcements and snapshots.
 */
#include "game/lan/lan_server.h"

#include <algorithm>

#include "engine/net/network.h"
#include "engine/services/platform.h"
#include "game/lan/lan_client.h"
#include "game/lan/lan_session.h"
#include "game/lan/own_address.h"
#include "game/party/next_button.h"
#include "game/party/party_rooms.h"
#include "game/party/party_state.h"
#include "game/platformer/slots.h"

namespace quorvel::lan {

namespace net = engine::net;

// The senders belong to the world, not to the session; onTimer calls those that are set and skips
// the others.
SnapshotSenders& snapshotSenders(engine::World& w) { return w.ext<SnapshotSenders>(); }

namespace {

// The first firings are staggered: the player list at 1.2, the announcement at 2, the snapshots at
// 5. After that onTimer uses the Every values.
constexpr double kPlayerListFirst = 1.2, kPlayerListEvery = 50;
constexpr double kAnnounceFirst = 2, kAnnounceEvery = 25;
constexpr double kSnapshotFirst = 5;
constexpr double kControllersEvery = 1.3, kToDrawEvery = 0.9, kParticlesEvery = 1.36;

ControlState controlsOf(const Inputs& m) {
  ControlState c;
  c.left = m.left;
  c.right = m.right;
  c.jump = m.jump;
  c.jumpHold = m.jumpHold;
  c.jumpRelease = m.jumpRelease;
  return c;
}

}  // namespace

void Obj_LAN_Server::onCreate() {
  engine::World& w = world();
  persistent = true;
  PartyState* s = partyState(w);
  PName = lanProfileName(w);
  port = StartPort = s ? s->Port : 5000;
  // Counts clients without the host: a MaxPlayers of 4 gives 3, and 1 or less still gives 1.
  players = std::clamp((s ? s->MaxPlayers : kMaxPlayers) - 1, 1, kMaxPlayers - 1);
  ServerName = s ? s->ServerName : "";
  if (!engine::services::platform(w).networkConnected) {
    fail(kNoNetworkText);
    return;
  }
  ServerOS = osCodeOf(engine::services::platform(w).kind);
  // The host's row has connection -1, the same mark a departed client gets, so searches for
  // clients start at row 1. A negative character becomes 0, since wireRows narrows it to an
  // unsigned byte.
  PlayersInfo = {HostRow{-1, ServerOS, PName, s ? std::max(0, s->slot(1).character) : 0, 0, ""}};
  timer[kPlayerListTimer] = kPlayerListFirst;
  timer[kAnnounceTimer] = kAnnounceFirst;
  timer[kControllersTimer] = kSnapshotFirst;
  timer[kToDrawTimer] = kSnapshotFirst;
  timer[kParticlesTimer] = kSnapshotFirst;

  net::Network& n = net::Network::of(w);
  // The search runs from the chosen port to kLastHostTcpPort. A start above that is pulled down to
  // it, so the range holds at least one port.
  const int first = std::clamp(port, 1, kLastHostTcpPort);
  const net::Opened server = n.openServer(net::ServerDef{
      .port = static_cast<std::uint16_t>(first), .lastPort = kLastHostTcpPort, .maxClients = players});
  // Stored before the test because the failure text takes both the chosen port and this one.
  port = server.port;
  if (!server.ok()) {
    fail(noTcpPortText(StartPort, port));
    return;
  }
  // Stored before UDP is tried, so that a failure there closes the TCP server too.
  Server = server.socket;
  const net::Opened udp = n.openUdp(net::UdpDef{.port = kFirstHostUdpPort, .lastPort = kLastHostUdpPort});
  if (!udp.ok()) {
    fail(kNoUdpHostText);
    return;
  }
  SocketUDP = udp.socket;
  UDPPort = udp.port;
  copyRowsToSlots();
  // The hooks go in once both sockets are open; a start that failed leaves the current ones alone.
  installPartyLan(w, std::make_unique<HostPartyLan>());
  w.create<Obj_LAN_Server_GetIP>(0, 0);
  w.log().info("lan.host", "LAN: hosting on TCP port " + std::to_string(port) + ", UDP port " + std::to_string(UDPPort));
}

// Works from onCreate on. closeSockets sets Server to -1, which makes onAsync and onStep return
// before they reach the emptied table; their searches start at begin() + 1 and need row 0 to
// exist.
void Obj_LAN_Server::fail(const std::string& text) {
  ended_ = true;
  closeSockets();
  PlayersInfo.clear();
  showLanError(world(), text);
  destroySelf();
}

// May run twice, from fail and again from onDestroy. By then the map is empty and both ids are -1,
// so the second pass closes nothing.
void Obj_LAN_Server::closeSockets() {
  net::Network& n = net::Network::of(world());
  for (auto& [id, pending] : connections_) n.close(id);
  connections_.clear();
  if (Server >= 0) n.close(Server);
  if (SocketUDP >= 0) n.close(SocketUDP);
  Server = SocketUDP = -1;
}

void Obj_LAN_Server::onDestroy() {
  closeSockets();
  world().with<Obj_LAN_Server_GetIP>([](Obj_LAN_Server_GetIP& p) { p.destroySelf(); });
  // Takes out the hooks only when they are a host's; hooks of another kind stay installed.
  if (dynamic_cast<HostPartyLan*>(&partyLan(world()))) installPartyLan(world(), nullptr);
  ended_ = true;
}

void Obj_LAN_Server::onGameEnd() { onDestroy(); }

Obj_LAN_Server::~Obj_LAN_Server() = default;

// The UDP port and address stay with the host. The signed byte for the connection lets -1 reach
// the clients unchanged.
std::vector<PlayerRow> Obj_LAN_Server::wireRows() const {
  std::vector<PlayerRow> out;
  out.reserve(PlayersInfo.size());
  for (const HostRow& r : PlayersInfo)
    out.push_back(PlayerRow{static_cast<std::int8_t>(r.connection), r.os, r.name, static_cast<std::uint8_t>(r.character)});
  return out;
}

// Passes over the host and the rows marked gone: connections -1, 4, -1, 6 give 4 and 6.
std::vector<int> Obj_LAN_Server::clientConnections() const {
  std::vector<int> out;
  for (std::size_t i = 1; i < PlayersInfo.size(); ++i)
    if (PlayersInfo[i].connection != -1) out.push_back(PlayersInfo[i].connection);
  return out;
}

void Obj_LAN_Server::sendToClients(const net::Bytes& bytes) {
  net::Network& n = net::Network::of(world());
  for (int c : clientConnections()) n.send(c, bytes);
}

// A client that left during a party gets no copy, but its row is still in the list, so row numbers
// go on matching slot numbers on the other machines.
void Obj_LAN_Server::sendPlayerListToClients() {
  const std::vector<PlayerRow> rows = wireRows();
  const std::vector<int> to = clientConnections();
  net::Network& n = net::Network::of(world());
  sendPlayerList(Buffer, static_cast<std::uint8_t>(players), rows, to,
                 [&](int c, const net::Bytes& bytes) { n.send(c, bytes); });
}

// Slot n takes row n - 1. With three rows, slots 1 to 3 are filled, and the later ones lose their
// character, LAN id and controls.
void Obj_LAN_Server::copyRowsToSlots() {
  engine::World& w = world();
  PartyState* s = partyState(w);
  PlayerSlots& slots = playerSlots(w);
  for (int n = kFirstPartySlot; n <= kLastPartySlot; ++n) {
    const std::size_t row = static_cast<std::size_t>(n - 1);
    const bool has = row < PlayersInfo.size();
    if (s) {
      s->slot(n).character = has ? PlayersInfo[row].character : kNoCharacter;
      s->slot(n).lanId = has && n > 1 ? PlayersInfo[row].connection : -1;
    }
    if (n == 1) continue;  // the host's own player keeps its local binding
    if (has) {
      // Joined only when the source is not a written one yet, so copying again after someone else
      // joins leaves a playing client's source in place.
      if (!dynamic_cast<WrittenControls*>(slots.source(n))) slots.joinWritten(n);
    } else {
      slots.leave(n);
    }
  }
}

void Obj_LAN_Server::onAsync(const engine::AsyncEvent& e) {
  if (e.type != "network" || Server < 0) return;
  engine::World& w = world();
  net::Network& n = net::Network::of(w);
  const std::string type = e.data.stringOr("type", "");
  const int c = e.connection;
  if (type == net::kConnectEvent) {
    // A missing socket number reads as -1, which cannot equal Server here, as that is at least 0.
    if (static_cast<int>(e.data.numberOr("socket", -1)) != Server) return;
    if (w.roomName() != kRoomLanLobby) {
      w.log().info("lan.closed_outside_lobby", "LAN: a connection outside the lobby is closed");
      n.close(c);
      return;
    }
    // The frame number starts the wait within which onStep expects a Join.
    connections_[c] = Pending{w.frameCount(), false, {}};
  } else if (type == "data") {
    auto it = connections_.find(c);
    if (it == connections_.end() || !n.isOpen(c)) return;
    scanStream(
        it->second.tail, e.bytes, PacketMarker, [](net::ByteReader& r) { return readClientMessage(r); },
        [&](ClientMessage m) {
          if (!connections_.count(c)) return;  // closed by a message before
          if (auto* j = std::get_if<Join>(&m)) onJoin(c, *j);
          else if (auto* in = std::get_if<Inputs>(&m)) onInputs(c, *in);
        },
        &w.log());
  } else if (type == net::kDisconnectEvent) {
    // Nothing is erased for a connection the host turned away or dropped itself, and then
    // onDeparture does not run.
    if (connections_.erase(c)) onDeparture(c);
  }
}

void Obj_LAN_Server::onJoin(int connection, const Join& m) {
  engine::World& w = world();
  Pending& p = connections_[connection];
  if (p.joined) {
    w.log().warning("lan.join_again", "LAN: connection " + std::to_string(connection) + " sent Join again; dropped");
    return;
  }
  // The connection stays open but unjoined, so onStep closes it when its wait runs out.
  if (w.roomName() != kRoomLanLobby) {
    w.log().warning("lan.join_outside_lobby", "LAN: a Join outside the lobby is dropped");
    return;
  }
  // The row count includes the host: with players at 3, four rows are full.
  if (static_cast<int>(PlayersInfo.size()) >= players + 1) {
    w.log().warning("lan.join_full", "LAN: a Join past the player limit; the connection is closed");
    connections_.erase(connection);
    net::Network::of(w).close(connection);
    return;
  }
  p.joined = true;
  const auto peer = net::Network::of(w).peer(connection);
  // The row goes at the end, so earlier players keep their slots. A character outside the party's
  // set becomes 0, and an unknown peer leaves the address empty.
  PlayersInfo.push_back(HostRow{connection, m.os, m.name, isPartyCharacter(m.character) ? m.character : 0, m.udpPort,
                                peer ? peer->address : ""});
  w.log().info("lan.join", "LAN: " + m.name + " (connection " + std::to_string(connection) + ") joined");
  copyRowsToSlots();
  sendPlayerListToClients();
}

// The row decides the slot: inputs from the connection in row 2 go to slot 3. A connection that
// has not joined has no row, so its inputs have no effect. Row 0 is skipped because the host plays
// with its local binding.
void Obj_LAN_Server::onInputs(int connection, const Inputs& m) {
  engine::World& w = world();
  for (std::size_t i = 1; i < PlayersInfo.size() && i < static_cast<std::size_t>(kMaxPlayers); ++i) {
    if (PlayersInfo[i].connection != connection) continue;
    if (auto* written = dynamic_cast<WrittenControls*>(playerSlots(w).source(static_cast<int>(i) + 1)))
      written->write(controlsOf(m));
  }
}

void Obj_LAN_Server::onDeparture(int connection) {
  engine::World& w = world();
  auto it = std::find_if(PlayersInfo.begin() + 1, PlayersInfo.end(),
                         [&](const HostRow& r) { return r.connection == connection; });
  if (it == PlayersInfo.end()) return;  // it never joined
  w.log().info("lan.departure", "LAN: " + it->name + " (connection " + std::to_string(connection) + ") left");
  if (w.roomName() == kRoomLanLobby) {
    // Later players move up in the lobby: with the host, A and B, A's leaving puts B in slot 2 and
    // empties slot 3.
    PlayersInfo.erase(it);
    copyRowsToSlots();
  } else {
    // In a party every other slot keeps its number and points: the row stays, marked gone.
    it->connection = -1;
    const int slot = static_cast<int>(it - PlayersInfo.begin()) + 1;
    if (PartyState* s = partyState(w)) s->slot(slot).lanId = -1;
    // Replaces the last inputs received, which would otherwise stay in force with nobody left to
    // change them.
    if (auto* written = dynamic_cast<WrittenControls*>(playerSlots(w).source(slot))) written->write({});
  }
  sendPlayerListToClients();
}

void Obj_LAN_Server::onStep() {
  engine::World& w = world();
  if (Server < 0) return;
  // A connection that never says who it is takes a place of the server's few.
  net::Network& n = net::Network::of(w);
  // The loop moves on by the iterator that erase returns, since the one to the erased entry is no
  // longer valid.
  for (auto it = connections_.begin(); it != connections_.end();) {
    if (!it->second.joined && w.frameCount() - it->second.connectedFrame >= kJoinWaitFrames) {
      w.log().warning("lan.no_join", "LAN: connection " + std::to_string(it->first) + " sent no Join; closed");
      n.close(it->first);
      it = connections_.erase(it);
    } else {
      ++it;
    }
  }
  if (w.roomName() == kRoomLanLobby) lobbyStep();
}

void Obj_LAN_Server::lobbyStep() {
  engine::World& w = world();
  // Rows of clients that left during the last party go now the party is over.
  const auto gone = std::remove_if(PlayersInfo.begin() + 1, PlayersInfo.end(),
                                   [](const HostRow& r) { return r.connection == -1; });
  // The slots and the clients are updated only when a row really went, as this runs every frame in
  // the lobby.
  if (gone != PlayersInfo.end()) {
    PlayersInfo.erase(gone, PlayersInfo.end());
    copyRowsToSlots();
    sendPlayerListToClients();
  }
  // The condition is given anew every frame, so NEXT depends on the host having at least one
  // client at that moment.
  showNextButton(w, PlayersInfo.size() >= 2, w.roomWidth() - 150, w.roomHeight() - 60, [](engine::World& world) {
    Scr_Multiplayer_LAN_ServerChangeRoom(world, kRoomChooseGameType);
  });
}

void Obj_LAN_Server::announce() {
  net::Network& n = net::Network::of(world());
  // The sending functions share Buffer, so it is emptied before a message is written; leftover
  // bytes would go out in front of the new one.
  Buffer.clear();
  writeMessage(Buffer, LobbyAnnounce{static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(PlayersInfo.size()),
                                     static_cast<std::uint8_t>(players), ServerName});
  // The same bytes go to every port of the finder range. The row count in them includes the host,
  // while players counts clients only.
  for (int p = kFirstFinderPort; p <= kLastFinderPort; ++p)
    n.broadcast(SocketUDP, static_cast<std::uint16_t>(p), Buffer.bytes());
}

// Each timer is set again even when its work is skipped, so lists and announcements resume by
// themselves once the party is back in the lobby. The snapshots have no room test here and run in
// any room.
void Obj_LAN_Server::onTimer(int t) {
  engine::World& w = world();
  const bool lobby = w.roomName() == kRoomLanLobby;
  SnapshotSenders& send = snapshotSenders(w);
  switch (t) {
    case kPlayerListTimer:
      timer[t] = kPlayerListEvery;
      if (lobby) sendPlayerListToClients();
      break;
    case kAnnounceTimer:
      timer[t] = kAnnounceEvery;
      if (lobby && SocketUDP >= 0) announce();
      break;
    case kControllersTimer:
      timer[t] = kControllersEvery;
      if (send.controllers) send.controllers(w);
      break;
    case kToDrawTimer:
      timer[t] = kToDrawEvery;
      if (send.toDraw) send.toDraw(w);
      break;
    case kParticlesTimer:
      timer[t] = kParticlesEvery;
      if (send.particles) send.particles(w);
      break;
    default: break;
  }
}

void Obj_LAN_Server::onDraw() {
  engine::World& w = world();
  if (w.roomName() == kRoomLanLobby) drawLobby(w, IP, port, wireRows(), players);
}

void Scr_Multiplayer_LAN_ServerChangeRoom(engine::World& w, const std::string& room) {
  // The game type has one choice and no screen: the host goes on to the minigames' set-up while
  // its clients wait in the game settings, which follow the set-up.
  w.gotoRoom(room == kRoomChooseGameType ? std::string(kRoomGamesSetup) : room);
  // The local room change above needs no session, but the message does. It is built from the room
  // asked for, not from the one the host went to.
  Obj_LAN_Server* server = w.first<Obj_LAN_Server>();
  if (!server) return;
  server->Buffer.clear();
  writeMessage(server->Buffer, changeRoomFor(room));
  server->sendToClients(server->Buffer.bytes());
}

void Scr_Multiplayer_LAN_ServerSendMultiScores(engine::World& w) {
  Obj_LAN_Server* server = w.first<Obj_LAN_Server>();
  const PartyState* s = partyState(w);
  if (!server || !s) return;
  Scores m;
  // Empty slots are sent too, so slot n is always at index n - 1. Clamping comes before the
  // narrowing cast: 300 points go out as 255, where the cast alone would give 44.
  for (int n = kFirstPartySlot; n <= kLastPartySlot; ++n)
    m.points[static_cast<std::size_t>(n - 1)] = static_cast<std::uint8_t>(std::clamp(s->slot(n).points, 0, 255));
  m.rounds = static_cast<std::uint8_t>(std::clamp(s->Rounds, 0, 255));
  m.played = static_cast<std::uint8_t>(std::clamp(s->PlayedRounds, 0, 255));
  server->Buffer.clear();
  writeMessage(server->Buffer, m);
  server->sendToClients(server->Buffer.bytes());
}

// Answers from the session's existence at the time of the call, not from the role global.
bool HostPartyLan::isHost(engine::World& w) { return w.exists<Obj_LAN_Server>(); }

void HostPartyLan::sendPartySetup(engine::World& w, const std::string& mode, int rounds,
                                  const std::vector<std::string>& picked) {
  Obj_LAN_Server* server = w.first<Obj_LAN_Server>();
  if (!server) return;
  // Rounds are clamped to what a byte holds, and the next line cuts the copied list to 255 names;
  // the caller's list is not touched.
  PartySetup m{mode, static_cast<std::uint8_t>(std::clamp(rounds, 0, 255)), picked};
  if (m.games.size() > 255) m.games.resize(255);
  server->Buffer.clear();
  writeMessage(server->Buffer, m);
  server->sendToClients(server->Buffer.bytes());
}

void HostPartyLan::sendScoreTimer(engine::World& w, double frames) {
  Obj_LAN_Server* server = w.first<Obj_LAN_Server>();
  if (!server) return;
  server->Buffer.clear();
  writeMessage(server->Buffer, ScoreTimer{static_cast<float>(frames)});
  server->sendToClients(server->Buffer.bytes());
}

// Party code that changes rooms through the hooks thereby takes the clients along.
void HostPartyLan::changeRoom(engine::World& w, const std::string& room) { Scr_Multiplayer_LAN_ServerChangeRoom(w, room); }

}  // namespace quorvel::lan
