/*
 * Keeps the game's small integer ids apart from the transport's handles and turns transport events
 * into async events. Opening or connecting stores an entry under a new id and records its handle
 * in ids_; poll uses that map to find whom an event concerns. Both maps must change together, or
 * poll would drop events for a live socket or look up an entry that is gone. Calls from the game
 * act on the transport at once, while outcomes and incoming bytes arrive only through poll.
 */
#include "engine/net/network.h"

#include "engine/net/receive.h"
#include "engine/net/system_transport.h"

namespace engine::net {

Network& Network::of(World& w) {
  Network& n = w.ext<Network>();
  // A null world_ marks the first use, so the network is registered as a source once and is not
  // polled twice a frame.
  if (!n.world_) {
    n.world_ = &w;
    w.addAsyncSource(&n);
  }
  return n;
}

Transport& Network::transport() {
  // Made on first need, so a transport given to setTransport before anything is opened means the
  // system one is never created.
  if (!transport_) transport_ = makeSystemTransport();
  return *transport_;
}

void Network::setTransport(std::unique_ptr<Transport> t) {
  if (transport_)
    for (const auto& [handle, id] : ids_) transport_->close(handle);
  // The maps are emptied because a handle of the new transport may equal one of the old. The id
  // counters are kept, so ids go on from where they were.
  connections_.clear();
  sockets_.clear();
  ids_.clear();
  transport_ = std::move(t);
}

namespace {

// Tries each port of a range in turn with `open` until one opens.
template <class Open>
std::pair<Handle, std::uint16_t> firstFreePort(std::uint16_t first, std::uint16_t last, Open&& open) {
  std::uint16_t port = first;
  for (;;) {
    if (Handle h = open(port)) return {h, port};
    // Tested before the increment, so a range ending at 65535 cannot wrap round to port 0. For
    // 4700 to 4799 the last try is 4799, which is also the port answered on failure. A range whose
    // first port lies above its last gets one try.
    if (port >= last) return {0, port};
    ++port;
  }
}

}  // namespace

Opened Network::openServer(const ServerDef& def) {
  std::string error;
  const auto [h, port] = firstFreePort(def.port, def.lastPort, [&](std::uint16_t p) { return transport().listen(p, error); });
  if (!h) {
    if (world_)
      world_->log().warning("net.no_server_port", "NETWORK: no TCP port from " + std::to_string(def.port) + " to " +
                                                      std::to_string(port) + " could be opened (" + error + ")");
    return Opened{-1, port};
  }
  const int id = nextSocketId_++;
  sockets_[id] = Socket{h, def.maxClients};
  ids_[h] = id;
  return Opened{id, port};
}

Opened Network::openUdp(const UdpDef& def) {
  std::string error;
  const auto [h, port] = firstFreePort(def.port, def.lastPort, [&](std::uint16_t p) { return transport().openUdp(p, error); });
  if (!h) {
    if (world_)
      world_->log().warning("net.no_udp_port", "NETWORK: no UDP port from " + std::to_string(def.port) + " to " +
                                                   std::to_string(port) + " could be opened (" + error + ")");
    return Opened{-1, port};
  }
  const int id = nextSocketId_++;
  sockets_[id] = Socket{h, 0};
  ids_[h] = id;
  return Opened{id, port};
}

int Network::nextConnectionId() const {
  for (int step = 1; step <= kLastConnectionId; ++step) {
    // The modulo wraps 127 back to 1: after 5 the first candidate is 5 % 127 + 1 = 6, after 127 it
    // is 127 % 127 + 1 = 1. The last step, 127, comes back to the id handed out last, so each id
    // is tested once.
    const int id = (lastConnectionId_ + step - 1) % kLastConnectionId + 1;
    if (!connections_.count(id)) return id;
  }
  return -1;
}

int Network::connect(const Endpoint& to, std::chrono::milliseconds timeout) {
  const int id = nextConnectionId();
  if (id < 0) {
    if (world_) world_->log().warning("net.no_connection_id", "NETWORK: all 127 connections are in use");
    return -1;
  }
  std::string error;
  const Handle h = transport().connect(to, timeout, error);
  if (!h) {
    if (world_) world_->log().warning("net.connect_failed", "NETWORK: no socket for a connection (" + error + ")");
    return -1;
  }
  // The counter moves on only once the transport has given a handle, so a failed attempt uses up
  // no id.
  lastConnectionId_ = id;
  connections_[id] = Connection{h, -1, to};
  // The handle is known here before the next poll, which is where the outcome is matched to this
  // id.
  ids_[h] = id;
  return id;
}

bool Network::send(int connection, std::span<const std::uint8_t> bytes) {
  auto it = connections_.find(connection);
  return it != connections_.end() && transport().send(it->second.handle, bytes);
}

bool Network::sendTo(int udpSocket, const Endpoint& to, std::span<const std::uint8_t> bytes) {
  auto it = sockets_.find(udpSocket);
  return it != sockets_.end() && transport().sendTo(it->second.handle, to, bytes);
}

bool Network::broadcast(int udpSocket, std::uint16_t port, std::span<const std::uint8_t> bytes) {
  return sendTo(udpSocket, Endpoint{broadcastAddress_, port}, bytes);
}

void Network::forgetConnection(int id) {
  auto it = connections_.find(id);
  if (it == connections_.end()) return;
  ids_.erase(it->second.handle);
  connections_.erase(it);
}

// Connection ids end at 127 and socket ids start at 128, so an id is found in at most one of the
// two maps.
void Network::close(int id) {
  if (auto it = connections_.find(id); it != connections_.end()) {
    transport().close(it->second.handle);
    forgetConnection(id);
    return;
  }
  auto it = sockets_.find(id);
  if (it == sockets_.end()) return;
  // The ids are collected first because close erases from connections_, which must not happen
  // while it is being walked. For a UDP socket the list stays empty, as no connection names it as
  // its server.
  std::vector<int> taken;
  for (const auto& [cid, c] : connections_)
    if (c.server == id) taken.push_back(cid);
  for (int cid : taken) close(cid);
  transport().close(it->second.handle);
  ids_.erase(it->second.handle);
  sockets_.erase(it);
}

std::optional<Endpoint> Network::peer(int connection) const {
  auto it = connections_.find(connection);
  if (it == connections_.end()) return std::nullopt;
  return it->second.peer;
}

int Network::clientsOf(int server) const {
  int n = 0;
  for (const auto& [id, c] : connections_) n += c.server == server;
  return n;
}

void Network::post(World& w, std::string_view type, int connection, ValueMap data, Bytes bytes) {
  AsyncEvent e;
  e.type = std::string(kNetworkEvent);
  // Set after the caller's data, so the event's type wins over a "type" entry already there.
  data.set("type", std::string(type));
  e.data = std::move(data);
  e.connection = connection;
  e.bytes = std::move(bytes);
  w.postAsync(std::move(e));
}

namespace {

ValueMap peerData(const Endpoint& peer) {
  ValueMap m;
  m.set("ip", peer.address);
  m.set("port", static_cast<int>(peer.port));
  return m;
}

}  // namespace

void Network::poll(World& w) {
  if (!transport_) return;  // nothing was ever opened
  events_.clear();
  transport_->poll(events_);
  using Kind = TransportEvent::Kind;
  for (TransportEvent& e : events_) {
    // A newly accepted socket has no id yet, so its server is found through the listener. Other
    // events are looked up by their own socket; one whose handle was closed or forgotten since is
    // skipped.
    auto known = ids_.find(e.kind == Kind::Accepted ? e.listener : e.socket);
    if (known == ids_.end()) {
      if (e.kind == Kind::Accepted) transport_->close(e.socket);  // its server was closed
      continue;
    }
    const int id = known->second;
    switch (e.kind) {
      case Kind::Accepted: {
        const Socket& server = sockets_.at(id);
        const int cid = nextConnectionId();
        // The new connection is not counted yet: with a limit of 7, the test refuses the eighth,
        // and a limit of 0 refuses everyone.
        if (clientsOf(id) >= server.maxClients || cid < 0) {
          transport_->close(e.socket);
          w.log().info("net.server_full", "NETWORK: a connection from " + e.peer.address + " is closed: the server takes " +
                                              std::to_string(server.maxClients) + " clients at a time");
          break;
        }
        lastConnectionId_ = cid;
        connections_[cid] = Connection{e.socket, id, e.peer};
        // Registered at once, so bytes from this socket later in the same batch already find their
        // connection.
        ids_[e.socket] = cid;
        ValueMap data = peerData(e.peer);
        data.set("socket", id);
        post(w, kConnectEvent, cid, std::move(data));
        break;
      }
      case Kind::Connected: {
        ValueMap data = peerData(connections_.at(id).peer);
        data.set("socket", -1);
        post(w, kConnectEvent, id, std::move(data));
        break;
      }
      case Kind::ConnectFailed: {
        // The peer is copied out before forgetConnection erases the entry that holds it. As the id
        // is forgotten before the event is posted, isOpen is already false for it when a handler
        // runs, unless the id has been taken again.
        ValueMap data = peerData(connections_.at(id).peer);
        data.set("error", e.error);
        forgetConnection(id);
        post(w, kConnectFailedEvent, id, std::move(data));
        break;
      }
      case Kind::Received: postReceived(w, id, std::move(e.bytes)); break;
      case Kind::Closed: {
        ValueMap data;
        data.set("error", e.error);
        forgetConnection(id);
        post(w, kDisconnectEvent, id, std::move(data));
        break;
      }
      case Kind::Datagram: {
        ValueMap data = peerData(e.peer);
        data.set("socket", id);
        post(w, kDatagramEvent, -1, std::move(data), std::move(e.bytes));
        break;
      }
    }
  }
}

bool isNetworkEvent(const AsyncEvent& e, std::string_view type) {
  return e.type == kNetworkEvent && e.data.stringOr("type", "") == type;
}

}  // namespace engine::net
