#pragma once
// The client's side of a LAN party: Obj_LAN_ClientCreator, the wait screen that makes the
// session 70 frames after it appears and the error screen of every LAN failure, and
// Obj_LAN_Client, the session itself. While the session exists the party code knows this machine
// is a client (ClientPartyLan): it runs no party logic and only follows the host.
//
// Rules:
// - The wait screen shows one of eleven wait lines at random. As an error screen its timer is
//   stopped and its text is the failure's; Escape on either leaves LAN play for the multiplayer
//   menu (ending the session objects still there).
// - The session opens its UDP socket on the first free port of 4800 to 4899 and connects to the
//   party state's IP and Port (150 ms time-out); on the connection it sends Join (its platform,
//   profile name, own character and UDP port) and removes the wait screen. A failure ends the
//   session and leaves the wait screen showing the error; no retry follows.
// - From its 5th frame on it sends Inputs every frame in the mirrored rooms (the minigames and
//   the score table), read from slot 1's party binding.
// - It parses the host's TCP data and the datagrams whose sender is the host; others are ignored.
//   PlayerList replaces its table and copies the rows into the party slots (the slots past the
//   last row empty); ChangeRoom goes to a room that exists; ScoreTimer sets the score table's
//   countdown; Scores the party's points and rounds; PartySetup the game properties.
// - The host going away ends the session and shows the connection error.
// - At its end the party's slot 1 gets the local player's own character back.
// - Once a second it writes the received-data meter to the log (code lan.meter).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/net/bytes.h"
#include "game/lan/receive_scan.h"
#include "game/lan/session_messages.h"
#include "game/party/party_lan.h"

namespace quorvel::lan {

inline constexpr int kFirstClientUdpPort = 4800, kLastClientUdpPort = 4899;
inline constexpr double kClientCreatorFrames = 70;

class Obj_LAN_ClientCreator : public engine::Instance {
 public:
  void onCreate() override;
  void onTimer(int n) override;
  void onKeyPressed(int key) override;
  void onDraw() override;

  std::string TEXT;  // a wait line, or the error's text ("#" breaks a line)
};

// The wait lines, one of which a new wait screen shows.
const std::vector<std::string>& waitLines();
// Shows a LAN error: the wait screen there becomes the error screen, or a new one is made.
Obj_LAN_ClientCreator* showLanError(engine::World& w, const std::string& text);

// What the host's PartySetup tells a client about the party being set up.
struct GameProperties {
  std::string GameMode;
  int Rounds = 0;
  std::vector<std::string> MinigamesList;
};
// Takes a PartySetup: mode and rounds always; the list only when its size changed (each click of
// a set-up toggle changes it by one).
void applyPartySetup(GameProperties& props, const PartySetup& m);

// The received-data meter's seven lines after `steps` frames with `bytes` received.
std::vector<std::string> dataMeterLines(double bytes, int steps);

class Obj_LAN_Client : public engine::Instance {
 public:
  static constexpr int kInputsTimer = 0;
  void onCreate() override;
  void onDestroy() override;
  void onStep() override;
  void onTimer(int n) override;
  void onAsync(const engine::AsyncEvent& e) override;
  void onDraw() override;
  void onGameEnd() override;

  // Ends the session with an error screen of `text`.
  void fail(const std::string& text);

  int Steps = 0;              // frames since the session started
  int MyID = 0;               // this client's connection number on the host
  int OriginalCharacter = 0;  // the local player's own character
  std::string PName;          // the profile name
  std::string IP;             // the host's address
  int port = 0;               // the host's TCP port
  int players = 0;            // the host's client limit, from PlayerList
  engine::net::ByteWriter Buffer;
  std::vector<PlayerRow> PlayersInfo;  // as the host sends it; one empty row at start
  OsCode ServerOS = OsCode::Other;
  int Socket = -1;            // the TCP connection's id; -1 when none
  bool connected = false;     // the connection is made
  int SocketUDP = -1, SocketUDPPort = 0;
  double Data = 0;            // bytes received
  GameProperties properties;  // the party being set up, as the host sends it

 private:
  void applyHostMessage(const HostMessage& m);
  void scanFromHost(std::span<const std::uint8_t> bytes, bool stream);
  void closeSockets();

  StreamTail tail_;
  bool ended_ = false;
};

// The party hooks of a client: nothing is sent and the room changes only when the host says.
class ClientPartyLan : public PartyLan {
 public:
  bool isHost(engine::World&) override { return false; }
  bool isClient(engine::World& w) override;
  void sendPartySetup(engine::World&, const std::string&, int, const std::vector<std::string>&) override {}
  void sendScoreTimer(engine::World&, double) override {}
  void sendScores(engine::World&) override {}
  void changeRoom(engine::World& w, const std::string& room) override;
};

}  // namespace quorvel::lan
