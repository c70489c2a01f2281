/*
 * Turns each session message into bytes and back. Nothing on the wire names a field or gives a
 * body's length, so a writer and its reader must go through the same fields in the same order. The
 * two entry readers take the id, hand the body to its own reader and answer a variant. That
 * variant does not tell of a message cut short: the caller has to ask the ByteReader whether it
 * failed before using the value.
 */
#include "game/lan/session_messages.h"

#include <algorithm>
#include <cmath>

namespace quorvel::lan {

namespace {

void frame(ByteWriter& w, LanMessageId id) {
  w.u8(PacketMarker);
  w.u8(static_cast<std::uint8_t>(id));
}

// A field added here has to be read at the same place in readPlayerList, and it raises the least
// row size that function divides by.
void writeRow(ByteWriter& w, const PlayerRow& row) {
  w.s8(row.connection);
  w.u8(static_cast<std::uint8_t>(row.os));
  w.str(row.name);
  w.u8(row.character);
}

RefusedMessage refused(LanMessageId id, std::string why) { return RefusedMessage{id, std::move(why)}; }

// The fields of each body, read in order; the caller drops the message when the reader failed.
Join readJoin(ByteReader& r) {
  Join m;
  m.os = osCodeFromWire(r.u8().value_or(0));
  m.name = r.str().value_or("");
  m.character = r.u8().value_or(0);
  m.udpPort = r.u16().value_or(0);
  return m;
}

Inputs readInputs(ByteReader& r) {
  Inputs m;
  m.left = r.boolean().value_or(false);
  m.right = r.boolean().value_or(false);
  m.jump = r.boolean().value_or(false);
  m.jumpHold = r.boolean().value_or(false);
  m.jumpRelease = r.boolean().value_or(false);
  return m;
}

HostMessage readPlayerList(ByteReader& r) {
  PlayerList m;
  m.maxClients = r.u8().value_or(0);
  const int count = r.u8().value_or(0);
  // Each row takes 4 bytes at least, so what is reserved never outgrows the buffer.
  m.rows.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), r.remaining() / 4));
  // The failure test ends the loop at the first row cut off; a count of 200 in a short buffer
  // would otherwise add default rows up to 200.
  for (int i = 0; i < count && !r.failed(); ++i) {
    PlayerRow row;
    row.connection = r.s8().value_or(-1);
    row.os = osCodeFromWire(r.u8().value_or(0));
    row.name = r.str().value_or("");
    row.character = r.u8().value_or(0);
    m.rows.push_back(std::move(row));
  }
  m.you = r.u8().value_or(0);
  // Tested only after `you` is read, so the reader stands at the message's true end. Refusing
  // before the rows would make the scan go on inside them and take any byte equal to the marker
  // for a new message.
  if (count > kMaxPlayers)
    return refused(LanMessageId::PlayerList, "a player list of " + std::to_string(count) + " rows (a party has " +
                                                 std::to_string(kMaxPlayers) + " players at most)");
  return m;
}

HostMessage readScoreTimer(ByteReader& r) {
  const float frames = r.f32().value_or(0);
  // Has to come before the clamp: a NaN compares false with both bounds and would pass through it
  // unchanged. Of the finite values, 400 becomes 150 and -3 becomes -1.
  if (!std::isfinite(frames)) return refused(LanMessageId::ScoreTimer, "a score timer that is no finite number");
  return ScoreTimer{std::clamp(frames, kScoreTimerMinFrames, kScoreTimerMaxFrames)};
}

Scores readScores(ByteReader& r) {
  Scores m;
  // No count is sent: the body is 8 points and 2 more bytes, 10 in all, so another kMaxPlayers
  // changes the wire format for both sides.
  for (std::uint8_t& p : m.points) p = r.u8().value_or(0);
  m.rounds = r.u8().value_or(0);
  m.played = r.u8().value_or(0);
  return m;
}

PartySetup readPartySetup(ByteReader& r) {
  PartySetup m;
  m.mode = r.str().value_or("");
  m.rounds = r.u8().value_or(0);
  const int count = r.u8().value_or(0);
  // Each key takes a byte at least, so a count of 200 with 30 bytes left reserves 30 entries.
  m.games.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), r.remaining()));
  for (int i = 0; i < count && !r.failed(); ++i) m.games.push_back(r.str().value_or(""));
  return m;
}

}  // namespace

void writeMessage(ByteWriter& w, const Join& m) {
  frame(w, LanMessageId::Join);
  w.u8(static_cast<std::uint8_t>(m.os));
  w.str(m.name);
  w.u8(m.character);
  w.u16(m.udpPort);
}

void writeMessage(ByteWriter& w, const Inputs& m) {
  frame(w, LanMessageId::Inputs);
  w.boolean(m.left);
  w.boolean(m.right);
  w.boolean(m.jump);
  w.boolean(m.jumpHold);
  w.boolean(m.jumpRelease);
}

// Leaves the message one byte short: `you` must follow. It has to stay the last field, because
// sendPlayerList cuts back to the end of the rows and writes only that byte anew for each
// recipient.
void writePlayerListRows(ByteWriter& w, std::uint8_t maxClients, std::span<const PlayerRow> rows) {
  frame(w, LanMessageId::PlayerList);
  w.u8(maxClients);
  w.u8(static_cast<std::uint8_t>(rows.size()));
  for (const PlayerRow& row : rows) writeRow(w, row);
}

void writeMessage(ByteWriter& w, const PlayerList& m) {
  writePlayerListRows(w, m.maxClients, m.rows);
  w.u8(m.you);
}

void writeMessage(ByteWriter& w, const ChangeRoom& m) {
  frame(w, LanMessageId::ChangeRoom);
  w.str(m.room);
}

void writeMessage(ByteWriter& w, const ScoreTimer& m) {
  frame(w, LanMessageId::ScoreTimer);
  w.f32(m.frames);
}

void writeMessage(ByteWriter& w, const Scores& m) {
  frame(w, LanMessageId::Scores);
  for (std::uint8_t p : m.points) w.u8(p);
  w.u8(m.rounds);
  w.u8(m.played);
}

void writeMessage(ByteWriter& w, const PartySetup& m) {
  frame(w, LanMessageId::PartySetup);
  w.str(m.mode);
  w.u8(m.rounds);
  w.u8(static_cast<std::uint8_t>(m.games.size()));
  for (const std::string& key : m.games) w.str(key);
}

void writeMessage(ByteWriter& w, const LobbyAnnounce& m) {
  w.u8(LobbyMarker);
  w.u16(m.port);
  w.u8(m.players);
  w.u8(m.maxClients);
  w.str(m.name);
}

// Only the one room is renamed; any other name goes out as it is.
ChangeRoom changeRoomFor(std::string_view room) {
  return ChangeRoom{std::string(room == kChooseGameTypeRoom ? kGameSettingsRoom : room)};
}

ClientMessage readClientMessage(ByteReader& r) {
  const std::uint8_t id = r.u8().value_or(0);
  // The marker was the buffer's last byte. The value answered here does not count, since
  // scanReceive sees the failed reader first and reports the cut at the marker.
  if (r.failed()) return UnknownMessage{id};
  // Join and PlayerList are both 0, and Inputs and ChangeRoom both 1, so each direction needs its
  // own switch; one switch over both would have duplicate cases.
  switch (static_cast<LanMessageId>(id)) {
    case LanMessageId::Join: return readJoin(r);
    case LanMessageId::Inputs: return readInputs(r);
    default: return UnknownMessage{id};
  }
}

HostMessage readHostMessage(ByteReader& r) {
  const std::uint8_t id = r.u8().value_or(0);
  if (r.failed()) return UnknownMessage{id};
  switch (static_cast<LanMessageId>(id)) {
    case LanMessageId::PlayerList: return readPlayerList(r);
    case LanMessageId::ChangeRoom: return ChangeRoom{r.str().value_or("")};
    case LanMessageId::ScoreTimer: return readScoreTimer(r);
    case LanMessageId::Scores: return readScores(r);
    case LanMessageId::PartySetup: return readPartySetup(r);
    default: return UnknownMessage{id};
  }
}

std::optional<LobbyAnnounce> readLobbyAnnounce(ByteReader& r) {
  LobbyAnnounce m;
  m.port = r.u16().value_or(0);
  m.players = r.u8().value_or(0);
  m.maxClients = r.u8().value_or(0);
  m.name = r.str().value_or("");
  // The result itself tells of a cut-off body here, so a caller need not ask the reader.
  if (r.failed()) return std::nullopt;
  return m;
}

}  // namespace quorvel::lan
