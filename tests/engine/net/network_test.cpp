// The network's ids, limits, port searches and events, over the in-process switchboard so every
// delivery lands at the receiver's next frame.
#include "engine/net/network.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/net/switchboard.h"
#include "net_world.h"

using engine::net::Bytes;
using engine::net::Endpoint;
using engine::net::Network;
using engine::net::ServerDef;
using engine::net::Switchboard;
using engine::net::UdpDef;
using net_testing::bytesOf;
using net_testing::NetWorld;

namespace {

// One switchboard shared by the worlds of a test, each attached under its own address. The tests
// attach a world before it opens or connects anything, so its sockets live on the board and two
// worlds can hold the same port number at different addresses.
struct Lan {
  std::shared_ptr<Switchboard> board = std::make_shared<Switchboard>();
  void attach(NetWorld& w, const std::string& address) { w.net().setTransport(Switchboard::endpoint(board, address)); }
};

TEST(Network, ConnectDataAndDisconnectArriveWithTheConnectionsIdsBeforeTheBeginStep) {
  Lan lan;
  NetWorld host, client;
  lan.attach(host, "127.0.10.1");
  lan.attach(client, "127.0.10.2");
  const engine::net::Opened server = host.net().openServer(ServerDef{.port = 5000});
  ASSERT_TRUE(server.ok());
  EXPECT_EQ(server.port, 5000);
  EXPECT_GE(server.socket, engine::net::kFirstSocketId) << "sockets never look like connections";

  // The id comes back at once, before the outcome is known; the outcome follows as a connect or
  // connect_failed event when the world steps.
  const int mine = client.net().connect(Endpoint{"127.0.10.1", 5000});
  EXPECT_EQ(mine, 1);
  host.step();
  client.step();
  ASSERT_EQ(host.heard("connect").size(), 1u);
  const auto accepted = host.heard("connect")[0];
  // Ids are handed out by each world for itself. Both ends call this connection 1 here, but the
  // two numbers are unrelated, and a host must answer with the id from its own event.
  EXPECT_EQ(accepted.connection, 1);
  EXPECT_EQ(accepted.socket, server.socket);
  EXPECT_EQ(accepted.ip, "127.0.10.2");
  ASSERT_EQ(client.heard("connect").size(), 1u);
  EXPECT_EQ(client.heard("connect")[0].connection, mine);
  EXPECT_EQ(client.heard("connect")[0].socket, -1) << "a connection asked for has no server";
  EXPECT_EQ(client.heard("connect")[0].port, 5000);

  // Holds zeros and a byte above 127, so treating the data as text would not give it back whole.
  const Bytes hello = {133, 0, 1, 'K', 0};
  EXPECT_TRUE(client.net().send(mine, hello));
  EXPECT_TRUE(host.net().send(accepted.connection, bytesOf("back")));
  host.step();
  client.step();
  ASSERT_EQ(host.heard("data").size(), 1u);
  EXPECT_EQ(host.heard("data")[0].connection, accepted.connection);
  EXPECT_EQ(host.heard("data")[0].bytes, hello);
  // The recorder stamps events and begin steps with the world's frameCount(), so equal numbers
  // place the delivery in the last frame stepped.
  EXPECT_EQ(host.heard("data")[0].frame, host.recorder->beginSteps.back()) << "delivered in the frame, before its begin step";
  ASSERT_EQ(client.heard("data").size(), 1u);
  EXPECT_EQ(client.heard("data")[0].bytes, bytesOf("back"));

  client.net().close(mine);
  // The id is dead as soon as close returns, with no step in between; the other end learns of it
  // in its own next step.
  EXPECT_FALSE(client.net().send(mine, hello));
  host.step();
  client.step();
  ASSERT_EQ(host.heard("disconnect").size(), 1u);
  EXPECT_EQ(host.heard("disconnect")[0].connection, accepted.connection);
  EXPECT_FALSE(host.net().isOpen(accepted.connection));
  EXPECT_TRUE(client.heard("disconnect").empty()) << "closing a socket reports nothing to its owner";
}

TEST(Network, AServerTakesNoMoreThanItsClientLimit) {
  Lan lan;
  NetWorld host;
  lan.attach(host, "127.0.10.1");
  const int server = host.net().openServer(ServerDef{.port = 5000, .maxClients = 2}).socket;
  // Held by pointer, so a growing vector moves the pointers and the worlds stay where they are.
  std::vector<std::unique_ptr<NetWorld>> clients;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<NetWorld>());
    lan.attach(*clients.back(), "127.0.10." + std::to_string(10 + i));
    clients.back()->net().connect(Endpoint{"127.0.10.1", 5000});
    // Stepping the host after each request makes it take them in order, so the client over the
    // limit is surely the third.
    host.step();
  }
  for (auto& c : clients) c->step();
  // The refused client raises no connect event at the host; it shows there as a log entry instead.
  EXPECT_EQ(host.heard("connect").size(), 2u);
  EXPECT_EQ(host.net().clientsOf(server), 2);
  EXPECT_EQ(host.log().countCode("net.server_full"), 1u);
  EXPECT_TRUE(clients[0]->heard("disconnect").empty());
  EXPECT_EQ(clients[2]->heard("disconnect").size(), 1u) << "the third is closed at once";

  // When one leaves, the next comes in.
  clients[0]->net().close(1);
  // The host has to step before the next request, as it is in this step that it hears of the
  // leaving client and frees the place.
  host.step();
  clients[2]->net().connect(Endpoint{"127.0.10.1", 5000});
  host.step();
  // The recorder keeps its events for the whole test, so this is the first two connects plus the
  // new one.
  EXPECT_EQ(host.heard("connect").size(), 3u);
}

TEST(Network, ConnectionIdsGoOneTo127InTurnAndComeBackOnlyAfterTheOthers) {
  Lan lan;
  NetWorld host, client;
  lan.attach(host, "127.0.10.1");
  lan.attach(client, "127.0.10.2");
  // A limit above 127 leaves the ids, not the server's places, as what runs out.
  host.net().openServer(ServerDef{.port = 5000, .maxClients = 200});
  std::vector<int> ids;
  for (int i = 0; i < 127; ++i) ids.push_back(client.net().connect(Endpoint{"127.0.10.1", 5000}));
  for (int i = 0; i < 127; ++i) EXPECT_EQ(ids[i], i + 1);
  // Running out of ids is answered at once with -1 and a log entry, not with a connect_failed
  // event to wait for.
  EXPECT_EQ(client.net().connect(Endpoint{"127.0.10.1", 5000}), -1) << "no 128th";
  EXPECT_TRUE(client.log().has("net.no_connection_id"));
  host.step();
  EXPECT_EQ(host.heard("connect").size(), 127u);
  for (const auto& h : host.heard("connect")) {
    EXPECT_GE(h.connection, 1);
    EXPECT_LE(h.connection, 127);
  }
  client.net().close(5);
  client.net().close(9);
  // The last id given was 127, so the search wraps to 1, passes 1 to 4 as taken and stops at 5.
  EXPECT_EQ(client.net().connect(Endpoint{"127.0.10.1", 5000}), 5) << "the first free one after the last handed out";
  client.net().close(3);
  // The search goes on from 6 and finds 9, although 3 is free and lower. The next one runs from 10
  // to 127, wraps around and reaches 3. An id just closed is thus not reused while others are free
  // ahead of it.
  EXPECT_EQ(client.net().connect(Endpoint{"127.0.10.1", 5000}), 9);
  EXPECT_EQ(client.net().connect(Endpoint{"127.0.10.1", 5000}), 3);
}

TEST(Network, PortsAreSearchedOverTheirRange) {
  Lan lan;
  NetWorld host;
  lan.attach(host, "127.0.10.1");
  // The same range is asked for four times on one address: three ports serve three servers, and
  // the fourth finds none left.
  const auto a = host.net().openServer(ServerDef{.port = 5000, .lastPort = 5002});
  const auto b = host.net().openServer(ServerDef{.port = 5000, .lastPort = 5002});
  const auto c = host.net().openServer(ServerDef{.port = 5000, .lastPort = 5002});
  const auto d = host.net().openServer(ServerDef{.port = 5000, .lastPort = 5002});
  EXPECT_EQ(a.port, 5000);
  EXPECT_EQ(b.port, 5001) << "a port held: the next";
  EXPECT_EQ(c.port, 5002);
  EXPECT_FALSE(d.ok());
  EXPECT_EQ(d.port, 5002) << "the last port tried, for the error text";
  EXPECT_TRUE(host.log().has("net.no_server_port"));

  // With nothing set, the search starts at 4700, and the second socket moves on to 4701.
  const auto u1 = host.net().openUdp(UdpDef{});
  const auto u2 = host.net().openUdp(UdpDef{});
  EXPECT_EQ(u1.port, 4700);
  EXPECT_EQ(u2.port, 4701);
  // Both ports of this range are held by u1 and u2, so there is no socket to return.
  EXPECT_EQ(host.net().openUdp(UdpDef{.port = 4700, .lastPort = 4701}).socket, -1);
  host.net().close(u1.socket);
  EXPECT_EQ(host.net().openUdp(UdpDef{.port = 4700, .lastPort = 4701}).port, 4700) << "a closed socket's port is free";
}

TEST(Network, DatagramsCarryTheirSenderAndBroadcastsReachEveryListener) {
  Lan lan;
  NetWorld host, finderA, finderB;
  lan.attach(host, "127.0.10.1");
  lan.attach(finderA, "127.0.10.2");
  lan.attach(finderB, "127.0.10.3");
  const auto hostUdp = host.net().openUdp(UdpDef{.port = 4700, .lastPort = 4799});
  const auto a = finderA.net().openUdp(UdpDef{.port = 4900, .lastPort = 4999});
  const auto b = finderB.net().openUdp(UdpDef{.port = 4900, .lastPort = 4999});
  EXPECT_EQ(a.port, 4900);
  EXPECT_EQ(b.port, 4900) << "another machine, the same port";

  EXPECT_TRUE(finderA.net().sendTo(a.socket, Endpoint{"127.0.10.1", hostUdp.port}, bytesOf("hi")));
  host.step();
  ASSERT_EQ(host.heard("datagram").size(), 1u);
  const auto got = host.heard("datagram")[0];
  EXPECT_EQ(got.socket, hostUdp.socket);
  // A datagram belongs to no connection; its sender is known by address and port alone, which is
  // where an answer would be sent.
  EXPECT_EQ(got.connection, -1);
  EXPECT_EQ(got.ip, "127.0.10.2");
  EXPECT_EQ(got.port, 4900);
  EXPECT_EQ(got.bytes, bytesOf("hi"));

  // One send to a port number, not to an address: both finders listen on 4900 and get their own
  // copy.
  EXPECT_TRUE(host.net().broadcast(hostUdp.socket, 4900, bytesOf("lobby")));
  finderA.step();
  finderB.step();
  for (NetWorld* f : {&finderA, &finderB}) {
    ASSERT_EQ(f->heard("datagram").size(), 1u);
    EXPECT_EQ(f->heard("datagram")[0].ip, "127.0.10.1");
    EXPECT_EQ(f->heard("datagram")[0].bytes, bytesOf("lobby"));
  }
}

TEST(Network, ClosingAServerClosesItsConnectionsAndAFailedConnectFreesItsId) {
  Lan lan;
  NetWorld host, client;
  lan.attach(host, "127.0.10.1");
  lan.attach(client, "127.0.10.2");
  // The defaults put the server on port 5000, which the connects below rely on.
  const int server = host.net().openServer(ServerDef{}).socket;
  const int c = client.net().connect(Endpoint{"127.0.10.1", 5000});
  host.step();
  client.step();
  host.net().close(server);
  // 1 is the host's own id for its one accepted connection. It closes together with the server,
  // before any further step.
  EXPECT_FALSE(host.net().isOpen(1));
  client.step();
  ASSERT_EQ(client.heard("disconnect").size(), 1u);
  EXPECT_EQ(client.heard("disconnect")[0].connection, c);

  // Nothing listens on the port any more, yet connect still hands out an id. The refusal arrives
  // as an event in the next step, and by then the id is no longer open.
  const int refused = client.net().connect(Endpoint{"127.0.10.1", 5000});
  client.step();
  ASSERT_EQ(client.heard("connect_failed").size(), 1u);
  EXPECT_EQ(client.heard("connect_failed")[0].connection, refused);
  EXPECT_EQ(client.heard("connect_failed")[0].ip, "127.0.10.1");
  EXPECT_FALSE(client.net().isOpen(refused));
}

}  // namespace
