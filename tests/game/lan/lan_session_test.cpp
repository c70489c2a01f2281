// The host's and the client's sessions over the in-process switchboard: joins, player lists,
// the lobby, the timers, inputs, departures and hostile peers. Each machine is a whole game world
// with the real party rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "../party/party_fixture.h"
#include "engine/net/network.h"
#include "engine/net/switchboard.h"
#include "game/lan/lan.h"
#include "game/lan/lan_client.h"
#include "game/lan/lan_server.h"
#include "game/lan/lan_session.h"
#include "game/party/next_button.h"
#include "game/platformer/slots.h"

using namespace quorvel::lan;
using engine::net::Bytes;
using engine::net::ByteWriter;
using engine::net::Endpoint;
using engine::net::Network;
using engine::net::Switchboard;
using testing_support::PartyWorld;

namespace {

// The one address clients and raw peers dial, so whatever should answer them, a real host, a
// squatter on its port or a fake server, has to be added under it.
constexpr const char* kHostAddress = "10.1.0.1";

// A recorder of what reaches a machine's network handler, placed by hand.
struct Heard : engine::Instance {
  std::vector<engine::AsyncEvent> events;
  // Only network events are kept; connects, disconnects, data and datagrams share this one list in
  // arrival order and are told apart by the "type" entry.
  void onAsync(const engine::AsyncEvent& e) override {
    if (e.type == "network") events.push_back(e);
  }
  // Joins the data of one connection in arrival order, so a message cut across two receives can
  // still be read whole. Datagrams and other connections are left out.
  Bytes bytesOf(int connection) const {
    Bytes out;
    for (const auto& e : events)
      if (e.connection == connection && e.data.stringOr("type", "") == "data") out.insert(out.end(), e.bytes.begin(), e.bytes.end());
    return out;
  }
  bool disconnected(int connection) const {
    return std::any_of(events.begin(), events.end(), [&](const engine::AsyncEvent& e) {
      return e.connection == connection && e.data.stringOr("type", "") == "disconnect";
    });
  }
};

// One player's computer. The accessors look the session objects up again on each call, because
// those objects come and go during a test; a null result means there is none just now.
struct Machine {
  PartyWorld game;
  // Bound to the sibling member above, so game must stay declared first. A copied Machine would
  // keep pointing into the original's world.
  testing_support::TestWorld& w = game.w;
  Network& net() { return Network::of(w); }
  Obj_LAN_Server* server() { return w.first<Obj_LAN_Server>(); }
  Obj_LAN_Client* client() { return w.first<Obj_LAN_Client>(); }
  Obj_LAN_ClientCreator* screen() { return w.first<Obj_LAN_ClientCreator>(); }
};

// A few machines on one switchboard, stepped together.
struct Lan {
  std::shared_ptr<Switchboard> board = std::make_shared<Switchboard>();
  // Held by pointer so the Machine& that add() hands out stays valid while the vector grows.
  std::vector<std::unique_ptr<Machine>> machines;
  int nextAddress = 2;

  // Puts a world on the shared switchboard but starts no session, which is also all a raw peer or
  // a fake host needs. The transport has to be set before startLan, or the session would open on
  // another network.
  Machine& add(const std::string& address) {
    machines.push_back(std::make_unique<Machine>());
    Machine& m = *machines.back();
    m.net().setTransport(Switchboard::endpoint(board, address));
    m.w.log().setEcho(false);
    // Registers the recorder's type in this world so that listen() can create one later.
    m.w.kinds().add<Heard>("LanHeard");
    return m;
  }
  Machine& host(int maxPlayers = 8, int port = 5000) {
    Machine& m = add(kHostAddress);
    startLan(m.w, LanStart{.host = true, .port = port, .maxPlayers = maxPlayers});
    // Only the host's own world runs here. Two frames are enough to reach the lobby and let its
    // first frame make the server, so callers can use server() at once.
    m.w.stepN(2);
    return m;
  }
  // A client that has joined the host (its session made and connected).
  Machine& client(int character = 0, int port = 5000) {
    Machine& m = add("10.1.0." + std::to_string(nextAddress++));
    startLan(m.w, LanStart{.host = false, .address = kHostAddress, .port = port});
    m.w.stepN(2);
    // The player's pick, made before the session starts.
    if (auto* s = quorvel::partyState(m.w)) s->slot(1).character = character;
    // The client's session is made only after the creator screen's kClientCreatorFrames; the 4
    // more cover connecting, the Join and its answer. Every machine is stepped, since the host has
    // to run to reply.
    steps(int(kClientCreatorFrames) + 4);
    return m;
  }
  // Runs one frame of each machine per round, in the order they were added, so all worlds advance
  // by the same number of frames.
  void steps(int n) {
    for (int i = 0; i < n; ++i)
      for (auto& m : machines) m->w.step();
  }
};

// A bare socket world that speaks the wire by hand (a hostile or a scripted peer).
struct RawPeer {
  Machine& m;
  int connection = -1;
  Bytes received;
  // Has to come before send(), which uses the connection number stored here. The two rounds give
  // both ends time to see the connection.
  void connect(Lan& lan, int port = 5000) {
    connection = m.net().connect(Endpoint{kHostAddress, static_cast<std::uint16_t>(port)});
    lan.steps(2);
  }
  void send(const Bytes& b) { m.net().send(connection, b); }
};

// Counts the messages of one host id in bytes from the host.
int countHostMessages(const Bytes& bytes, LanMessageId id) {
  int n = 0;
  scanReceive(bytes, PacketMarker, [](engine::net::ByteReader& r) {
    const auto at = r.position();
    (void)at;
    return readHostMessage(r);
  }, [&](const HostMessage& m) {
    if (id == LanMessageId::PlayerList && std::holds_alternative<PlayerList>(m)) ++n;
  });
  return n;
}

// Hears only what arrives after this call, so place it before the traffic under test. Persistent,
// so a room change does not remove it along with its events.
Heard& listen(Machine& m) {
  auto* h = m.w.create<Heard>(0, 0);
  h->persistent = true;
  return *h;
}

// Looks for a part of any text drawn since the last gfx clear(). Clear and step one frame first,
// or a line drawn earlier could satisfy the check.
bool drew(Machine& m, const std::string& part) {
  for (const std::string& t : m.game.gfx->texts())
    if (t.find(part) != std::string::npos) return true;
  return false;
}

// Builds one complete Join, so appending two results puts two Joins in a single send. The
// character and the port are narrowed to their wire widths: a character of 300 would go out as 44.
Bytes joinBytes(const std::string& name, int character = 1, int udpPort = 4800) {
  ByteWriter w;
  writeMessage(w, Join{OsCode::Linux, name, static_cast<std::uint8_t>(character), static_cast<std::uint16_t>(udpPort)});
  return w.bytes();
}

}  // namespace

// Three clients join one after another, so join order, row order and slot order can be checked
// against each other on all four machines.
TEST(LanHost, EachJoinReachesEveryClientWithTheSameRowsAndTheirOwnLastByte) {
  Lan lan;
  Machine& host = lan.host();
  ASSERT_NE(host.server(), nullptr);
  EXPECT_EQ(host.w.roomName(), kRoomLanLobby);
  Machine& a = lan.client(3);
  Machine& b = lan.client(5);
  Machine& c = lan.client(7);
  lan.steps(3);

  const auto& rows = host.server()->PlayersInfo;
  ASSERT_EQ(rows.size(), 4u);
  // In join order: clients[i] belongs to row i + 1, since row 0 is the host.
  std::vector<Machine*> clients = {&a, &b, &c};
  for (std::size_t i = 0; i < clients.size(); ++i) {
    Obj_LAN_Client* cl = clients[i]->client();
    ASSERT_NE(cl, nullptr) << "client " << i;
    EXPECT_EQ(cl->PlayersInfo, host.server()->wireRows()) << "client " << i << " has the host's rows";
    EXPECT_EQ(cl->MyID, rows[i + 1].connection) << "each copy ends with its recipient's own number";
    // The limit is sent as clients, not players: the default 8 less the host is 7.
    EXPECT_EQ(cl->players, 7);
    EXPECT_EQ(clients[i]->screen(), nullptr) << "the wait screen goes once connected";
  }
  EXPECT_NE(a.client()->MyID, b.client()->MyID);
  EXPECT_NE(b.client()->MyID, c.client()->MyID);
  // Slots on both sides: row i is slot i + 1.
  for (Machine* m : {&host, &a, &b, &c}) {
    quorvel::PartyState* s = quorvel::partyState(m->w);
    ASSERT_NE(s, nullptr);
    // The first client picked 3 and has row 1, hence slot 2. The checks run on the clients too,
    // because each builds its slots from the list it was sent.
    EXPECT_EQ(s->slot(2).character, 3);
    EXPECT_EQ(s->slot(3).character, 5);
    EXPECT_EQ(s->slot(4).character, 7);
    EXPECT_EQ(s->slot(5).character, quorvel::kNoCharacter);
    // The host has no connection to itself, so slot 1 carries -1 on every machine.
    EXPECT_EQ(s->slot(1).lanId, -1);
    EXPECT_EQ(s->slot(3).lanId, rows[2].connection);
  }
  EXPECT_EQ(rows[1].address, "10.1.0.2");
  EXPECT_GE(rows[1].udpPort, kFirstClientUdpPort);
}

TEST(LanHost, ThePlayerCountAndNextFollowTheJoins) {
  Lan lan;
  Machine& host = lan.host(2);
  Obj_LAN_Server* s = host.server();
  ASSERT_NE(s, nullptr);
  // players counts clients without the host: host(2) leaves room for 1, and the lobby line adds
  // the host back to show "/ 2".
  EXPECT_EQ(s->players, 1);
  EXPECT_NE(lobbyInfoLine(s->IP, s->port, int(s->PlayersInfo.size()), s->players).find("PLAYERS: 1 / 2"), std::string::npos);
  // NEXT depends on a second row: absent with the host alone, present after the first join.
  EXPECT_FALSE(host.w.exists<quorvel::Obj_Multiplayer_Menu_Next>());
  lan.client(4);
  lan.steps(2);
  EXPECT_NE(lobbyInfoLine(s->IP, s->port, int(s->PlayersInfo.size()), s->players).find("PLAYERS: 2 / 2"), std::string::npos);
  EXPECT_TRUE(host.w.exists<quorvel::Obj_Multiplayer_Menu_Next>());
  // The drawn lobby shows the same line.
  host.game.gfx->clear();
  host.w.step();
  EXPECT_TRUE(drew(host, "PLAYERS: 2 / 2"));
}

// The squatter takes port 5000 on the host's own address, so the server's search has to go one up.
// StartPort keeps the port asked for, while port holds the one really opened, which the lobby and
// the broadcast must give.
TEST(LanHost, APortInUseMovesTheServerUpAndTheLobbyAndItsBroadcastSayWhere) {
  Lan lan;
  Machine& squatter = lan.add(kHostAddress);
  ASSERT_TRUE(squatter.net().openServer(engine::net::ServerDef{.port = 5000}).ok());
  Machine& finder = lan.add("10.1.0.9");
  // The finder only opens a UDP port and never connects; what it learns of the lobby comes from
  // the announcements alone.
  const int udp = finder.net().openUdp(engine::net::UdpDef{.port = 4900}).socket;
  ASSERT_GE(udp, 0);
  Heard& heard = listen(finder);
  Machine& host = lan.host();
  ASSERT_NE(host.server(), nullptr);
  EXPECT_EQ(host.server()->port, 5001);
  EXPECT_EQ(host.server()->StartPort, 5000);
  lan.steps(3);
  // Later announcements overwrite earlier ones, so the checks below look at the newest.
  std::optional<LobbyAnnounce> got;
  for (const auto& e : heard.events)
    if (e.data.stringOr("type", "") == "datagram" && !e.bytes.empty() && e.bytes[0] == LobbyMarker) {
      // Skips the marker byte just tested; the reader expects the fields that follow it.
      engine::net::ByteReader r(std::span(e.bytes).subspan(1));
      got = readLobbyAnnounce(r);
    }
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->port, 5001);
  // players includes the host while maxClients does not, so an empty 8-player lobby announces 1
  // and 7.
  EXPECT_EQ(got->players, 1);
  EXPECT_EQ(got->maxClients, 7);
  EXPECT_EQ(got->name, kDefaultServerName);
  host.game.gfx->clear();
  host.w.step();
  EXPECT_TRUE(drew(host, "PORT: 5001"));
}

// Stands recorders in for the snapshot senders and notes the frame of each call, then compares the
// gaps between calls.
TEST(LanHost, TheTimersRunTheSendersAtTheirCadence) {
  Lan lan;
  Machine& m = lan.add(kHostAddress);
  std::vector<std::uint64_t> controllers, toDraw, particles;
  // Replaced before startLan, so that not even the first call of the session is missed.
  auto& s = snapshotSenders(m.w);
  s.controllers = [&](engine::World& w) { controllers.push_back(w.frameCount()); };
  s.toDraw = [&](engine::World& w) { toDraw.push_back(w.frameCount()); };
  s.particles = [&](engine::World& w) { particles.push_back(w.frameCount()); };
  startLan(m.w, LanStart{});
  m.w.step();
  m.w.step();  // the lobby's first frame makes the server
  ASSERT_NE(m.server(), nullptr);
  const std::uint64_t made = m.w.frameCount();
  RawPeer peer{lan.add("10.1.0.5")};
  Heard& heard = listen(peer.m);
  peer.connect(lan);
  peer.send(joinBytes("Raw"));
  lan.steps(120);
  // Turns world frame numbers into distances from the frame in which the server was made, so
  // frames spent on starting up do not matter.
  auto offsets = [&](const std::vector<std::uint64_t>& v) {
    std::vector<int> out;
    for (auto f : v) out.push_back(int(f - made));
    return out;
  };
  const auto d = offsets(toDraw), c = offsets(controllers), p = offsets(particles);
  // The lower bounds stop the test on an empty or short record, on which d[0] could not be read
  // and the gap loops would pass without checking anything.
  ASSERT_GE(d.size(), 100u);
  // The frame the server is made in is its first: the snapshots start in its 5th.
  EXPECT_EQ(d[0], 4);
  for (std::size_t i = 1; i < d.size(); ++i) EXPECT_EQ(d[i] - d[i - 1], 1) << "every frame";
  ASSERT_GE(c.size(), 50u);
  EXPECT_EQ(c[0], 4);
  for (std::size_t i = 1; i < c.size(); ++i) EXPECT_EQ(c[i] - c[i - 1], 2) << "every second frame";
  ASSERT_GE(p.size(), 50u);
  for (std::size_t i = 1; i < p.size(); ++i) EXPECT_EQ(p[i] - p[i - 1], 2) << "every second frame";
  // The player list: once after the Join, then every 50 frames of the lobby.
  const int lists = countHostMessages(heard.bytesOf(peer.connection), LanMessageId::PlayerList);
  // A period of 50 fits twice into the 120 frames, and a third list would come only at 150. With
  // the answer to the Join that makes 3.
  EXPECT_EQ(lists, 1 + 2) << "the Join's, then two timed ones in 120 frames";
}

// The server outlives the lobby, so its port still accepts; what is tested is that a latecomer is
// dropped and its Join adds no row to the host's own.
TEST(LanHost, AConnectionDuringAMinigameIsClosedAtOnce) {
  Lan lan;
  Machine& host = lan.host();
  host.w.gotoRoom("Room_Multiplayer_Minigames_TheBoulder");
  host.w.stepN(2);
  ASSERT_NE(host.server(), nullptr) << "the session lives across rooms";
  RawPeer peer{lan.add("10.1.0.5")};
  Heard& heard = listen(peer.m);
  peer.connect(lan);
  peer.send(joinBytes("Late"));
  lan.steps(3);
  EXPECT_TRUE(heard.disconnected(peer.connection));
  EXPECT_EQ(host.server()->PlayersInfo.size(), 1u);
}

// Rows are compacted in the lobby, where nothing hangs on a slot yet: when the first of three
// clients goes, the second moves from slot 3 to 2 and the third from 4 to 3.
TEST(LanHost, DepartureInTheLobbyMovesTheRowsUp) {
  Lan lan;
  Machine& host = lan.host();
  Machine& a = lan.client(1);
  Machine& b = lan.client(2);
  Machine& c = lan.client(3);
  lan.steps(2);
  // Noted before the departure, since a client is known by its connection number and its row index
  // is about to change.
  const int bId = b.client()->MyID, cId = c.client()->MyID;
  // Destroying the session object is how a client leaves here; its world keeps running without it.
  a.w.with<Obj_LAN_Client>([](Obj_LAN_Client& cl) { cl.destroySelf(); });
  lan.steps(3);
  const auto& rows = host.server()->PlayersInfo;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].connection, bId);
  EXPECT_EQ(rows[2].connection, cId);
  EXPECT_EQ(b.client()->PlayersInfo.size(), 3u) << "the remaining clients got the new list";
  EXPECT_EQ(c.client()->PlayersInfo, host.server()->wireRows());
  quorvel::PartyState* s = quorvel::partyState(host.w);
  EXPECT_EQ(s->slot(2).character, 2);
  EXPECT_EQ(s->slot(2).lanId, bId);
  EXPECT_EQ(s->slot(4).character, quorvel::kNoCharacter) << "the slot past the last row empties";
  // The clients have to clear the freed slot as well, or a shorter list would leave the third
  // player standing twice.
  EXPECT_EQ(quorvel::partyState(c.w)->slot(4).character, quorvel::kNoCharacter);
  EXPECT_FALSE(quorvel::playerSlots(host.w).joined(4));

  // The last clients leave: NEXT goes.
  b.w.with<Obj_LAN_Client>([](Obj_LAN_Client& cl) { cl.destroySelf(); });
  c.w.with<Obj_LAN_Client>([](Obj_LAN_Client& cl) { cl.destroySelf(); });
  lan.steps(3);
  EXPECT_EQ(host.server()->PlayersInfo.size(), 1u);
  EXPECT_FALSE(host.w.exists<quorvel::Obj_Multiplayer_Menu_Next>());
}

// Scores belong to slots, so in mid-party a departed row stays with connection -1 instead of
// letting the others move up into its points. The row is dropped only when the host is back in the
// lobby.
TEST(LanHost, DepartureDuringAPartyKeepsTheRowMarkedAndEverySlot) {
  Lan lan;
  Machine& host = lan.host();
  Machine& a = lan.client(1);
  Machine& b = lan.client(2);
  lan.steps(2);
  quorvel::PartyState* s = quorvel::partyState(host.w);
  // Different points per slot, so a wrongly shifted row would show up as 1 instead of 3 in slot 2.
  s->slot(2).points = 3;
  s->slot(3).points = 1;
  const int bId = b.client()->MyID;
  host.w.gotoRoom("Room_Multiplayer_Minigames_ScoreTable");
  lan.steps(2);
  a.w.with<Obj_LAN_Client>([](Obj_LAN_Client& cl) { cl.destroySelf(); });
  lan.steps(3);
  const auto& rows = host.server()->PlayersInfo;
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[1].connection, -1) << "marked gone, kept in place";
  EXPECT_EQ(rows[2].connection, bId);
  EXPECT_EQ(host.server()->clientConnections(), std::vector<int>{bId}) << "the senders skip the departed row";
  EXPECT_EQ(s->slot(2).character, 1);
  EXPECT_EQ(s->slot(2).points, 3);
  EXPECT_EQ(s->slot(2).lanId, -1);
  EXPECT_EQ(s->slot(3).lanId, bId);
  EXPECT_EQ(b.client()->PlayersInfo.size(), 3u);
  // The other clients get the marked row too, which keeps their row and slot numbers equal to the
  // host's.
  EXPECT_EQ(b.client()->PlayersInfo[1].connection, -1);

  // Back in the lobby after the party, the departed row goes.
  host.w.gotoRoom(kRoomLanLobby);
  lan.steps(3);
  ASSERT_EQ(host.server()->PlayersInfo.size(), 2u);
  EXPECT_EQ(host.server()->PlayersInfo[1].connection, bId);
  // Now the compaction takes place: the remaining client moves from slot 3 to slot 2 and slot 3
  // empties.
  EXPECT_EQ(s->slot(2).lanId, bId);
  EXPECT_EQ(s->slot(3).character, quorvel::kNoCharacter);
}

// Follows one key from the client's keyboard over the wire into the controls the host reads for
// slot 2.
TEST(LanHost, HeldRightOnAClientIsSlotTwosWrittenRightOnTheHost) {
  Lan lan;
  Machine& host = lan.host();
  Machine& a = lan.client(1);
  lan.steps(2);
  // Inputs are not sent from the lobby, so the client has to be in a room that sends them. The
  // host can stay where it is.
  a.w.gotoRoom("Room_Multiplayer_Minigames_ScoreTable");
  a.game.in.hold(engine::input::key::D);
  lan.steps(4);
  quorvel::ControlSource* src = quorvel::playerSlots(host.w).source(2);
  ASSERT_NE(dynamic_cast<quorvel::WrittenControls*>(src), nullptr);
  EXPECT_TRUE(quorvel::controlsOf(host.w, 2).right);
  EXPECT_FALSE(quorvel::controlsOf(host.w, 2).left);
  // A release has to travel as well; otherwise the host would keep the last written state and the
  // player would run on.
  a.game.in.release(engine::input::key::D);
  lan.steps(3);
  EXPECT_FALSE(quorvel::controlsOf(host.w, 2).right);
}

TEST(LanHost, HostilePeersLeaveTheHostRunningWithItsRows) {
  Lan lan;
  Machine& host = lan.host();
  Machine& friendly = lan.client(6);
  lan.steps(2);
  // A copy, not a reference, so it can be compared with the rows after all the peers have had
  // their turn.
  const auto before = host.server()->wireRows();
  ASSERT_EQ(before.size(), 2u);

  // One peer joins twice in one receive and again later.
  RawPeer dup{lan.add("10.1.0.20")};
  dup.connect(lan);
  // Both Joins sit in one buffer, so the host must notice the second while still working through
  // the same receive and not only on the next one.
  Bytes twice = joinBytes("Dup");
  const Bytes again = joinBytes("Dup2");
  twice.insert(twice.end(), again.begin(), again.end());
  dup.send(twice);
  lan.steps(2);
  dup.send(joinBytes("Dup3"));
  lan.steps(2);
  // The host, the friendly client and one row for this peer; the name stays that of the first
  // Join.
  EXPECT_EQ(host.server()->PlayersInfo.size(), 3u) << "one Join per connection";
  EXPECT_EQ(host.server()->PlayersInfo[2].name, "Dup");

  // Another sends a name that never ends, Inputs with odd bytes, a huge character and garbage.
  RawPeer junk{lan.add("10.1.0.21")};
  Heard& junkHeard = listen(junk.m);
  junk.connect(lan);
  // The name has no terminator, so this Join can never be completed and must not produce a row
  // however much of it arrives.
  Bytes noEnd = {PacketMarker, 0, 2};
  noEnd.insert(noEnd.end(), 70000, 'x');
  junk.send(noEnd);
  junk.send(Bytes{PacketMarker, 1, 7, 200, 255, 133, 133, 0xFF, 0xFE, PacketMarker, 9, 9});
  lan.steps(2);
  EXPECT_EQ(host.server()->PlayersInfo.size(), 3u);

  // A silent connection is let go after its wait.
  RawPeer silent{lan.add("10.1.0.22")};
  Heard& silentHeard = listen(silent.m);
  silent.connect(lan);
  // The wait runs from each connection's start, so the junk peer, connected earlier, has used up
  // its own by now too. The 2 extra frames let the disconnect arrive.
  lan.steps(kJoinWaitFrames + 2);
  EXPECT_TRUE(silentHeard.disconnected(silent.connection));
  EXPECT_TRUE(junkHeard.disconnected(junk.connection)) << "the junk peer never joined either";

  // Joins past the player limit from fresh connections are refused.
  std::vector<std::unique_ptr<RawPeer>> crowd;
  // With three rows taken, eight more would make 11, past the 8 this host was started with.
  for (int i = 0; i < 8; ++i) {
    crowd.push_back(std::make_unique<RawPeer>(RawPeer{lan.add("10.1.1." + std::to_string(i + 1))}));
    crowd.back()->connect(lan);
    // 300 % 256 is 44, the byte a character of 300 would become on the wire. Whatever a peer
    // sends, the rows checked below must hold valid party characters.
    crowd.back()->send(joinBytes("Crowd" + std::to_string(i), 300 % 256));
    lan.steps(2);
  }
  EXPECT_LE(host.server()->PlayersInfo.size(), std::size_t(kMaxPlayers));
  for (const HostRow& r : host.server()->PlayersInfo) EXPECT_TRUE(quorvel::isPartyCharacter(r.character));
  EXPECT_EQ(host.server()->wireRows()[1], before[1]) << "the friendly client's row stands";
  EXPECT_NE(friendly.client(), nullptr);
  EXPECT_EQ(host.w.roomName(), kRoomLanLobby);
}

// The host here is a bare server socket with no session behind it, so each byte the client
// receives is chosen by the test.
TEST(LanClient, AHostileHostCannotGrowOrPoisonTheClient) {
  Lan lan;
  Machine& fake = lan.add(kHostAddress);
  const int server = fake.net().openServer(engine::net::ServerDef{.port = 5000}).socket;
  ASSERT_GE(server, 0);
  // Placed before the client joins, because the connection number needed for sending comes from
  // its connect event.
  Heard& heard = listen(fake);
  Machine& c = lan.client(4);
  ASSERT_NE(c.client(), nullptr);
  int conn = -1;
  for (const auto& e : heard.events)
    if (e.data.stringOr("type", "") == "connect") conn = e.connection;
  ASSERT_GT(conn, 0);
  // A list of 255 rows, a NaN countdown, a room that does not exist, then a fair list.
  ByteWriter w;
  // Written field by field to claim 255 rows: a count, then per row a signed connection, a system
  // code, a name and a character, and at the end the recipient's own number.
  w.u8(PacketMarker);
  w.u8(0);
  w.u8(7);
  w.u8(255);
  for (int i = 0; i < 255; ++i) {
    w.s8(1);
    w.u8(2);
    w.str("R");
    w.u8(1);
  }
  w.u8(1);
  writeMessage(w, ScoreTimer{std::nanf("")});
  writeMessage(w, ChangeRoom{"Room_Nowhere"});
  writeMessage(w, PlayerList{7, {PlayerRow{-1, OsCode::Linux, "H", 2}, PlayerRow{9, OsCode::Linux, "Me", 4}}, 9});
  // Everything goes out in one send with the fair list last. Ending with its 2 rows and number 9
  // shows that the client read on past the bad messages and kept nothing of the 255 rows.
  fake.net().send(conn, w.bytes());
  lan.steps(3);
  ASSERT_NE(c.client(), nullptr);
  EXPECT_EQ(c.client()->PlayersInfo.size(), 2u);
  EXPECT_EQ(c.client()->MyID, 9);
  EXPECT_NE(c.w.roomName(), "Room_Nowhere");
  EXPECT_EQ(c.w.roomName(), kRoomLanLobby);
}

// While waiting, the screen shows one of the wait lines. When its timer runs out the connect
// fails, the text changes to the error, and no session object is left behind.
TEST(LanClient, WithNoHostTheConnectErrorShowsAndStays) {
  Lan lan;
  Machine& c = lan.add("10.1.0.2");
  startLan(c.w, LanStart{.host = false, .address = kHostAddress, .port = 5000});
  c.w.stepN(2);
  ASSERT_NE(c.screen(), nullptr);
  EXPECT_EQ(std::count(waitLines().begin(), waitLines().end(), c.screen()->TEXT), 1);
  c.w.stepN(int(kClientCreatorFrames) + 3);
  EXPECT_EQ(c.client(), nullptr);
  ASSERT_NE(c.screen(), nullptr);
  EXPECT_EQ(c.screen()->TEXT, kConnectFailedText);
  // Long enough to show that the timer does not start over and that the error text is not replaced
  // by another wait line.
  c.w.stepN(100);
  EXPECT_EQ(c.client(), nullptr) << "no retry";
  EXPECT_EQ(c.screen()->TEXT, kConnectFailedText);
  c.game.press(engine::input::key::Escape);
  c.w.step();
  EXPECT_EQ(c.w.roomName(), quorvel::kRoomMultiplayer) << "Escape leads back to the multiplayer menu";
}

TEST(LanClient, InputsGoOnlyInTheMinigamesAndTheScoreTable) {
  Lan lan;
  Machine& fake = lan.add(kHostAddress);
  ASSERT_GE(fake.net().openServer(engine::net::ServerDef{.port = 5000}).socket, 0);
  Heard& heard = listen(fake);
  Machine& c = lan.client();
  int conn = -1;
  for (const auto& e : heard.events)
    if (e.data.stringOr("type", "") == "connect") conn = e.connection;
  // Counts the Inputs that reach the fake host during 10 frames in the given room.
  auto inputsIn = [&](const std::string& room) {
    c.w.gotoRoom(room);
    lan.steps(2);
    // Cleared only after two frames in the new room, so Inputs sent from the room before are not
    // counted.
    heard.events.clear();
    lan.steps(10);
    int n = 0;
    scanReceive(heard.bytesOf(conn), PacketMarker, [](engine::net::ByteReader& r) { return readClientMessage(r); },
                [&](const ClientMessage& m) { n += std::holds_alternative<Inputs>(m) ? 1 : 0; });
    return n;
  };
  EXPECT_EQ(inputsIn(kRoomLanLobby), 0);
  EXPECT_EQ(inputsIn(kGameSettingsRoom.data()), 0);
  EXPECT_EQ(inputsIn(quorvel::kRoomGamesSetup), 0);
  EXPECT_EQ(inputsIn(quorvel::kRoomScoreTable), 10) << "every frame";
  EXPECT_EQ(inputsIn("Room_Multiplayer_Minigames_ShyFloor"), 10);
}

// On a client slot 1 holds the host's character, so the player's own pick has to be kept aside
// while connected and put back when the connection ends.
TEST(LanClient, TheHostGoingAwayShowsTheConnectionErrorAndRestoresTheOwnCharacter) {
  Lan lan;
  Machine& host = lan.host();
  Machine& c = lan.client(9);
  lan.steps(2);
  EXPECT_EQ(quorvel::partyState(c.w)->slot(1).character, 0) << "the host's character after the list";
  host.w.with<Obj_LAN_Server>([](Obj_LAN_Server& s) { s.destroySelf(); });
  lan.steps(3);
  EXPECT_EQ(c.client(), nullptr);
  ASSERT_NE(c.screen(), nullptr);
  EXPECT_EQ(c.screen()->TEXT, kConnectFailedText);
  EXPECT_EQ(quorvel::partyState(c.w)->slot(1).character, 9) << "the player's own pick again";
  EXPECT_FALSE(quorvel::partyLan(c.w).isClient(c.w));
}

// Drives the host through the hooks the party rooms use and reads the results on the client.
TEST(LanClient, TheHostsMessagesReachThePartyAndTheRoom) {
  Lan lan;
  Machine& host = lan.host();
  Machine& c = lan.client(2);
  lan.steps(2);
  quorvel::PartyLan& hooks = quorvel::partyLan(host.w);
  ASSERT_TRUE(hooks.isHost(host.w));
  ASSERT_TRUE(quorvel::partyLan(c.w).isClient(c.w));
  hooks.sendPartySetup(host.w, "Minigames", 5, {"Coloryze", "ShyFloor"});
  lan.steps(2);
  EXPECT_EQ(c.client()->properties.MinigamesList, (std::vector<std::string>{"Coloryze", "ShyFloor"}));
  EXPECT_EQ(c.client()->properties.Rounds, 5);
  quorvel::PartyState* s = quorvel::partyState(host.w);
  s->slot(1).points = 2;
  s->slot(2).points = 4;
  // Unlike the 5 rounds of the setup message, so the checks can tell the two apart: the setup
  // lands in the session's properties, the scores message in the party state.
  s->Rounds = 0;
  s->PlayedRounds = 6;
  Scr_Multiplayer_LAN_ServerSendMultiScores(host.w);
  // The requested room is not where either side ends up: the host goes on to the games setup,
  // while the client is sent to the settings room.
  hooks.changeRoom(host.w, quorvel::kRoomChooseGameType);
  lan.steps(2);
  EXPECT_EQ(host.w.roomName(), quorvel::kRoomGamesSetup);
  EXPECT_EQ(c.w.roomName(), kGameSettingsRoom);
  quorvel::PartyState* cs = quorvel::partyState(c.w);
  EXPECT_EQ(cs->slot(2).points, 4);
  EXPECT_EQ(cs->Rounds, 0);
  EXPECT_EQ(cs->PlayedRounds, 6);
}

// Only the list depends on the size comparison; mode and rounds are taken from every setup. Going
// from two games to one replaces the list, and going from one to none empties it.
TEST(LanClient, PartySetupReplacesTheListOnlyWhenItsSizeChanges) {
  struct Case {
    std::vector<std::string> before, sent, after;
  };
  const std::vector<Case> cases = {
      {{}, {"Coloryze"}, {"Coloryze"}},
      {{"Coloryze"}, {"ShyFloor"}, {"Coloryze"}},  // same size: unchanged
      {{"Coloryze"}, {"Coloryze", "ShyFloor"}, {"Coloryze", "ShyFloor"}},
      {{"Coloryze", "ShyFloor"}, {"ShyFloor"}, {"ShyFloor"}},
      {{"A"}, {}, {}},
  };
  for (const Case& c : cases) {
    GameProperties p;
    p.MinigamesList = c.before;
    applyPartySetup(p, PartySetup{"Minigames", 3, c.sent});
    EXPECT_EQ(p.MinigamesList, c.after);
    EXPECT_EQ(p.GameMode, "Minigames");
    EXPECT_EQ(p.Rounds, 3);
  }
}

// The arguments are bytes and frames at 30 frames a second: 90 frames are 3 seconds, 4500 / 90 is
// 50 bytes a step, 4500 / 3 is 1.50KB a second, and 60 times that is 90KB a minute. A KB is 1000
// bytes here.
TEST(LanClient, TheDataMeterReadsInItsUnits) {
  const auto lines = dataMeterLines(4500, 90);
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "TIEMPO TRANSCURRIDO: 3segs");
  EXPECT_EQ(lines[2], "DATOS TOTALES RECIBIDOS: 4.50KB");
  EXPECT_EQ(lines[3], "PROMEDIO DATOS RECIBIDOS (STEP): 50Bytes/step");
  EXPECT_EQ(lines[4], "PROMEDIO DATOS RECIBIDOS (SEG): 1.50KB/seg");
  EXPECT_EQ(lines[5], "PROMEDIO DATOS RECIBIDOS (MIN): 90KB/min");
  EXPECT_EQ(dataMeterLines(2500000, 30)[2], "DATOS TOTALES RECIBIDOS: 2.50MB");
}

TEST(LanErrors, TheStartFailuresShowTheirScreens) {
  {
    Lan lan;
    Machine& m = lan.add(kHostAddress);
    engine::services::platform(m.w).networkConnected = false;
    startLan(m.w, LanStart{});
    m.w.stepN(2);
    EXPECT_EQ(m.server(), nullptr);
    ASSERT_NE(m.screen(), nullptr);
    EXPECT_EQ(m.screen()->TEXT, kNoNetworkText);
    // Runs past the time at which a waiting screen would make a client, which an error screen must
    // not do.
    m.w.stepN(int(kClientCreatorFrames) + 2);
    EXPECT_EQ(m.client(), nullptr) << "the error screen's timer is stopped";
  }
  {
    Lan lan;
    Machine& m = lan.add(kHostAddress);
    // Takes every UDP port a host may use. Giving the same first and last port pins each socket to
    // that port, so none moves on to one the loop has still to open.
    for (int p = kFirstHostUdpPort; p <= kLastHostUdpPort; ++p)
      ASSERT_TRUE(m.net().openUdp(engine::net::UdpDef{.port = std::uint16_t(p), .lastPort = std::uint16_t(p)}).ok());
    startLan(m.w, LanStart{});
    m.w.stepN(2);
    EXPECT_EQ(m.server(), nullptr);
    ASSERT_NE(m.screen(), nullptr);
    EXPECT_EQ(m.screen()->TEXT, kNoUdpHostText);
    // A failed start must not leave the machine marked as host, since the party asks this hook
    // which role it has.
    EXPECT_FALSE(quorvel::partyLan(m.w).isHost(m.w));
  }
  EXPECT_EQ(noTcpPortText(5000, 65534),
            "SERVER COULD NOT BE SET UP.#GO BACK AND TRY AGAIN LATER. DETAILED ERROR INFO:#COULD NOT CONNECT TO ANY "
            "PORT TESTED. PORTS TESTED FROM 5000 TO 65534");
}

// Over the system's sockets on the loopback (bounded by frames, a millisecond apart).
TEST(LoopbackSockets, ALanClientMeetsItsHostAndFailsAgainstNone) {
  // No switchboard is set on these machines, so they use the system's sockets. They are not in a
  // Lan either, so the recorder type is registered by hand.
  Machine host, client, orphan;
  for (Machine* m : {&host, &client, &orphan}) m->w.kinds().add<Heard>("LanHeard");
  startLan(host.w, LanStart{.host = true, .port = 47321});
  host.w.stepN(2);
  ASSERT_NE(host.server(), nullptr);
  // Read back from the server, which may have moved up if 47321 was taken.
  const int port = host.server()->port;
  startLan(client.w, LanStart{.host = false, .address = "127.0.0.1", .port = port});
  // Nothing listens one port below the first the host tried (the search only goes up).
  startLan(orphan.w, LanStart{.host = false, .address = "127.0.0.1", .port = 47320});
  // Steps all three worlds until the condition holds or n frames have passed. The pause gives the
  // system time to deliver, and the last done() also counts a condition met in the final frame.
  auto frames = [&](int n, const std::function<bool()>& done) {
    for (int i = 0; i < n && !done(); ++i) {
      for (Machine* m : {&host, &client, &orphan}) m->w.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  };
  EXPECT_TRUE(frames(600, [&] { return host.server()->PlayersInfo.size() == 2 && client.client() &&
                                       client.client()->PlayersInfo.size() == 2; }));
  EXPECT_EQ(client.client()->MyID, host.server()->PlayersInfo[1].connection);
  // The orphan has been stepped all along, so these 50 frames come on top of those the other two
  // needed to meet.
  EXPECT_TRUE(frames(50, [&] { return orphan.screen() && orphan.screen()->TEXT == kConnectFailedText; }));
  EXPECT_EQ(orphan.client(), nullptr);
}
