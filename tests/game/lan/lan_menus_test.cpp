// The LAN screens, the lobby finder and the own-address probe: the finder's list and cards, the
// probe over the switchboard and the loopback, the value buttons' rules and the way from the
// multiplayer menu through the preferences to the lobby and back.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../party/party_fixture.h"
#include "engine/net/network.h"
#include "engine/net/switchboard.h"
#include "engine/services/text_entry.h"
#include "game/lan/lan.h"
#include "game/lan/lan_client.h"
#include "game/lan/lan_menus.h"
#include "game/lan/lan_menus_screens.h"
#include "game/lan/lan_server.h"
#include "game/lan/lan_session.h"
#include "game/lan/lobby_finder.h"
#include "game/lan/own_address.h"
#include "game/party/next_button.h"
#include "game/party/party_rooms.h"

using namespace quorvel::lan;
using engine::net::ByteWriter;
using engine::net::Endpoint;
using engine::net::Network;
using engine::net::Switchboard;
using testing_support::PartyWorld;

namespace {

// Narrows plain ints to the field widths of the message, so a port above 65535 or a count above
// 255 would wrap without a warning. maxClients leaves out the host.
LobbyAnnounce announce(int port, int players, int maxClients, const std::string& name = "ROOM") {
  return LobbyAnnounce{static_cast<std::uint16_t>(port), static_cast<std::uint8_t>(players),
                       static_cast<std::uint8_t>(maxClients), name};
}

// Clicks the middle of a button in a room seen at its own size (the LAN rooms, 1280 x 720).
template <class T>
void clickFull(PartyWorld& g, int nth = 0) {
  // nth picks among several of the same type, counting from 0. The ASSERT below returns from this
  // helper only: the calling test runs on after a missing button and reports its own failures too.
  T* b = g.w.nth<T>(nth);
  ASSERT_NE(b, nullptr);
  const engine::BBox box = g.w.bbox(*b);
  g.in.moveMouse((box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
  // One frame passes with the cursor already on the button, so the press in the next frame meets a
  // button that has seen the cursor over it.
  g.w.step();
  g.in.click(engine::input::MouseButton::Left);
  g.w.step();
}

// Answers the open text-entry dialog with `text` in place of its default (Enter).
void answerDialog(PartyWorld& g, const std::string& text) {
  auto& te = engine::input::TextEntry::of(g.w);
  ASSERT_TRUE(te.isOpen());
  // The dialog opens with the current value filled in, and typing without clearing would append to
  // it. Each Backspace gets a frame of its own, and the loop runs until nothing is left, whatever
  // the length of the default.
  while (!te.text().empty()) {
    g.in.tap(engine::input::key::Backspace);
    g.w.step();
  }
  g.in.type(text);
  g.w.step();
  // Enter is held over two frames and then released with a frame to spare, so the key is up again
  // before the test clicks on or opens another dialog.
  g.in.hold(engine::input::key::Enter);
  g.w.step();
  g.w.step();
  g.in.release(engine::input::key::Enter);
  g.w.step();
}

}  // namespace

// --- the finder's list ---

TEST(LobbyList, CardsCountThePlayersAgainstTheLimitWithTheHost) {
  struct Case { int players, maxClients; const char* line; };
  // The limit shown is maxClients + 1, since the host plays too: 5 clients give "/ 6". The players
  // count is shown as announced, with nothing added, so 2 of 2 is a full lobby with a single
  // client.
  for (const Case c : {Case{3, 5, "PLAYERS: 3 / 6"}, Case{1, 7, "PLAYERS: 1 / 8"}, Case{2, 1, "PLAYERS: 2 / 2"}})
    EXPECT_EQ(lobbyPlayersLine(c.players, c.maxClients), c.line);
}

// Both entries start with 60 frames. After 30 ticks A is heard again and goes back to 60 while B
// has 30 left, so B goes on the 30th tick from there and A, then at 30, goes 30 ticks later.
// tick() returns true just on the frames that remove something.
TEST(LobbyList, EntriesAreKnownByAddressAndPortAndLiveSixtyFramesAfterTheLastAnnouncement) {
  LobbyList list;
  EXPECT_TRUE(list.heard("10.0.0.5", announce(5000, 3, 5, "A")));
  EXPECT_TRUE(list.heard("10.0.0.5", announce(5001, 1, 7, "B")));
  ASSERT_EQ(list.entries().size(), 2u) << "two hosts on one address";
  EXPECT_EQ(list.entries()[1].port, 5001);
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(list.tick());
  // The same lobby again: one entry, new values, a full life again; the order stays.
  EXPECT_TRUE(list.heard("10.0.0.5", announce(5000, 4, 5, "A2")));
  ASSERT_EQ(list.entries().size(), 2u);
  // The match is on address and port alone: the name changed from "A" to "A2" and still no second
  // entry appeared.
  EXPECT_EQ(list.entries()[0].players, 4);
  EXPECT_EQ(list.entries()[0].name, "A2");
  EXPECT_EQ(list.entries()[0].life, kLobbyLifeFrames);
  for (int i = 0; i < 29; ++i) EXPECT_FALSE(list.tick());
  EXPECT_TRUE(list.tick()) << "B's 60th frame";
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.entries()[0].port, 5000);
  for (int i = 0; i < 29; ++i) EXPECT_FALSE(list.tick());
  EXPECT_TRUE(list.tick());
  EXPECT_TRUE(list.entries().empty());
}

TEST(LobbyList, TwoEntriesExpiringInOneFrameBothGo) {
  LobbyList list;
  list.heard("10.0.0.1", announce(5000, 1, 7));
  list.heard("10.0.0.2", announce(5000, 1, 7));
  list.heard("10.0.0.3", announce(5000, 1, 7));
  for (int i = 0; i < 10; ++i) list.tick();
  // Only the middle entry is refreshed, after 10 ticks. At tick 60 the first and the third run out
  // together while this one has 10 frames left, so the removal has to cope with entries shifting
  // in the middle of its pass.
  list.heard("10.0.0.2", announce(5000, 1, 7));
  for (int i = 0; i < 50; ++i) list.tick();
  ASSERT_EQ(list.entries().size(), 1u);
  EXPECT_EQ(list.entries()[0].ip, "10.0.0.2");
}

TEST(LobbyList, TheListIsCappedAndLongNamesAreCutAtAWholeLetter) {
  LobbyList list;
  // One address with a port per lobby fills the list. The checks below need kMaxLobbies to lie
  // between 4 and 1000: port 5003 must already be known and port 6000 must be new.
  for (int i = 0; i < int(kMaxLobbies); ++i) EXPECT_TRUE(list.heard("10.0.0.1", announce(5000 + i, 1, 7)));
  EXPECT_FALSE(list.heard("10.0.0.1", announce(6000, 1, 7))) << "a full list takes no new lobby";
  EXPECT_TRUE(list.heard("10.0.0.1", announce(5003, 2, 7))) << "but still hears the known ones";
  EXPECT_EQ(list.entries().size(), kMaxLobbies);
  // One-byte letters, so the cut falls exactly on kMaxLobbyNameBytes. The list is still full here,
  // and port 5000 is updated in place as entry 0.
  const std::string longName(100, 'X');
  list.heard("10.0.0.1", announce(5000, 1, 7, longName));
  EXPECT_EQ(list.entries()[0].name.size(), kMaxLobbyNameBytes);
  // "é" is two bytes: a cut after 31 "a" would fall inside it.
  EXPECT_EQ(cutUtf8(std::string(31, 'a') + "\xC3\xA9", 32), std::string(31, 'a'));
  // Five bytes in all, well under the limit of 32, so the text comes back untouched.
  EXPECT_EQ(cutUtf8("Sal\xC3\xA9", 32), "Sal\xC3\xA9") << "a non-ASCII name shows as sent";
}

TEST(LobbyList, TheCountLineFollowsTheNumberOfLobbies) {
  EXPECT_EQ(lobbyCountLine(0), "NO LOBBIES AVIALABLE TO JOIN FOUND YET");
  EXPECT_EQ(lobbyCountLine(1), "THERE IS 1 LOBBY AVIALABLE TO JOIN:");
  EXPECT_EQ(lobbyCountLine(3), "THERE ARE 3 LOBBIES AVIALABLE TO JOIN:");
}

// --- the value buttons' rules ---

TEST(LanValueRules, AnswersOutsideTheRulesLeaveTheValue) {
  // Two letters are refused and three accepted, while a name that is too long is not refused but
  // cut: 15 letters become the first 12.
  EXPECT_EQ(acceptName("AB"), std::nullopt);
  EXPECT_EQ(acceptName("ABC"), "ABC");
  EXPECT_EQ(acceptName("ABCDEFGHIJKLMNO"), "ABCDEFGHIJKL");
  // Each answer is put to both rules with the same current value. nullopt means that the value
  // stays, which covers a number out of range, text that is no number and an answer equal to the
  // current value, such as 8 for 8 or 5000 for 5000. Ports are taken from 1000 to 65534, with 999
  // and 65535 just outside.
  struct Num { int current; const char* answer; std::optional<int> players, port; };
  for (const Num c : {Num{8, "1", std::nullopt, std::nullopt}, Num{8, "9", std::nullopt, std::nullopt},
                      Num{8, "8", std::nullopt, std::nullopt}, Num{8, "2", 2, std::nullopt},
                      Num{5000, "999", std::nullopt, std::nullopt}, Num{5000, "65535", std::nullopt, std::nullopt},
                      Num{5000, "65534", std::nullopt, 65534}, Num{5000, "1000", std::nullopt, 1000},
                      Num{5000, "5000", std::nullopt, std::nullopt}, Num{5000, "abc", std::nullopt, std::nullopt},
                      Num{5000, "12ab", std::nullopt, std::nullopt}, Num{5000, "", std::nullopt, std::nullopt}}) {
    EXPECT_EQ(acceptPlayers(c.current, c.answer), c.players) << c.answer;
    EXPECT_EQ(acceptPort(c.current, c.answer), c.port) << c.answer;
  }
  // An address is judged by its length and not by its form: 29 ones pass and 30 do not. Repeating
  // the current address counts as no change.
  EXPECT_EQ(acceptIp("127.0.0.1", std::string(30, '1')), std::nullopt);
  EXPECT_EQ(acceptIp("127.0.0.1", std::string(29, '1')), std::string(29, '1'));
  EXPECT_EQ(acceptIp("127.0.0.1", "127.0.0.1"), std::nullopt);
}

// --- the probe ---

namespace {
// A game world whose network runs over a shared switchboard under the given address. Worlds built
// on the same board can reach each other. game must stay declared before w, because members are
// initialised in that order and w refers into game.
struct ProbeWorld {
  PartyWorld game;
  testing_support::TestWorld& w = game.w;
  explicit ProbeWorld(const std::shared_ptr<Switchboard>& board, const std::string& address) {
    // The transport is set before a test calls startLan or opens a socket, so no socket of this
    // world is opened on another transport.
    Network::of(w).setTransport(Switchboard::endpoint(board, address));
    w.log().setEcho(false);
  }
};
}  // namespace

TEST(OwnAddressProbe, TheOwnBroadcastNamesTheHostsAddress) {
  auto board = std::make_shared<Switchboard>();
  ProbeWorld host(board, "10.1.0.1");
  // Sending the broadcast to the host's own address brings the probe's datagram straight back to
  // it, and the sender of that datagram is the address it wants to learn.
  Network::of(host.w).setBroadcastAddress("10.1.0.1");
  startLan(host.w, LanStart{.host = true});
  host.w.stepN(3);
  ASSERT_NE(host.w.first<Obj_LAN_Server>(), nullptr);
  EXPECT_EQ(host.w.first<Obj_LAN_Server>()->IP, "10.1.0.1");
  // The probe removes itself once it has its answer, well before the time-out.
  EXPECT_FALSE(host.w.exists<Obj_LAN_Server_GetIP>());
}

TEST(OwnAddressProbe, AForeignDatagramIsPassedOverAndTheTimeOutFallsBack) {
  auto board = std::make_shared<Switchboard>();
  ProbeWorld host(board, "10.1.0.1"), other(board, "10.1.0.9");
  Network::of(host.w).setBroadcastAddress("10.255.255.254");  // nobody hears the probe's own
  startLan(host.w, LanStart{.host = true});
  host.w.stepN(2);
  auto* probe = host.w.first<Obj_LAN_Server_GetIP>();
  ASSERT_NE(probe, nullptr);
  // Another machine's zeros, and our own address's non-zero bytes, name nothing.
  const int udp = Network::of(other.w).openUdp({.port = 40000, .lastPort = 40100}).socket;
  Network::of(other.w).sendTo(udp, Endpoint{"10.1.0.1", static_cast<std::uint16_t>(probe->port)},
                              engine::net::Bytes(kProbeBytes, 0));
  host.w.stepN(3);
  EXPECT_EQ(host.w.first<Obj_LAN_Server>()->IP, kFetchingIpText);
  // The host keeps its own network events meanwhile: a client may connect and join.
  host.w.stepN(int(kProbeTimeoutFrames));
  // Two frames, three more and the whole time-out have run since startLan, so the fall-back must
  // have acted by now.
  EXPECT_EQ(host.w.first<Obj_LAN_Server>()->IP, "10.1.0.1") << "the interface list's address";
  EXPECT_FALSE(host.w.exists<Obj_LAN_Server_GetIP>());
}

TEST(OwnAddressProbe, NoAnswerAndOnlyALoopbackGiveCouldNotGetIpWithinTheTimeOut) {
  auto board = std::make_shared<Switchboard>();
  ProbeWorld host(board, "127.0.0.1");
  Network::of(host.w).setBroadcastAddress("10.255.255.254");
  startLan(host.w, LanStart{.host = true});
  // The probe hears nothing and the only address at hand is the loopback, which other machines
  // could not join by, so the fall-back gives a text in place of an address. The five extra frames
  // leave room for the start.
  const bool done = host.w.pumpUntil([&] {
    auto* s = host.w.first<Obj_LAN_Server>();
    // The null check covers frames in which the server does not exist yet.
    return s && s->IP == kNoIpText;
  }, int(kProbeTimeoutFrames) + 5);
  EXPECT_TRUE(done);
}

TEST(LoopbackSockets, TheOwnAddressProbeOnTheLoopbackGives127001) {
  PartyWorld host;
  host.w.log().setEcho(false);
  Network::of(host.w).setBroadcastAddress("127.0.0.1");
  startLan(host.w, LanStart{.host = true, .port = 47400});
  host.w.stepN(2);
  ASSERT_NE(host.w.first<Obj_LAN_Server>(), nullptr);
  for (int i = 0; i < 200 && host.w.exists<Obj_LAN_Server_GetIP>(); ++i) {
    host.w.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(host.w.first<Obj_LAN_Server>()->IP, "127.0.0.1");
}

// --- the finder in its room ---

TEST(LobbyFinder, AnnouncementsBecomeCardsAndACardClickStartsTheWaitScreen) {
  auto board = std::make_shared<Switchboard>();
  // The second world runs no server. It only lends its address and a socket to announcements
  // written by hand.
  ProbeWorld client(board, "10.1.0.2"), hosts(board, "10.1.0.1");
  auto& g = client.game;
  auto& s = g.newParty();
  g.w.globals().set(quorvel::kMultyModeGlobal, "LAN");
  g.w.globals().set(kMultyUserTypeGlobal, kRoleClient);
  // The session's LobbyFinder decides what the lobby room makes for a client: 1 gives the finder,
  // 0 the client creator. It has to be set before the room is entered.
  s.LobbyFinder = 1;
  g.enter(kRoomLanLobby);
  auto* finder = g.w.first<Obj_LAN_ClientLobbyFinder>();
  ASSERT_NE(finder, nullptr);
  EXPECT_FALSE(g.w.exists<Obj_LAN_ClientCreator>());
  const int udp = Network::of(hosts.w).openUdp({.port = 4700, .lastPort = 4799}).socket;
  // finder is captured by reference, so once it is reassigned after the room change the same
  // lambda sends to the new finder's port.
  auto send = [&](const LobbyAnnounce& m) {
    ByteWriter b;
    writeMessage(b, m);
    Network::of(hosts.w).sendTo(udp, Endpoint{"10.1.0.2", static_cast<std::uint16_t>(finder->UDPPort)}, b.bytes());
  };
  send(announce(5000, 3, 5, "ONE"));
  send(announce(5001, 1, 7, "TWO"));
  g.w.stepN(2);
  ASSERT_EQ(g.w.count<Obj_Menu_Multiplayer_LAN_LobbyPreview>(), 2);
  auto* card = g.w.nth<Obj_Menu_Multiplayer_LAN_LobbyPreview>(0);
  // The announcement has no address field; this one comes from the sender of the datagram.
  EXPECT_EQ(card->IP, "10.1.0.1");
  EXPECT_EQ(lobbyPlayersLine(card->Players, card->MaxPlayers), "PLAYERS: 3 / 6");
  // Re-entering the lobby: the finder ends with its room and one new one listens afresh.
  g.enter(kRoomLanLobby);
  EXPECT_EQ(g.w.count<Obj_LAN_ClientLobbyFinder>(), 1);
  // The earlier finder and card pointers died with the room, so the finder is fetched again before
  // its port is read.
  finder = g.w.first<Obj_LAN_ClientLobbyFinder>();
  send(announce(5001, 1, 7, "TWO"));
  g.w.stepN(2);
  // Only "TWO" was sent this time. A second card would mean that "ONE" had survived from the old
  // finder.
  ASSERT_EQ(g.w.count<Obj_Menu_Multiplayer_LAN_LobbyPreview>(), 1);
  clickFull<Obj_Menu_Multiplayer_LAN_LobbyPreview>(g, 0);
  EXPECT_EQ(s.IP, "10.1.0.1");
  // The announced port, not the 47xx port the datagram was sent from.
  EXPECT_EQ(s.Port, 5001);
  EXPECT_TRUE(g.w.exists<Obj_LAN_ClientCreator>());
  EXPECT_FALSE(g.w.exists<Obj_LAN_ClientLobbyFinder>());
  EXPECT_EQ(g.w.count<Obj_Menu_Multiplayer_LAN_LobbyPreview>(), 0);
  // Escape on the wait screen goes back and ends it.
  g.press(engine::input::key::Escape);
  EXPECT_TRUE(g.reaches(quorvel::kRoomMultiplayer, 3));
  EXPECT_FALSE(g.w.exists<Obj_LAN_ClientCreator>());
}

// --- the way through the screens ---

TEST(LanMenus, TheHostsWayFromTheMenuToItsLobbyAndBack) {
  PartyWorld g;
  g.w.log().setEcho(false);
  g.enter(quorvel::kRoomMultiplayer);
  // The helper differs by room: clickFull aims in room coordinates and is used in the LAN rooms,
  // while this menu and the player setup go through the fixture's own click.
  g.click<Obj_Menu_Multiplayer_LAN>();
  ASSERT_TRUE(g.reaches(quorvel::kRoomLanUserType, 3));
  clickFull<Obj_Menu_Multiplayer_LAN_UserType_Server>(g);
  ASSERT_TRUE(g.reaches(quorvel::kRoomPlayersSetup, 3));
  EXPECT_EQ(g.w.globals().stringOr(kMultyUserTypeGlobal, ""), kRoleServer);
  ASSERT_TRUE(g.party());
  g.w.step();
  g.click<quorvel::Obj_Multiplayer_Menu_Next>();
  ASSERT_TRUE(g.reaches(quorvel::kRoomLanPreferences, 3));
  g.w.step();
  ASSERT_TRUE(g.w.exists<Obj_Menu_Multiplayer_ButtonServerName>());
  ASSERT_TRUE(g.w.exists<Obj_Menu_Multiplayer_ButtonPlayers>());
  ASSERT_TRUE(g.w.exists<Obj_Menu_Multiplayer_ButtonPort>());
  clickFull<Obj_Menu_Multiplayer_ButtonPort>(g);
  g.w.step();
  // The dialog opens on the button's current value, here the default port.
  EXPECT_EQ(engine::input::TextEntry::of(g.w).text(), "5000");
  answerDialog(g, "6000");
  g.w.step();
  EXPECT_EQ(g.w.first<Obj_Menu_Multiplayer_ButtonPort>()->Port, 6000);
  clickFull<Obj_Menu_Multiplayer_ButtonProfileName>(g);
  g.w.step();
  answerDialog(g, "ZED");
  g.w.step();
  EXPECT_EQ(lanProfileName(g.w), "ZED");
  clickFull<quorvel::Obj_Multiplayer_Menu_Next>(g);
  ASSERT_TRUE(g.reaches(kRoomLanLobby, 3));
  g.w.step();
  // The port typed into the dialog was held by the button; after Next it is in the session, from
  // which the lobby works. The server name was never edited and arrives as its default.
  EXPECT_EQ(g.party()->Port, 6000);
  EXPECT_EQ(g.party()->ServerName, "NEW SERVER");
  auto* server = g.w.first<Obj_LAN_Server>();
  ASSERT_NE(server, nullptr);
  EXPECT_EQ(server->PName, "ZED");
  // Re-entering the lobby with the session alive makes nothing new.
  g.enter(kRoomLanLobby);
  EXPECT_EQ(g.w.count<Obj_LAN_Server>(), 1);
  // The count alone would also pass if the server had been ended and made again, so the pointer is
  // compared too. Unlike the finder, the server outlives a room change, and Escape is what ends
  // it.
  EXPECT_EQ(g.w.first<Obj_LAN_Server>(), server);
  g.press(engine::input::key::Escape);
  EXPECT_TRUE(g.reaches(quorvel::kRoomMultiplayer, 3));
  EXPECT_FALSE(g.w.exists<Obj_LAN_Server>());
  EXPECT_FALSE(g.w.exists<Obj_LAN_Server_GetIP>());
}

TEST(LanMenus, DirectConnectReplacesTheChoiceAndLobbyFinderGoesStraightToTheLobby) {
  PartyWorld g;
  g.w.log().setEcho(false);
  // The player setup is skipped here, so the session and both globals it would leave behind are
  // made by hand before the room is entered.
  g.newParty();
  g.w.globals().set(quorvel::kMultyModeGlobal, "LAN");
  g.w.globals().set(kMultyUserTypeGlobal, kRoleClient);
  g.enter(quorvel::kRoomLanPreferences);
  ASSERT_TRUE(g.w.exists<Obj_Menu_Multiplayer_ButtonDirectConnect>());
  ASSERT_TRUE(g.w.exists<Obj_Menu_Multiplayer_ButtonLobbyFinder>());
  // Next is held back until the client has chosen a way to connect, and the choice of direct
  // connection brings it in along with the address and port buttons.
  EXPECT_FALSE(g.w.exists<quorvel::Obj_Multiplayer_Menu_Next>());
  clickFull<Obj_Menu_Multiplayer_ButtonDirectConnect>(g);
  EXPECT_FALSE(g.w.exists<Obj_Menu_Multiplayer_ButtonDirectConnect>());
  EXPECT_FALSE(g.w.exists<Obj_Menu_Multiplayer_ButtonLobbyFinder>());
  EXPECT_TRUE(g.w.exists<Obj_Menu_Multiplayer_ButtonIP>());
  EXPECT_TRUE(g.w.exists<Obj_Menu_Multiplayer_ButtonPort>());
  EXPECT_TRUE(g.w.exists<quorvel::Obj_Multiplayer_Menu_Next>());
  EXPECT_EQ(g.party()->LobbyFinder, 0);
  clickFull<quorvel::Obj_Multiplayer_Menu_Next>(g);
  ASSERT_TRUE(g.reaches(kRoomLanLobby, 3));
  // Neither value was edited, so the defaults shown on the buttons reach the session.
  EXPECT_EQ(g.party()->IP, "127.0.0.1");
  EXPECT_EQ(g.party()->Port, 5000);
  EXPECT_TRUE(g.w.exists<Obj_LAN_ClientCreator>());
  EXPECT_FALSE(g.w.exists<Obj_LAN_ClientLobbyFinder>());
  g.press(engine::input::key::Escape);
  ASSERT_TRUE(g.reaches(quorvel::kRoomMultiplayer, 3));

  // The second pass starts with a new session and sets the mode again, but not the user type: it
  // runs on the role left by the first pass.
  g.newParty();
  g.w.globals().set(quorvel::kMultyModeGlobal, "LAN");
  g.enter(quorvel::kRoomLanPreferences);
  // This button does the work of Next as well: it records the choice in the session and changes
  // the room in one click.
  clickFull<Obj_Menu_Multiplayer_ButtonLobbyFinder>(g);
  ASSERT_TRUE(g.reaches(kRoomLanLobby, 3));
  EXPECT_EQ(g.party()->LobbyFinder, 1);
  EXPECT_TRUE(g.w.exists<Obj_LAN_ClientLobbyFinder>());
  EXPECT_FALSE(g.w.exists<Obj_LAN_ClientCreator>());
  g.press(engine::input::key::Escape);
  ASSERT_TRUE(g.reaches(quorvel::kRoomMultiplayer, 3));
  EXPECT_FALSE(g.w.exists<Obj_LAN_ClientLobbyFinder>());
}
