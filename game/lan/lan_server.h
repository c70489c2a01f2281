#pragma once
// Obj_LAN_Server: the host's side of a LAN party. Made by the lobby when this machine's role is
// "Server", it lives across rooms for the rest of the party: it opens the TCP server the clients
// connect to and the UDP socket the host streams from, keeps the player table (row 0 is the host),
// takes the clients' Join, Inputs and departures, draws the lobby, offers NEXT while two rows or
// more stand there, and runs the timers that send the player list, the lobby broadcast and the
// snapshots. While it exists the party code knows this machine hosts a LAN party (HostPartyLan).
//
// Rules:
// - Start: no network connection gives the no-network error screen; the TCP server is opened on
//   the party state's Port, or the next free port up to 65534 (the error names the range tried);
//   the UDP socket on the first free port of 4700 to 4799. An error ends the session at once and
//   leaves its error screen.
// - A connection in any room but the lobby is closed at once. In the lobby it becomes a player
//   only by its Join; one that sends no Join within kJoinWaitFrames is closed.
// - A Join is taken once per connection, in the lobby only, and while the table has fewer rows
//   than the party's player limit; any other is dropped (and logged). A taken Join appends its
//   row, copies the rows into the party slots (row i to slot i + 1) and sends the player list to
//   every client.
// - Inputs write the slot of their connection's row (its WrittenControls); the later of two in a
//   frame wins.
// - A departure in the lobby removes its row and copies the rows to the slots again (the slots
//   past the last row empty). During a party the row stays in place with connection -1, so every
//   other slot keeps its number and points; its slot's controls go neutral. Either way the
//   player list goes to the clients left. Back in the lobby, rows marked -1 are removed.
// - Messages "to every client" go to each row from row 1 on whose connection is not -1, in order.
// - Timers: 0 the player list (lobby, every 50 frames), 1 the lobby broadcast to the ports 4900
//   to 4999 (lobby, every 25), 2..4 the snapshot senders (every 2nd frame, every frame, every
//   2nd frame), which decide by the room whether anything goes.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/net/bytes.h"
#include "game/lan/receive_scan.h"
#include "game/lan/session_messages.h"
#include "game/party/party_lan.h"

namespace quorvel::lan {

// A row of the host's player table.
struct HostRow {
  int connection = -1;  // the client's connection; -1 for the host, or a client that left mid-party
  OsCode os = OsCode::Other;
  std::string name;
  int character = 0;
  int udpPort = 0;      // where the client's UDP socket listens; 0 for the host
  std::string address;  // the client's address; "" for the host
};

inline constexpr int kJoinWaitFrames = 150;  // 5 s for a new connection to send its Join
inline constexpr int kFirstHostUdpPort = 4700, kLastHostUdpPort = 4799;
inline constexpr int kFirstFinderPort = 4900, kLastFinderPort = 4999;
inline constexpr int kLastHostTcpPort = 65534;

// The snapshot senders that the timers run; empty until the streaming of the minigames exists.
struct SnapshotSenders {
  std::function<void(engine::World&)> controllers;  // every 2nd frame
  std::function<void(engine::World&)> toDraw;       // every frame
  std::function<void(engine::World&)> particles;    // every 2nd frame
};
SnapshotSenders& snapshotSenders(engine::World& w);

class Obj_LAN_Server : public engine::Instance {
 public:
  enum Timer { kPlayerListTimer = 0, kAnnounceTimer = 1, kControllersTimer = 2, kToDrawTimer = 3, kParticlesTimer = 4 };

  void onCreate() override;
  void onDestroy() override;
  void onStep() override;
  void onTimer(int n) override;
  void onAsync(const engine::AsyncEvent& e) override;
  void onDraw() override;
  void onGameEnd() override;
  ~Obj_LAN_Server() override;

  // The player table as PlayerList carries it.
  std::vector<PlayerRow> wireRows() const;
  // The connections of the client rows still in the session, in row order.
  std::vector<int> clientConnections() const;
  // Sends what the writer holds to every client over TCP.
  void sendToClients(const engine::net::Bytes& bytes);
  void sendPlayerListToClients();
  // Copies the rows into the party slots (the slots past the last row empty).
  void copyRowsToSlots();

  std::string PName;                 // the host player's profile name
  std::string IP = "FETCHING IP..."; // the host's address as the lobby shows it; the probe writes it
  int port = 0;                      // the TCP port asked for, then the one bound
  int StartPort = 0;                 // the first port tried
  int players = 0;                   // the client limit: the party's player limit - 1
  std::string ServerName;            // announced in the lobby broadcast
  engine::net::ByteWriter Buffer;    // every message the host sends is built here
  std::vector<HostRow> PlayersInfo;  // row 0 the host
  OsCode ServerOS = OsCode::Other;
  int Server = -1;     // the listening server's id; -1 when none is open
  int SocketUDP = -1;  // the UDP socket's id; -1 until opened
  int UDPPort = 0;

 private:
  struct Pending {
    std::uint64_t connectedFrame = 0;  // the world's frame count at the connect
    bool joined = false;
    StreamTail tail;
  };
  void fail(const std::string& text);
  void closeSockets();
  void onJoin(int connection, const Join& m);
  void onInputs(int connection, const Inputs& m);
  void onDeparture(int connection);
  void lobbyStep();
  void announce();

  std::map<int, Pending> connections_;  // every open client connection
  bool ended_ = false;                  // the session failed at its start
};

// Changes every machine of the party to `room`: the host goes there (the game-type choice, which
// has no screen of its own, goes on to the minigames' set-up) and every client is told.
void Scr_Multiplayer_LAN_ServerChangeRoom(engine::World& w, const std::string& room);
// Sends the party's points and rounds to every client.
void Scr_Multiplayer_LAN_ServerSendMultiScores(engine::World& w);

// The party hooks of a host: messages go to the server's clients.
class HostPartyLan : public PartyLan {
 public:
  bool isHost(engine::World& w) override;
  bool isClient(engine::World&) override { return false; }
  void sendPartySetup(engine::World& w, const std::string& mode, int rounds,
                      const std::vector<std::string>& picked) override;
  void sendScoreTimer(engine::World& w, double frames) override;
  void sendScores(engine::World& w) override { Scr_Multiplayer_LAN_ServerSendMultiScores(w); }
  void changeRoom(engine::World& w, const std::string& room) override;
};

}  // namespace quorvel::lan
