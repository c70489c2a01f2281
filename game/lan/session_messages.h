#pragma once
// The session messages of a LAN party as values, with their writers and readers: Join and Inputs
// from a client, PlayerList, ChangeRoom, ScoreTimer, Scores and PartySetup from the host, and the
// host's lobby broadcast LobbyAnnounce. Pure functions over bytes (no world), so the sessions,
// the fuzzer and the benchmark share them.
//
// Rules:
// - A writer appends the whole message, marker and id first; the caller clears the writer
//   before each message it sends.
// - A reader starts right after the marker, reads the id and then every field of the body, and
//   answers the message only when it was read to its last field. A message the scan can walk
//   past but whose content must not be taken (a PlayerList of more rows than a party has
//   players, a timer that is no finite number) is read whole and answered as refused; a number
//   that is finite but out of its range is brought within it.
// - An id the direction does not define ends the message after the id. The host's snapshot ids
//   (DrawPlayers to WelcomeBanner) read as unknown here: their bodies belong to the snapshot
//   readers, which take them over from this one.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/net/bytes.h"
#include "game/lan/os_code.h"
#include "game/lan/wire.h"

namespace quorvel::lan {

using engine::net::ByteReader;
using engine::net::ByteWriter;

inline constexpr int kMaxPlayers = 8;  // a party's players, the host's own included
// The score table's countdown on the host starts here and runs down to -1 (off); a ScoreTimer
// outside that range is brought within it.
inline constexpr float kScoreTimerMaxFrames = 150;
inline constexpr float kScoreTimerMinFrames = -1;

// The room the host announces for a room it changes to: the clients wait in the game settings
// while the host chooses the game.
inline constexpr std::string_view kChooseGameTypeRoom = "Room_Multiplayer_ChooseGameType";
inline constexpr std::string_view kGameSettingsRoom = "Room_Multiplayer_LAN_GameSettings";

// --- client to host ---

struct Join {
  OsCode os = OsCode::Other;
  std::string name;            // the profile name, UTF-8
  std::uint8_t character = 0;  // the client's own party character
  std::uint16_t udpPort = 0;   // where the client's UDP socket listens
  bool operator==(const Join&) const = default;
};

struct Inputs {
  bool left = false;         // held this frame
  bool right = false;        // held
  bool jump = false;         // pressed this frame
  bool jumpHold = false;     // held
  bool jumpRelease = false;  // released this frame
  bool operator==(const Inputs&) const = default;
};

// --- host to client ---

// One row of the host's player table; row 0 is the host's own.
struct PlayerRow {
  std::int8_t connection = -1;  // the client's connection number on the host; -1 for the host
  OsCode os = OsCode::Other;
  std::string name;
  std::uint8_t character = 0;
  bool operator==(const PlayerRow&) const = default;
};

struct PlayerList {
  std::uint8_t maxClients = 0;  // the host's client limit
  std::vector<PlayerRow> rows;  // the host's row included
  std::uint8_t you = 0;         // the recipient's own connection number
  bool operator==(const PlayerList&) const = default;
};

struct ChangeRoom {
  std::string room;  // the room the client goes to
  bool operator==(const ChangeRoom&) const = default;
};

struct ScoreTimer {
  float frames = 0;  // left on the host's score-table countdown, within the range above
  bool operator==(const ScoreTimer&) const = default;
};

struct Scores {
  std::array<std::uint8_t, kMaxPlayers> points{};  // slot order
  std::uint8_t rounds = 0;                         // minigames still to play
  std::uint8_t played = 0;                         // minigames played
  bool operator==(const Scores&) const = default;
};

struct PartySetup {
  std::string mode;                // "" while no mode is chosen, "Minigames"
  std::uint8_t rounds = 0;
  std::vector<std::string> games;  // the picked minigame keys, in order
  bool operator==(const PartySetup&) const = default;
};

// The host's lobby broadcast (framed by LobbyMarker, no id).
struct LobbyAnnounce {
  std::uint16_t port = 0;        // the host's TCP port
  std::uint8_t players = 0;      // the host included
  std::uint8_t maxClients = 0;   // the host's client limit
  std::string name;              // the lobby's name
  bool operator==(const LobbyAnnounce&) const = default;
};

// An id its direction does not define (the message ends after it).
struct UnknownMessage {
  std::uint8_t id = 0;
  bool operator==(const UnknownMessage&) const = default;
};

// A message read whole whose content is not taken.
struct RefusedMessage {
  LanMessageId id{};
  std::string why;
  bool operator==(const RefusedMessage&) const = default;
};

using ClientMessage = std::variant<UnknownMessage, RefusedMessage, Join, Inputs>;
using HostMessage = std::variant<UnknownMessage, RefusedMessage, PlayerList, ChangeRoom, ScoreTimer, Scores, PartySetup>;

// --- writers ---

void writeMessage(ByteWriter& w, const Join& m);
void writeMessage(ByteWriter& w, const Inputs& m);
void writeMessage(ByteWriter& w, const PlayerList& m);
void writeMessage(ByteWriter& w, const ChangeRoom& m);
void writeMessage(ByteWriter& w, const ScoreTimer& m);
void writeMessage(ByteWriter& w, const Scores& m);
void writeMessage(ByteWriter& w, const PartySetup& m);
void writeMessage(ByteWriter& w, const LobbyAnnounce& m);

// PlayerList up to its last row: everything but the recipient's own number.
void writePlayerListRows(ByteWriter& w, std::uint8_t maxClients, std::span<const PlayerRow> rows);

// Sends one PlayerList to each recipient: the rows are written once, and each copy ends with its
// recipient's own number, written over the last one's. `send(connection, bytes)`.
template <class Send>
void sendPlayerList(ByteWriter& w, std::uint8_t maxClients, std::span<const PlayerRow> rows,
                    std::span<const int> recipients, Send&& send) {
  w.clear();
  writePlayerListRows(w, maxClients, rows);
  const std::size_t rowsEnd = w.size();
  for (int connection : recipients) {
    w.u8(static_cast<std::uint8_t>(connection));
    send(connection, w.bytes());
    w.truncate(rowsEnd);
  }
}

// The ChangeRoom the host sends when it changes to `room` (the set-up of the game's type is
// announced as the game settings the clients wait in).
ChangeRoom changeRoomFor(std::string_view room);

// --- readers (from right after the marker) ---

ClientMessage readClientMessage(ByteReader& r);
HostMessage readHostMessage(ByteReader& r);
// The body of a lobby broadcast (right after LobbyMarker); no value when it is cut off.
std::optional<LobbyAnnounce> readLobbyAnnounce(ByteReader& r);

}  // namespace quorvel::lan
