#pragma once
// A world's sockets: TCP servers with a client limit, TCP connections made with a time-out, UDP
// sockets, each opened over a range of ports, polled once a frame before the begin step. What
// happens on them reaches every instance with a network handler as an async event of type
// "network", in the order it happened; data["type"] says what:
//
// | type           | connection     | data                                   | bytes        |
// |----------------|----------------|----------------------------------------|--------------|
// | connect        | the new one    | socket (its server, -1 for one asked   |              |
// |                |                | for with connect), ip, port (the peer) |              |
// | connect_failed | the one asked  | ip, port, error                        |              |
// | data           | the one it came on |                                    | as they came |
// | disconnect     | the one ended  | error (why)                            |              |
// | datagram       | -1             | socket (the UDP socket), ip, port      | the datagram |
//
// Rules:
// - Connections have ids 1 to 127, handed out in turn (the one after the last, skipping those
//   open), so an id comes back only after all the others; never the system's own handles. A
//   connection past the 127th, or past its server's client limit, is closed at once and logged.
// - Servers and UDP sockets have ids from 128 up, counting up for the world's life.
// - Closing a socket reports nothing; closing a server closes its connections with it.
// - A connection that is not made within its time-out fails (connect_failed "timed out"),
//   reported by the first poll after the time is up.
// - Data and disconnects for a connection the game has closed are not reported; events already
//   queued for the frame still come, so a handler asks isOpen() before it takes a connection's
//   bytes.
// - The game's connectivity query is the platform's networkConnected (engine/services); this
//   module opens whatever it is asked to.
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/net/transport.h"

namespace engine::net {

inline constexpr std::string_view kConnectEvent = "connect";
inline constexpr std::string_view kConnectFailedEvent = "connect_failed";
inline constexpr std::string_view kDisconnectEvent = "disconnect";
inline constexpr std::string_view kDatagramEvent = "datagram";

inline constexpr int kFirstConnectionId = 1;
inline constexpr int kLastConnectionId = 127;  // connection numbers travel as s8 in the player list
inline constexpr int kFirstSocketId = 128;
inline constexpr std::chrono::milliseconds kConnectTimeout{150};
inline constexpr std::string_view kLanBroadcast = "255.255.255.255";

struct ServerDef {
  std::uint16_t port = 5000;       // the first port tried
  std::uint16_t lastPort = 65534;  // the last port tried
  int maxClients = 7;              // connections at a time
};

struct UdpDef {
  std::uint16_t port = 4700;      // the first port tried
  std::uint16_t lastPort = 4799;  // the last port tried
};

struct Opened {
  int socket = -1;         // the new socket's id; -1 when no port of the range could be opened
  std::uint16_t port = 0;  // the port bound, or the last one tried
  bool ok() const { return socket >= 0; }
};

class Network final : public AsyncSource {
 public:
  // The world's network, made on first use and polled by the world's frames from then on.
  static Network& of(World& w);

  // Another transport in place of the system's sockets (tests: a switchboard's endpoint). The
  // old one's sockets are closed and forgotten.
  void setTransport(std::unique_ptr<Transport> t);
  // Where broadcast() sends; the LAN's broadcast address until set (tests: the loopback).
  void setBroadcastAddress(std::string address) { broadcastAddress_ = std::move(address); }
  const std::string& broadcastAddress() const { return broadcastAddress_; }

  // A server on the first port of the range that can be opened.
  Opened openServer(const ServerDef& def);
  // A UDP socket on the first port of the range that can be opened; it may broadcast.
  Opened openUdp(const UdpDef& def);
  // Starts a connection; its outcome comes as "connect" or "connect_failed". -1 (and a log
  // line) only when all 127 ids are taken.
  int connect(const Endpoint& to, std::chrono::milliseconds timeout = kConnectTimeout);
  // Sends bytes on a connection, in order; false when it is not open.
  bool send(int connection, std::span<const std::uint8_t> bytes);
  // One datagram from a UDP socket; false when it could not go.
  bool sendTo(int udpSocket, const Endpoint& to, std::span<const std::uint8_t> bytes);
  // One datagram to `port` of the broadcast address.
  bool broadcast(int udpSocket, std::uint16_t port, std::span<const std::uint8_t> bytes);
  // The machine's own IPv4 addresses as the transport knows them (loopback included).
  std::vector<std::string> localAddresses() { return transport().localAddresses(); }
  // Closes a connection, a server (and its connections) or a UDP socket.
  void close(int id);

  bool isOpen(int id) const { return connections_.count(id) || sockets_.count(id); }
  // The other end of a connection.
  std::optional<Endpoint> peer(int connection) const;
  // Open connections taken by a server.
  int clientsOf(int server) const;

  void poll(World& w) override;

 private:
  struct Connection {
    Handle handle = 0;
    int server = -1;  // the server that took it; -1 for one asked for
    Endpoint peer;
  };
  struct Socket {
    Handle handle = 0;
    int maxClients = 0;  // servers only
  };

  Transport& transport();
  int nextConnectionId() const;
  void forgetConnection(int id);
  void post(World& w, std::string_view type, int connection, ValueMap data, Bytes bytes = {});

  World* world_ = nullptr;  // for the log; set by of()
  std::unique_ptr<Transport> transport_;
  std::string broadcastAddress_{kLanBroadcast};
  std::map<int, Connection> connections_;  // by id
  std::map<int, Socket> sockets_;          // servers and UDP sockets, by id
  std::map<Handle, int> ids_;              // every open handle's id
  int lastConnectionId_ = 0;               // the id handed out last
  int nextSocketId_ = kFirstSocketId;
  std::vector<TransportEvent> events_;     // kept between polls for its room
};

// Whether an event is the network's of that type ("connect", "data", ...).
bool isNetworkEvent(const AsyncEvent& e, std::string_view type);

}  // namespace engine::net
