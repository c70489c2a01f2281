/*
 * Feeds hand-built byte buffers to the LAN receive scanner and compares which messages come out,
 * where a scan finds a cut message and what it passes over. The helpers build the bytes with
 * writeMessage or from literal arrays and hand them to scanReceive with a reader; a callback turns
 * each message into a short text, so a whole run is checked as one list of strings. The stream
 * tests use scanStream instead, where a StreamTail owned by the test carries an unfinished message
 * into the next receive, so the parts must go in with the same tail and in arrival order.
 */
#include "game/lan/receive_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "game/lan/session_messages.h"

using engine::net::ByteReader;
using engine::net::ByteWriter;
using engine::net::Bytes;
using namespace quorvel::lan;

namespace {

// The comma fold writes the arguments left to right into one writer, so the messages lie back to
// back in that order. The expected offsets below rest on this: a ScoreTimer takes 6 bytes, so
// whatever follows it starts at index 6.
template <class... M>
Bytes concat(const M&... messages) {
  ByteWriter w;
  (writeMessage(w, messages), ...);
  return w.bytes();
}

// The left side is taken by value and extended, so a named buffer such as `forty` can be used
// again afterwards.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The buffer must not be empty, since pop_back on an empty vector is undefined. On a written Join
// this takes off the high byte of the port.
Bytes withoutLast(Bytes b) {
  b.pop_back();
  return b;
}

// A short text for each message applied, in order.
std::string describe(const HostMessage& m) {
  // std::visit needs an overload for every alternative of the variant, so a new message type needs
  // a line here too. The texts carry at most one field: enough to tell messages apart, not to
  // check their contents.
  struct {
    std::string operator()(const UnknownMessage& u) { return "unknown " + std::to_string(u.id); }
    std::string operator()(const RefusedMessage&) { return "refused"; }
    std::string operator()(const PlayerList& p) { return "players " + std::to_string(p.rows.size()); }
    std::string operator()(const ChangeRoom& c) { return "room " + c.room; }
    std::string operator()(const ScoreTimer& t) { return "timer " + std::to_string(int(t.frames)); }
    std::string operator()(const Scores& s) { return "scores " + std::to_string(s.played); }
    std::string operator()(const PartySetup& s) { return "setup " + std::to_string(s.games.size()); }
  } visit;
  return std::visit(visit, m);
}

std::string describe(const ClientMessage& m) {
  struct {
    std::string operator()(const UnknownMessage& u) { return "unknown " + std::to_string(u.id); }
    std::string operator()(const RefusedMessage&) { return "refused"; }
    std::string operator()(const Join& j) { return "join " + j.name; }
    std::string operator()(const Inputs& i) { return std::string("inputs ") + (i.left ? "L" : "") + (i.jump ? "J" : ""); }
  } visit;
  return std::visit(visit, m);
}

// The texts of the messages handed to the callback, in order, with the scanner's own result, whose
// cutAt is the index of the marker of a message that did not end.
struct Scanned {
  std::vector<std::string> applied;
  ScanResult result;
};

Scanned scanHost(std::span<const std::uint8_t> bytes) {
  Scanned s;
  s.result = scanReceive(bytes, PacketMarker, readHostMessage, [&](HostMessage m) { s.applied.push_back(describe(m)); });
  return s;
}

Scanned scanClient(std::span<const std::uint8_t> bytes) {
  Scanned s;
  s.result = scanReceive(bytes, PacketMarker, readClientMessage, [&](ClientMessage m) { s.applied.push_back(describe(m)); });
  return s;
}

const Join kJoin{OsCode::Windows, "Kit", 3, 4800};
// Seven bytes when written: marker, id and five flags. A cut message right behind it therefore has
// its marker at index 7.
const Inputs kLeftJump{.left = true, .jump = true, .jumpHold = true};

TEST(LanReceiveScan, AppliesWhatIsReadWholeAndNothingOfACutMessage) {
  struct Case {
    const char* what;
    Bytes bytes;
    bool fromHost;
    std::vector<std::string> applied;
    // Empty means that no message was cut, while 0 is a real answer: the truncated join has its
    // marker at the first byte. In the room case a stray 9 comes first, so the cut is at 1.
    std::optional<std::size_t> cutAt;
  } cases[] = {
      {"two messages back to back", concat(ScoreTimer{90}, ChangeRoom{"Room_B"}), true, {"timer 90", "room Room_B"}, {}},
      {"stray bytes, then a message", Bytes{0, 7, 255, 84} + concat(ChangeRoom{"Room_B"}), true, {"room Room_B"}, {}},
      {"an unknown id, then inputs", Bytes{133, 7, 1, 1} + concat(kLeftJump), false, {"unknown 7", "inputs LJ"}, {}},
      {"a snapshot id is no message of these readers yet", Bytes{133, 2} + concat(ScoreTimer{3}), true, {"unknown 2", "timer 3"}, {}},
      {"a truncated join", withoutLast(concat(kJoin)), false, {}, 0},
      {"a message, then a truncated one", concat(kLeftJump) + Bytes{133, 0, 1, 'K'}, false, {"inputs LJ"}, 7},
      {"a room name without its end", Bytes{9, 133, 1, 'R', 'o'}, true, {}, 1},
      {"a marker at the very end", concat(ScoreTimer{1}) + Bytes{133}, true, {"timer 1"}, 6},
      {"an empty receive", Bytes{}, true, {}, {}},
      {"no marker at all", Bytes{1, 2, 3}, true, {}, {}},
  };
  // In the unknown-id case 133 7 is reported and only those two bytes are taken, as nothing tells
  // how long its body is. The 1 1 behind them are then passed over as stray bytes up to the next
  // 133.
  for (const Case& c : cases) {
    const Scanned s = c.fromHost ? scanHost(c.bytes) : scanClient(c.bytes);
    EXPECT_EQ(s.applied, c.applied) << c.what;
    EXPECT_EQ(s.result.cutAt, c.cutAt) << c.what;
  }
}

TEST(LanReceiveScan, AMarkerInsideAMessageIsNeverTakenForOneOfItsOwn) {
  // Character 133 and a port whose low byte is 1: the body holds "133 1", which read alone would
  // open a ChangeRoom; a Join read to its end keeps those bytes.
  const Join join{OsCode::Linux, "A", 133, 0x1201};
  Scanned s = scanClient(concat(join, kLeftJump));
  EXPECT_EQ(s.applied, (std::vector<std::string>{"join A", "inputs LJ"}));
  // The points begin with 133 1 'R' 0, which read from there would be a complete ChangeRoom to
  // "R". The scan must go on after the last byte of Scores, not just after its marker.
  s = scanHost(concat(Scores{{133, 1, 'R', 0, 0, 0, 0, 0}, 1, 2}, ScoreTimer{5}));
  EXPECT_EQ(s.applied, (std::vector<std::string>{"scores 2", "timer 5"}));
}

// Scans `parts` in turn as the receives of one connection.
std::vector<std::string> scanReceives(StreamTail& tail, const std::vector<Bytes>& parts, engine::Log* log = nullptr) {
  // The list starts empty on each call while the tail lives on with the caller, so a test can look
  // at the tail between calls and then send more of the same stream.
  std::vector<std::string> applied;
  for (const Bytes& part : parts)
    scanStream(tail, part, PacketMarker, readHostMessage, [&](HostMessage m) { applied.push_back(describe(m)); }, log);
  return applied;
}

TEST(LanReceiveScan, AMessageSplitOverTwoReceivesIsAppliedOnceWhereverTheCutFalls) {
  const Bytes stream = concat(ScoreTimer{30}, ChangeRoom{"Room_Multiplayer_Minigames_ScoreTable"}, Scores{{}, 0, 4});
  const std::vector<std::string> whole = {"timer 30", "room Room_Multiplayer_Minigames_ScoreTable", "scores 4"};
  // The stream is 6 + 40 + 12 = 58 bytes. Both ends are included, so the first and last runs pair
  // an empty receive with a whole one; the others cut inside a message or exactly between two.
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    StreamTail tail;
    const Bytes a(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(cut));
    const Bytes b(stream.begin() + static_cast<std::ptrdiff_t>(cut), stream.end());
    EXPECT_EQ(scanReceives(tail, {a, b}), whole) << "cut at " << cut;
    EXPECT_EQ(tail.size(), 0u);
  }
  // A join from a client, cut inside its name.
  const Bytes join = concat(kJoin);
  StreamTail tail;
  std::vector<std::string> applied;
  for (const Bytes& part : {Bytes(join.begin(), join.begin() + 4), Bytes(join.begin() + 4, join.end())})
    scanStream(tail, part, PacketMarker, readClientMessage, [&](ClientMessage m) { applied.push_back(describe(m)); });
  EXPECT_EQ(applied, (std::vector<std::string>{"join Kit"}));
}

TEST(LanReceiveScan, AMessageInManyPiecesWaitsForItsEnd) {
  const Bytes room = concat(ChangeRoom{"Room_Multiplayer_PlayersSetup"});
  std::vector<Bytes> bytes;
  // One byte per receive: the marker alone, the id and each letter leave the message unfinished,
  // and only the closing NUL completes it.
  for (std::uint8_t b : room) bytes.push_back(Bytes{b});
  StreamTail tail;
  EXPECT_EQ(scanReceives(tail, bytes), (std::vector<std::string>{"room Room_Multiplayer_PlayersSetup"}));
}

TEST(LanReceiveScan, ATailThatNeverEndsIsDroppedPastItsCapWithALogLine) {
  engine::Log log;
  log.setEcho(false);
  StreamTail tail;
  const Bytes opening = {133, 1};  // a ChangeRoom whose name goes on and on
  const Bytes forty(40 * 1024, 'a');
  // This leaves 2 + 40960 = 40962 bytes in the tail; the next receive would make it 81922. The
  // test holds only while the cap lies between the two.
  EXPECT_TRUE(scanReceives(tail, {opening + forty}, &log).empty());
  EXPECT_EQ(tail.size(), forty.size() + 2) << "kept while within the cap";
  EXPECT_TRUE(scanReceives(tail, {forty}, &log).empty());
  EXPECT_EQ(tail.size(), 0u) << "past the cap the tail goes";
  EXPECT_EQ(log.countCode("lan.tail_dropped"), 1u);
  // The rest of the endless name is passed over byte by byte; what follows is read.
  EXPECT_EQ(scanReceives(tail, {Bytes(100, 'a') + Bytes{0} + concat(ScoreTimer{12})}, &log),
            (std::vector<std::string>{"timer 12"}));

  // A long message that does end within the cap is read whole.
  const std::string longName(60 * 1024, 'n');
  const Bytes big = concat(ChangeRoom{longName});
  StreamTail other;
  EXPECT_EQ(scanReceives(other, {Bytes(big.begin(), big.begin() + 30000), Bytes(big.begin() + 30000, big.end())}, &log),
            (std::vector<std::string>{"room " + longName}));
  // Still 1 from the drop above, because the same log is used: the message of 61443 bytes, with
  // 30000 of them kept in between, caused no drop.
  EXPECT_EQ(log.countCode("lan.tail_dropped"), 1u);
}

TEST(LanReceiveScan, LobbyAnnouncementsAreFoundByTheirOwnMarker) {
  ByteWriter w;
  w.u8(0x85);  // a game marker means nothing here
  writeMessage(w, LobbyAnnounce{5000, 2, 7, "NEW SERVER"});
  w.u8(LobbyMarker);
  w.u16(5001);  // cut off after the port
  std::vector<LobbyAnnounce> heard;
  const ScanResult r = scanReceive(w.bytes(), LobbyMarker, readLobbyAnnounce,
                                   [&](std::optional<LobbyAnnounce> a) { heard.push_back(*a); });
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0], (LobbyAnnounce{5000, 2, 7, "NEW SERVER"}));
  // Only the leading 0x85 counts as skipped. The three bytes of the unfinished announcement are
  // reported through cutAt instead.
  EXPECT_EQ(r.skipped, 1u);
  EXPECT_TRUE(r.cutAt.has_value());
}

}  // namespace
