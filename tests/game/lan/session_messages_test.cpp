/*
 * Pins down the LAN wire format byte by byte, and what the readers do with input that is short,
 * out of range or unknown. encode writes a message with its marker in front; hostMessage and
 * clientMessage check that marker, step past it and read with the reader of one direction,
 * demanding that it has not failed and has used up all the bytes. Tests of cut messages call the
 * readers directly, since a failed reader is what they expect. Direction matters throughout: id 0
 * is a Join from a client but a PlayerList from the host.
 */
#include "game/lan/session_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

using engine::net::ByteReader;
using engine::net::ByteWriter;
using engine::net::Bytes;
using namespace quorvel::lan;

namespace {

// A reader over a message's bytes from right after its marker.
ByteReader afterMarker(const Bytes& bytes) { return ByteReader(std::span<const std::uint8_t>(bytes).subspan(1)); }

template <class M>
Bytes encode(const M& m) {
  // A new writer for each call keeps the marker at index 0, where hostMessage and clientMessage
  // look for it.
  ByteWriter w;
  writeMessage(w, m);
  return w.bytes();
}

// Reads one message from bytes that start with its marker; the reader must not fail.
HostMessage hostMessage(const Bytes& bytes) {
  EXPECT_EQ(bytes.at(0), PacketMarker);
  ByteReader r = afterMarker(bytes);
  HostMessage m = readHostMessage(r);
  EXPECT_FALSE(r.failed());
  EXPECT_TRUE(r.atEnd()) << "the reader stops after the last field";
  return m;
}

// The same checks as in hostMessage, for the other direction. The two need different readers: 0x85
// 0x01 opens Inputs here but a ChangeRoom there.
ClientMessage clientMessage(const Bytes& bytes) {
  EXPECT_EQ(bytes.at(0), PacketMarker);
  ByteReader r = afterMarker(bytes);
  ClientMessage m = readClientMessage(r);
  EXPECT_FALSE(r.failed());
  EXPECT_TRUE(r.atEnd()) << "the reader stops after the last field";
  return m;
}

TEST(LanSessionMessages, TheWorkedByteStringsAreWrittenAndReadExactly) {
  const Join join{OsCode::Windows, "Kit", 3, 4800};
  // Marker, id 0, platform 1, the name with its NUL, 3, then the port with its low byte first:
  // 4800 is 0x12C0 and travels as C0 12.
  const Bytes joinBytes = {0x85, 0x00, 0x01, 0x4B, 0x69, 0x74, 0x00, 0x03, 0xC0, 0x12};
  EXPECT_EQ(encode(join), joinBytes);
  EXPECT_EQ(std::get<Join>(clientMessage(joinBytes)), join);

  const Inputs inputs{.left = true, .right = false, .jump = true, .jumpHold = true, .jumpRelease = false};
  // Each flag takes a whole byte, in the order left, right, jump, jumpHold, jumpRelease.
  const Bytes inputsBytes = {0x85, 0x01, 0x01, 0x00, 0x01, 0x01, 0x00};
  EXPECT_EQ(encode(inputs), inputsBytes);
  EXPECT_EQ(std::get<Inputs>(clientMessage(inputsBytes)), inputs);

  const PlayerList list{7, {{-1, OsCode::Windows, "Rex", 0}, {3, OsCode::Android, "Kit", 3}}, 3};
  // After marker and id come 7 and the row count 2. A row is a signed byte (-1 travels as 0xFF),
  // the platform, the name with its NUL and one more byte. The final 0x03 belongs to no row: it is
  // the recipient's own number.
  const Bytes listBytes = {0x85, 0x00, 0x07, 0x02, 0xFF, 0x01, 0x52, 0x65, 0x78, 0x00,
                           0x00, 0x03, 0x05, 0x4B, 0x69, 0x74, 0x00, 0x03, 0x03};
  EXPECT_EQ(encode(list), listBytes);
  EXPECT_EQ(std::get<PlayerList>(hostMessage(listBytes)), list);

  // As a 32-bit float 150 is 0x43160000, sent low byte first as 00 00 16 43.
  const Bytes timerBytes = {0x85, 0xFD, 0x00, 0x00, 0x16, 0x43};
  EXPECT_EQ(encode(ScoreTimer{150}), timerBytes);
  EXPECT_EQ(std::get<ScoreTimer>(hostMessage(timerBytes)).frames, 150);

  const LobbyAnnounce lobby{5000, 2, 7, "NEW SERVER"};
  // No id follows this marker; the port starts at once, 5000 = 0x1388 as 88 13. The marker also
  // differs from PacketMarker, so the bytes are read directly and not through the helpers above.
  const Bytes lobbyBytes = {0x45, 0x88, 0x13, 0x02, 0x07, 0x4E, 0x45, 0x57, 0x20, 0x53, 0x45, 0x52, 0x56, 0x45, 0x52, 0x00};
  EXPECT_EQ(encode(lobby), lobbyBytes);
  ByteReader r = afterMarker(lobbyBytes);
  EXPECT_EQ(readLobbyAnnounce(r), lobby);
}

TEST(LanSessionMessages, TheOtherHostMessagesComeBackAsTheyWereWritten) {
  const Bytes room = encode(ChangeRoom{"Room_Multiplayer_Minigames_ScoreTable"});
  EXPECT_EQ(room.size(), 2 + 37 + 1u);
  EXPECT_EQ(std::get<ChangeRoom>(hostMessage(room)).room, "Room_Multiplayer_Minigames_ScoreTable");

  const Scores scores{{1, 0, 4, 2, 0, 0, 0, 9}, 0, 5};
  const Bytes scoreBytes = encode(scores);
  EXPECT_EQ(scoreBytes, (Bytes{0x85, 0xFE, 1, 0, 4, 2, 0, 0, 0, 9, 0, 5}));
  EXPECT_EQ(std::get<Scores>(hostMessage(scoreBytes)), scores) << "rounds 0 at the last round travels as 0";

  // An empty name and an empty list of games are valid: they travel as a lone NUL and a count of
  // 0.
  for (const PartySetup& setup : {PartySetup{"", 3, {}}, PartySetup{"Minigames", 5, {"TheBoulder", "ShyFloor", "Coloryze"}}})
    EXPECT_EQ(std::get<PartySetup>(hostMessage(encode(setup))), setup);
}

TEST(LanSessionMessages, ThePlayerListForEachRecipientHasTheSameRowsAndItsOwnLastByte) {
  const std::vector<PlayerRow> rows = {
      {-1, OsCode::Linux, "Host", 0}, {3, OsCode::Windows, "A", 4}, {5, OsCode::Android, "B", 12}, {9, OsCode::MacOS, "C", 28}};
  const std::vector<int> recipients = {3, 5, 9};
  ByteWriter w;
  std::vector<std::pair<int, Bytes>> sent;
  // The callback copies the bytes into `sent`, so the copies can be compared after the call,
  // whatever happens to the writer's buffer between two sends.
  sendPlayerList(w, 7, rows, recipients, [&](int connection, const Bytes& bytes) { sent.emplace_back(connection, bytes); });
  ASSERT_EQ(sent.size(), 3u);
  for (std::size_t i = 0; i < sent.size(); ++i) {
    const auto& [connection, bytes] = sent[i];
    EXPECT_EQ(connection, recipients[i]);
    EXPECT_EQ(bytes.back(), recipients[i]) << "each copy ends with its recipient's number";
    EXPECT_EQ(bytes.size(), sent[0].second.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end() - 1, sent[0].second.begin())) << "the rows are the same";
    const PlayerList got = std::get<PlayerList>(hostMessage(bytes));
    EXPECT_EQ(got.rows, rows);
    EXPECT_EQ(got.maxClients, 7);
    EXPECT_EQ(got.you, recipients[i]);
  }
}

TEST(LanSessionMessages, TheSetUpOfTheGameTypeIsAnnouncedAsTheGameSettings) {
  EXPECT_EQ(changeRoomFor("Room_Multiplayer_ChooseGameType").room, "Room_Multiplayer_LAN_GameSettings");
  // Only the exact name is swapped. The last one merely begins with it and must stay as it is.
  for (const char* room : {"Room_Multiplayer_Minigames_TheBoulder", "Room_Multiplayer_PlayersSetup", "Room_Multiplayer_ChooseGameTypeX"})
    EXPECT_EQ(changeRoomFor(room).room, room);
}

TEST(LanSessionMessages, NamesInUtf8TravelUnchanged) {
  // Holds characters of one to four bytes. UTF-8 puts no zero byte inside a character, so the NUL
  // that ends a name on the wire cannot turn up early.
  const std::string name = "Zoë Ñandú 日本 🙂";
  EXPECT_EQ(std::get<Join>(clientMessage(encode(Join{OsCode::Linux, name, 1, 4801}))).name, name);
  const PlayerList list{3, {{-1, OsCode::Linux, name, 2}}, 1};
  EXPECT_EQ(std::get<PlayerList>(hostMessage(encode(list))).rows.at(0).name, name);
  const Bytes lobby = encode(LobbyAnnounce{5001, 1, 3, name});
  ByteReader r = afterMarker(lobby);
  EXPECT_EQ(readLobbyAnnounce(r)->name, name);
}

TEST(LanSessionMessages, APlayerListOfMoreRowsThanAPartyHasIsReadWholeAndRefused) {
  for (int count : {8, 9, 255}) {
    PlayerList list{7, {}, 2};
    // The count travels in one byte, so 255 is the most a list can claim. The row number wraps
    // from i = 129 on, where 128 becomes -128; for refused lists only the id is compared, so this
    // does not show.
    for (int i = 0; i < count; ++i) list.rows.push_back({static_cast<std::int8_t>(i - 1), OsCode::Linux, "P", 0});
    const Bytes bytes = encode(list);
    // Refusing is not failing: all rows must still be consumed, or a scan of the stream would go
    // on in the middle of the list.
    const HostMessage m = hostMessage(bytes);  // read to its last byte either way
    if (count <= kMaxPlayers) {
      EXPECT_EQ(std::get<PlayerList>(m), list) << count;
    } else {
      ASSERT_TRUE(std::holds_alternative<RefusedMessage>(m)) << count;
      EXPECT_EQ(std::get<RefusedMessage>(m).id, LanMessageId::PlayerList);
    }
  }
}

TEST(LanSessionMessages, TimersThatAreNoFiniteNumberAreRefusedAndOthersBroughtIntoRange) {
  struct Case {
    float sent;
    std::optional<float> taken;  // none: refused
  } cases[] = {
      {150, 150},
      {0.5f, 0.5f},
      {-1, -1},
      {-1e9f, -1},
      {1e30f, 150},
      {std::numeric_limits<float>::max(), 150},
      {std::numeric_limits<float>::infinity(), std::nullopt},
      {-std::numeric_limits<float>::infinity(), std::nullopt},
      {std::numeric_limits<float>::quiet_NaN(), std::nullopt},
  };
  for (const Case& c : cases) {
    // Finite values are held to -1 through 150, so -1e9 gives -1 and 1e30 gives 150. Infinity is
    // refused although clamping would yield a limit. NaN compares false with both limits, so a
    // plain clamp would let it through.
    const HostMessage m = hostMessage(encode(ScoreTimer{c.sent}));
    if (c.taken) {
      ASSERT_TRUE(std::holds_alternative<ScoreTimer>(m)) << c.sent;
      EXPECT_EQ(std::get<ScoreTimer>(m).frames, *c.taken) << c.sent;
    } else {
      ASSERT_TRUE(std::holds_alternative<RefusedMessage>(m)) << c.sent;
    }
  }
  // A NaN with a payload and sign bit, as a hostile peer might send it.
  const HostMessage odd = hostMessage(Bytes{0x85, 0xFD, 0x01, 0x00, 0xC0, 0xFF});
  // Read low byte first, the bytes form 0xFFC00001: all exponent bits set and a fraction that is
  // not zero. A check against one fixed NaN pattern would miss it.
  EXPECT_TRUE(std::holds_alternative<RefusedMessage>(odd));
}

TEST(LanSessionMessages, HostileBytesAreReadWithinTheBuffer) {
  struct Case {
    const char* what;
    Bytes bytes;  // from the marker on
    bool fromHost;
  } cases[] = {
      {"a player list claiming 200 rows with two", {0x85, 0x00, 7, 200, 0xFF, 1, 'A', 0, 0, 3, 5, 'B', 0, 3}, true},
      {"a player list whose name never ends", {0x85, 0x00, 7, 1, 0xFF, 1, 'A', 'B', 'C'}, true},
      {"a room name without its NUL", {0x85, 0x01, 'R', 'o', 'o', 'm'}, true},
      {"a party set-up claiming 255 keys", {0x85, 0xFF, 0, 3, 255, 'A', 0}, true},
      {"scores cut after five points", {0x85, 0xFE, 1, 2, 3, 4, 5}, true},
      {"a score timer of two bytes", {0x85, 0xFD, 0x00, 0x00}, true},
      {"a join whose name never ends", {0x85, 0x00, 1, 'K', 'i', 't'}, false},
      {"a join without its port's high byte", {0x85, 0x00, 1, 'K', 0, 3, 0xC0}, false},
      {"inputs of four flags", {0x85, 0x01, 1, 0, 1, 1}, false},
      {"a marker alone", {0x85}, false},
  };
  // A count is only a claim: of the 200 rows announced two are read, and the third finds no bytes
  // and fails the reader. The returned messages are ignored, because failed() is what tells that
  // they are incomplete.
  for (const Case& c : cases) {
    ByteReader r = afterMarker(c.bytes);
    if (c.fromHost)
      readHostMessage(r);
    else
      readClientMessage(r);
    EXPECT_TRUE(r.failed()) << c.what << ": a message cut off is dropped";
    EXPECT_LE(r.position(), r.size()) << c.what;
  }
}

TEST(LanSessionMessages, UnknownIdsEndAfterTheIdInEachDirection) {
  struct Case {
    std::uint8_t id;
    bool fromClient, fromHost;  // known in that direction
  } cases[] = {{0, true, true},     {1, true, true},     {2, false, true},   {11, false, true}, {12, false, false},
               {124, false, false}, {125, false, true},  {126, false, true}, {127, false, false},
               {249, false, false}, {250, false, true},  {255, false, true}};
  // Several ids sit in pairs across an edge of the known ranges: 11 and 12, 124 and 125, 126 and
  // 127, 249 and 250.
  for (const Case& c : cases) {
    EXPECT_EQ(knownId(Direction::FromClient, c.id), c.fromClient) << int(c.id);
    EXPECT_EQ(knownId(Direction::FromHost, c.id), c.fromHost) << int(c.id);
    // The buffer starts at the id, without a marker, so position 1 is the byte right after the id.
    const Bytes bytes = {c.id, 9, 9, 9};
    ByteReader r(bytes);
    // Only the client reader is run here. Being known is not the same as being read: knownId
    // accepts 2 from the host, yet readHostMessage gives it back as unknown in
    // receive_scan_test.cpp.
    if (!c.fromClient) {
      EXPECT_EQ(std::get<UnknownMessage>(readClientMessage(r)).id, c.id);
      EXPECT_EQ(r.position(), 1u) << "only the id is read";
    }
  }
}

TEST(LanSessionMessages, PlatformCodesOutsideTheTableReadAsNoPlatform) {
  for (int b : {8, 100, 255}) {
    // A complete Join in which only the platform byte varies. Unlike a timer that is not finite, a
    // code beyond the table does not refuse the message: 7 is still XboxOne, 8 already reads as
    // Other.
    const Bytes bytes = {0x85, 0x00, static_cast<std::uint8_t>(b), 'K', 0, 3, 0xC0, 0x12};
    EXPECT_EQ(std::get<Join>(clientMessage(bytes)).os, OsCode::Other) << b;
  }
  EXPECT_EQ(osCodeFromWire(7), OsCode::XboxOne);
  EXPECT_EQ(osCodeOf(engine::services::PlatformKind::Android), OsCode::Android);
  EXPECT_EQ(osCodeOf(engine::services::PlatformKind::IOS), OsCode::IOS);
#if defined(__linux__)
  // Desktop is a single kind, while the wire codes tell Windows, Linux and MacOS apart, so the
  // expected code depends on the system built for.
  EXPECT_EQ(osCodeOf(engine::services::PlatformKind::Desktop), OsCode::Linux);
#endif
}

TEST(LanWire, TheBoundedReadAnswersEachTypeAndNothingPastTheEnd) {
  // The unsigned values lie above the signed range of their width, so a read with the wrong sign
  // shows: 200 would come back as -56. Both fractions are exact in binary, so comparing for
  // equality works.
  ByteWriter w;
  w.boolean(true);
  w.u8(200);
  w.s8(-5);
  w.u16(60000);
  w.s16(-300);
  w.u32(4000000000u);
  w.s32(-70000);
  w.f32(0.5f);
  w.f64(-2.25);
  w.str("Kit");
  ByteReader r(w.bytes());
  const std::pair<WireType, engine::Value> want[] = {
      {WireType::Bool, 1},         {WireType::U8, 200},      {WireType::S8, -5},     {WireType::U16, 60000},
      {WireType::S16, -300},       {WireType::U32, 4e9},     {WireType::S32, -70000}, {WireType::F32, 0.5},
      {WireType::F64, -2.25},      {WireType::Str, "Kit"},
  };
  for (const auto& [type, value] : want) EXPECT_EQ(Scr_BufferRead(r, type), value) << int(type);
  EXPECT_TRUE(r.atEnd());

  const Bytes three = {1, 2, 3};
  // Three bytes are too few for the numeric types here, and none of them is 0, so the string finds
  // no end.
  for (WireType t : {WireType::U32, WireType::F32, WireType::F64, WireType::Str}) {
    ByteReader cut(three);
    EXPECT_FALSE(Scr_BufferRead(cut, t)) << int(t);
    EXPECT_EQ(cut.position(), 0u) << "a read past the end reads nothing";
  }
}

}  // namespace
