#pragma once
// The lobby finder of a client that chose LOBBY FINDER: Obj_LAN_ClientLobbyFinder listens on a
// UDP port of 4900 to 4999 for the hosts' lobby broadcasts, keeps the lobbies heard lately and
// shows each as a card, Obj_Menu_Multiplayer_LAN_LobbyPreview; a click on a card starts the
// client's wait screen for that host.
//
// Rules:
// - A lobby is known by its address and port together. A new one is appended (the list keeps the
//   order lobbies were first heard) with kLobbyLifeFrames to live; one heard again takes the new
//   players, limit and name and lives kLobbyLifeFrames again. Every change makes the cards anew.
// - Every frame each entry's life drops by one; an entry whose life falls below 1 goes, and the
//   cards are made anew in the next frame.
// - The list holds at most kMaxLobbies entries: a new lobby heard while it is full is passed over
//   (logged once per address and port) until one goes. A lobby name longer than kMaxLobbyNameBytes
//   bytes is cut there (at a whole UTF-8 letter).
// - No network, or no free port: the finder's error screen; the finder ends.
// - A card shows its name, port, address and "PLAYERS: " players " / " limit + 1; a click on a
//   card whose address and port are set puts them in the party state, makes the wait screen and
//   removes every card and the finder.
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/instance.h"
#include "game/lan/receive_scan.h"
#include "game/lan/session_messages.h"
#include "game/party/party_buttons.h"

namespace quorvel::lan {

inline constexpr int kLobbyLifeFrames = 60;
inline constexpr std::size_t kMaxLobbies = 16;
inline constexpr std::size_t kMaxLobbyNameBytes = 32;
inline constexpr const char* kFinderFailedText =
    "LOBBY FINDER SYSTEM COULD NOT START.#CHECK YOUR CONNECTION AND TRY AGAIN.";
inline constexpr const char* kFinderHeading =
    "SEARCHING FOR NEARBY LOBBIES. IF WE FIND ANY THEY WILL BE SHOWN BELOW.";

struct LobbyEntry {
  std::string ip;       // the host's address: the datagram's sender
  int port = 0;         // the host's TCP port
  int players = 0;      // the host included
  int maxClients = 0;   // the host's client limit
  std::string name;     // the lobby's name
  int life = kLobbyLifeFrames;  // frames left to live
};

// The finder's list of lobbies (see the rules).
class LobbyList {
 public:
  // Takes an announcement from `ip`; answers whether the list changed (false when it was full).
  bool heard(const std::string& ip, const LobbyAnnounce& m);
  // One frame: every life drops by one and the expired entries go; answers whether any went.
  bool tick();
  const std::vector<LobbyEntry>& entries() const { return entries_; }

 private:
  std::vector<LobbyEntry> entries_;
};

// The finder's count line for n lobbies.
std::string lobbyCountLine(std::size_t n);
// A card's players line: "PLAYERS: " + players + " / " + (client limit + 1).
std::string lobbyPlayersLine(int players, int maxClients);
// `text` cut to at most `bytes` bytes, never inside a UTF-8 letter.
std::string cutUtf8(const std::string& text, std::size_t bytes);

class Obj_LAN_ClientLobbyFinder : public engine::Instance {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onGameEnd() override { onDestroy(); }
  void onStep() override;
  void onAsync(const engine::AsyncEvent& e) override;
  void onDraw() override;

  LobbyList Lobbies;
  bool CanCreate = true;  // the cards must be made anew
  int SocketUDP = -1;     // -1 until opened
  int UDPPort = 0;

 private:
  void removeCards();
  std::set<std::pair<std::string, int>> refusedFull_;  // lobbies passed over for a full list, logged once
};

class Obj_Menu_Multiplayer_LAN_LobbyPreview : public PartyButton {
 public:
  void onCreate() override;
  void onDraw() override;

  std::string IP;       // "" when not set
  int Port = -1;
  int Players = -1;
  int MaxPlayers = -1;  // the announced client limit
  std::string LobbyName;

 protected:
  void onClick() override;
};

void registerLobbyFinder(engine::World& w);

}  // namespace quorvel::lan
