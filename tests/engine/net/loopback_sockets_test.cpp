// The system's sockets on the loopback address. These tests share the machine's ports, so ctest
// runs them one at a time (the lan lock in CMakeLists.txt); every port is found by a search over
// a range, so another program holding one only moves the test along. Every wait is a bounded
// loop of frames.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fcntl.h>

#include "engine/net/network.h"
#include "net_world.h"

using engine::net::Endpoint;
using engine::net::ServerDef;
using engine::net::UdpDef;
using net_testing::bytesOf;
using net_testing::NetWorld;
using net_testing::pumpUntil;

namespace {

constexpr std::uint16_t kTcpFrom = 46000, kTcpTo = 46999;
constexpr std::uint16_t kUdpFrom = 47000, kUdpTo = 47999;

TEST(LoopbackSockets, AServerOnAHeldPortMovesToTheNext) {
  NetWorld w;
  const auto first = w.net().openServer(ServerDef{.port = kTcpFrom, .lastPort = kTcpTo});
  ASSERT_TRUE(first.ok());
  const auto second = w.net().openServer(ServerDef{.port = first.port, .lastPort = kTcpTo});
  ASSERT_TRUE(second.ok());
  EXPECT_GT(second.port, first.port);
  const auto none = w.net().openServer(ServerDef{.port = first.port, .lastPort = first.port});
  EXPECT_FALSE(none.ok()) << "a range of one held port";
  EXPECT_EQ(none.port, first.port);

  const auto udp = w.net().openUdp(UdpDef{.port = kUdpFrom, .lastPort = kUdpTo});
  ASSERT_TRUE(udp.ok());
  const auto udp2 = w.net().openUdp(UdpDef{.port = udp.port, .lastPort = kUdpTo});
  ASSERT_TRUE(udp2.ok());
  EXPECT_GT(udp2.port, udp.port);
}

TEST(LoopbackSockets, ConnectDataAndDisconnectComeAsEventsWithIds) {
  NetWorld host, client;
  const auto server = host.net().openServer(ServerDef{.port = kTcpFrom, .lastPort = kTcpTo, .maxClients = 1});
  ASSERT_TRUE(server.ok());
  const int mine = client.net().connect(Endpoint{"127.0.0.1", server.port});
  ASSERT_GE(mine, 1);
  ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return !host.heard("connect").empty() && !client.heard("connect").empty(); }));
  const auto accepted = host.heard("connect")[0];
  EXPECT_GE(accepted.connection, 1);
  EXPECT_LE(accepted.connection, 127);
  EXPECT_EQ(accepted.socket, server.socket);
  EXPECT_EQ(accepted.ip, "127.0.0.1");
  EXPECT_EQ(client.heard("connect")[0].connection, mine);
  EXPECT_EQ(client.heard("connect")[0].port, server.port);

  // Bytes a text could not carry, both ways; TCP may cut them, so they are joined again here.
  const engine::net::Bytes join = {133, 0, 1, 'K', 'i', 't', 0, 3, 0xC0, 0x12};
  ASSERT_TRUE(client.net().send(mine, join));
  ASSERT_TRUE(host.net().send(accepted.connection, bytesOf("welcome")));
  auto joined = [](const std::vector<net_testing::Heard>& data) {
    engine::net::Bytes all;
    for (const auto& d : data) all.insert(all.end(), d.bytes.begin(), d.bytes.end());
    return all;
  };
  ASSERT_TRUE(pumpUntil({&host, &client}, [&] {
    return joined(host.heard("data")).size() >= join.size() && joined(client.heard("data")).size() >= 7;
  }));
  EXPECT_EQ(joined(host.heard("data")), join);
  for (const auto& d : host.heard("data")) EXPECT_EQ(d.connection, accepted.connection);
  EXPECT_EQ(joined(client.heard("data")), bytesOf("welcome"));

  // A second client is over the limit of one: the host closes it at once.
  NetWorld extra;
  extra.net().connect(Endpoint{"127.0.0.1", server.port});
  ASSERT_TRUE(pumpUntil({&host, &extra}, [&] { return !extra.heard("disconnect").empty(); }));
  EXPECT_EQ(host.heard("connect").size(), 1u);

  client.net().close(mine);
  ASSERT_TRUE(pumpUntil({&host, &client}, [&] { return !host.heard("disconnect").empty(); }));
  EXPECT_EQ(host.heard("disconnect")[0].connection, accepted.connection);
  EXPECT_FALSE(host.net().isOpen(accepted.connection));
}

TEST(LoopbackSockets, AClientAgainstNoServerFails) {
  NetWorld probe;
  // A port that was free a moment ago and is closed again: nobody listens there.
  const auto held = probe.net().openServer(ServerDef{.port = kTcpFrom, .lastPort = kTcpTo});
  ASSERT_TRUE(held.ok());
  probe.net().close(held.socket);

  NetWorld client;
  const int c = client.net().connect(Endpoint{"127.0.0.1", held.port});
  ASSERT_GE(c, 1);
  // Well within the time-out: the loopback refuses at once.
  ASSERT_TRUE(pumpUntil({&client}, [&] { return !client.heard("connect_failed").empty(); }, 150));
  EXPECT_EQ(client.heard("connect_failed")[0].connection, c);
  EXPECT_TRUE(client.heard("connect").empty());
  EXPECT_FALSE(client.net().isOpen(c));

  const int bad = client.net().connect(Endpoint{"not an address", 5000});
  client.step();
  ASSERT_EQ(client.heard("connect_failed").size(), 2u);
  EXPECT_EQ(client.heard("connect_failed")[1].connection, bad);
}

// A listening socket whose queue is full drops new connection requests unanswered, as a host
// that is not there would.
struct SilentListener {
  int fd = -1;
  std::uint16_t port = 0;
  std::vector<int> fillers;
  SilentListener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (std::uint16_t p = kTcpFrom; p <= kTcpTo && !port; ++p) {
      a.sin_port = htons(p);
      if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) port = p;
    }
    ::listen(fd, 0);
    for (int i = 0; i < 2; ++i) {  // the queue's one place, and one waiting beyond it
      const int f = ::socket(AF_INET, SOCK_STREAM, 0);
      ::fcntl(f, F_SETFL, O_NONBLOCK);
      ::connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
      fillers.push_back(f);
    }
  }
  ~SilentListener() {
    for (int f : fillers) ::close(f);
    ::close(fd);
  }
};

TEST(LoopbackSockets, AConnectionThatIsNotAnsweredFailsWhenItsTimeIsUp) {
  SilentListener silent;
  ASSERT_NE(silent.port, 0);
  NetWorld client;
  const int c = client.net().connect(Endpoint{"127.0.0.1", silent.port});
  // 150 ms of time-out, polled every 10 ms: a failure by 60 frames (600 ms of pauses at least).
  ASSERT_TRUE(pumpUntil({&client}, [&] { return !client.heard("connect_failed").empty(); }, 60,
                        std::chrono::milliseconds(10)));
  EXPECT_EQ(client.heard("connect_failed")[0].connection, c);
  EXPECT_EQ(client.heard("connect_failed")[0].error, "timed out");
}

TEST(LoopbackSockets, DatagramsCarryTheirSenderAndBroadcastsGoToTheConfiguredAddress) {
  NetWorld host, finder;
  const auto hostUdp = host.net().openUdp(UdpDef{.port = kUdpFrom, .lastPort = kUdpTo});
  const auto finderUdp = finder.net().openUdp(UdpDef{.port = kUdpFrom, .lastPort = kUdpTo});
  ASSERT_TRUE(hostUdp.ok());
  ASSERT_TRUE(finderUdp.ok());

  ASSERT_TRUE(finder.net().sendTo(finderUdp.socket, Endpoint{"127.0.0.1", hostUdp.port}, bytesOf("ping")));
  ASSERT_TRUE(pumpUntil({&host}, [&] { return !host.heard("datagram").empty(); }));
  const auto got = host.heard("datagram")[0];
  EXPECT_EQ(got.socket, hostUdp.socket);
  EXPECT_EQ(got.ip, "127.0.0.1");
  EXPECT_EQ(got.port, finderUdp.port);
  EXPECT_EQ(got.bytes, bytesOf("ping"));

  EXPECT_EQ(host.net().broadcastAddress(), "255.255.255.255");
  host.net().setBroadcastAddress("127.0.0.1");
  const engine::net::Bytes lobby = {69, 0x88, 0x13, 2, 7, 'N', 0};
  ASSERT_TRUE(host.net().broadcast(hostUdp.socket, finderUdp.port, lobby));
  ASSERT_TRUE(pumpUntil({&finder}, [&] { return !finder.heard("datagram").empty(); }));
  EXPECT_EQ(finder.heard("datagram")[0].bytes, lobby);
  EXPECT_EQ(finder.heard("datagram")[0].port, hostUdp.port);
}

}  // namespace
