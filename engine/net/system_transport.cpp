/*
 * Runs TCP and UDP sockets on one asio io_context that makes progress only inside poll, so
 * handlers need no locks. Asynchronous operations start one another in chains: an accept starts
 * the next accept, a read the next read, a write the next queued write. Their handlers append to
 * events_, which poll hands to the caller in order. Handles come from one counter shared by three
 * maps, one for each kind of socket. Connections end through close, which is silent, or through
 * drop, which queues an event.
 */
#include "engine/net/system_transport.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <netinet/in.h>

#include <array>
#include <cstring>
#include <asio.hpp>
#include <deque>
#include <map>
#include <memory>

namespace engine::net {

namespace {

using asio::ip::tcp;
using asio::ip::udp;
using Clock = std::chrono::steady_clock;

// Handlers run per poll at most, so a peer that floods a socket cannot hold the frame.
constexpr int kMaxHandlersPerPoll = 1024;
// Bytes queued on a connection whose peer does not read before the connection is given up.
constexpr std::size_t kMaxQueuedBytes = 4 * 1024 * 1024;

// Pending operations hold a shared_ptr to their listener, connection or UDP socket, so its buffers
// stay valid after close or drop has erased the map entry, until the aborted handler has run.
class AsioTransport final : public Transport {
 public:
  ~AsioTransport() override;

  Handle listen(std::uint16_t port, std::string& error) override;
  Handle connect(const Endpoint& to, std::chrono::milliseconds timeout, std::string& error) override;
  bool send(Handle connection, std::span<const std::uint8_t> bytes) override;
  Handle openUdp(std::uint16_t port, std::string& error) override;
  bool sendTo(Handle udpSocket, const Endpoint& to, std::span<const std::uint8_t> bytes) override;
  void close(Handle socket) override;
  void poll(std::vector<TransportEvent>& out) override;
  std::vector<std::string> localAddresses() const override;

 private:
  struct Listener {
    explicit Listener(asio::io_context& io) : acceptor(io) {}
    tcp::acceptor acceptor;
    bool retry = false;  // the last accept failed; try again at the next poll
  };
  struct Connection {
    explicit Connection(asio::io_context& io) : socket(io) {}
    tcp::socket socket;
    bool connecting = false;
    Clock::time_point deadline;  // while connecting
    // Guards against a second async_write on the same socket, whose bytes could mix with those of
    // the first.
    bool writing = false;
    bool closed = false;         // handlers still to come find it gone
    std::array<std::uint8_t, 16 * 1024> in{};
    std::deque<Bytes> out;       // the front one is being written
    std::size_t queued = 0;      // bytes in `out`
  };
  struct UdpSocket {
    explicit UdpSocket(asio::io_context& io) : socket(io) {}
    udp::socket socket;
    udp::endpoint from;
    bool closed = false;
    // Larger than the biggest IPv4 UDP payload (65,507 bytes), so no datagram is cut short.
    std::array<std::uint8_t, 64 * 1024> in{};
  };

  void startAccept(Handle h, const std::shared_ptr<Listener>& l);
  void startRead(Handle h, const std::shared_ptr<Connection>& c);
  void startWrite(Handle h, const std::shared_ptr<Connection>& c);
  void startReceive(Handle h, const std::shared_ptr<UdpSocket>& u);
  // Ends a connection for a reason of its own and reports it.
  void drop(Handle h, const std::shared_ptr<Connection>& c, TransportEvent::Kind kind, std::string why);

  asio::io_context io_;  // declared first: it outlives every socket
  std::map<Handle, std::shared_ptr<Listener>> listeners_;
  std::map<Handle, std::shared_ptr<Connection>> connections_;
  std::map<Handle, std::shared_ptr<UdpSocket>> udp_;
  // Filled by handlers, but also between polls by connect (a bad address) and send (a full queue);
  // those events wait here for the next poll.
  std::vector<TransportEvent> events_;
  // Starts at 1 and only grows, so 0 stays free to mean failure and no handle comes back for
  // another socket.
  Handle next_ = 1;
};

Endpoint endpointOf(const asio::ip::address& a, std::uint16_t port) { return Endpoint{a.to_string(), port}; }

AsioTransport::~AsioTransport() {
  // The handles are collected first because close erases from the maps these loops walk.
  std::vector<Handle> all;
  for (const auto& [h, _] : listeners_) all.push_back(h);
  for (const auto& [h, _] : connections_) all.push_back(h);
  for (const auto& [h, _] : udp_) all.push_back(h);
  for (Handle h : all) close(h);
  // The aborted handlers run and find their sockets closed.
  io_.restart();
  io_.poll();
}

Handle AsioTransport::listen(std::uint16_t port, std::string& error) {
  auto l = std::make_shared<Listener>(io_);
  std::error_code ec;
  l->acceptor.open(tcp::v4(), ec);
  if (!ec) l->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
  if (!ec) l->acceptor.bind(tcp::endpoint(tcp::v4(), port), ec);
  if (!ec) l->acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) {
    error = ec.message();
    return 0;
  }
  const Handle h = next_++;
  listeners_[h] = l;
  startAccept(h, l);
  return h;
}

// Keeps one accept pending per listener. A Listener has no closed flag: its handler learns of a
// close by no longer finding the handle in listeners_.
void AsioTransport::startAccept(Handle h, const std::shared_ptr<Listener>& l) {
  l->acceptor.async_accept([this, h, l](std::error_code ec, tcp::socket s) {
    if (!listeners_.count(h)) return;
    if (ec) {
      // Accepting again here could fail at once for the same reason and use up the poll's handler
      // budget, so the chain stops until poll sees the flag.
      l->retry = true;  // out of descriptors and the like: not again within this poll
      return;
    }
    std::error_code ignored;
    const tcp::endpoint peer = s.remote_endpoint(ignored);
    s.set_option(tcp::no_delay(true), ignored);  // inputs go out every frame, a few bytes each
    auto c = std::make_shared<Connection>(io_);
    c->socket = std::move(s);
    const Handle ch = next_++;
    connections_[ch] = c;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Accepted;
    e.socket = ch;
    e.listener = h;
    e.peer = endpointOf(peer.address(), peer.port());
    events_.push_back(std::move(e));
    startRead(ch, c);
    startAccept(h, l);
  });
}

// Always answers a fresh handle and leaves the error text alone: even a malformed address is
// reported as a ConnectFailed event. Names are not resolved, so "localhost" fails this way.
Handle AsioTransport::connect(const Endpoint& to, std::chrono::milliseconds timeout, std::string& /*error*/) {
  const Handle h = next_++;
  std::error_code ec;
  const asio::ip::address_v4 address = asio::ip::make_address_v4(to.address, ec);
  if (ec) {
    TransportEvent e;
    e.kind = TransportEvent::Kind::ConnectFailed;
    e.socket = h;
    e.peer = to;
    e.error = "\"" + to.address + "\" is not an IPv4 address";
    events_.push_back(std::move(e));
    return h;
  }
  auto c = std::make_shared<Connection>(io_);
  c->connecting = true;
  c->deadline = Clock::now() + timeout;
  connections_[h] = c;
  c->socket.async_connect(tcp::endpoint(address, to.port), [this, h, c, to](std::error_code ec2) {
    // Set when the caller closed the handle or poll timed it out; the outcome is then already
    // settled and must not be reported again.
    if (c->closed) return;
    c->connecting = false;
    if (ec2) {
      drop(h, c, TransportEvent::Kind::ConnectFailed, ec2.message());
      return;
    }
    std::error_code ignored;
    c->socket.set_option(tcp::no_delay(true), ignored);
    TransportEvent e;
    e.kind = TransportEvent::Kind::Connected;
    e.socket = h;
    e.peer = to;
    events_.push_back(std::move(e));
    startRead(h, c);
    // Bytes sent while connecting were only queued, and nothing else would start writing them.
    if (!c->out.empty()) startWrite(h, c);
  });
  return h;
}

// One read is pending at a time, so `in` can be reused once its bytes are copied into the event.
// An event carries at most 16 KiB and keeps no message boundaries: 40 KiB from the peer arrives as
// three or more Received events.
void AsioTransport::startRead(Handle h, const std::shared_ptr<Connection>& c) {
  c->socket.async_read_some(asio::buffer(c->in), [this, h, c](std::error_code ec, std::size_t n) {
    if (c->closed) return;
    if (ec) {
      drop(h, c, TransportEvent::Kind::Closed, ec == asio::error::eof ? "closed by the peer" : ec.message());
      return;
    }
    TransportEvent e;
    e.kind = TransportEvent::Kind::Received;
    e.socket = h;
    e.bytes.assign(c->in.begin(), c->in.begin() + static_cast<std::ptrdiff_t>(n));
    events_.push_back(std::move(e));
    startRead(h, c);
  });
}

// True means queued, not delivered. An idle connection starts writing now; otherwise the connect
// handler or the running write picks the bytes up later.
bool AsioTransport::send(Handle h, std::span<const std::uint8_t> bytes) {
  auto it = connections_.find(h);
  if (it == connections_.end()) return false;
  const std::shared_ptr<Connection> c = it->second;
  if (bytes.empty()) return true;
  c->out.emplace_back(bytes.begin(), bytes.end());
  c->queued += bytes.size();
  // The count includes the buffer being written, which is subtracted only when it is written
  // whole. Exactly 4,194,304 queued bytes pass; one more ends the connection, and the caller gets
  // false now and a Closed event at the next poll.
  if (c->queued > kMaxQueuedBytes) {
    drop(h, c, TransportEvent::Kind::Closed, "the peer reads nothing of what is sent");
    return false;
  }
  if (!c->connecting && !c->writing) startWrite(h, c);
  return true;
}

void AsioTransport::startWrite(Handle h, const std::shared_ptr<Connection>& c) {
  c->writing = true;
  // The write reads straight from the front buffer. Appending to a deque leaves references to its
  // elements valid, so send may add more meanwhile, but the front may be popped only in this
  // handler.
  asio::async_write(c->socket, asio::buffer(c->out.front()), [this, h, c](std::error_code ec, std::size_t) {
    if (c->closed) return;
    c->writing = false;
    if (ec) {
      drop(h, c, TransportEvent::Kind::Closed, ec.message());
      return;
    }
    c->queued -= c->out.front().size();
    c->out.pop_front();
    if (!c->out.empty()) startWrite(h, c);
  });
}

void AsioTransport::drop(Handle h, const std::shared_ptr<Connection>& c, TransportEvent::Kind kind, std::string why) {
  // Marked before the socket closes, so handlers of the operations this aborts return early and
  // the connection reports its end once.
  c->closed = true;
  std::error_code ignored;
  c->socket.close(ignored);
  connections_.erase(h);
  TransportEvent e;
  e.kind = kind;
  e.socket = h;
  e.error = std::move(why);
  events_.push_back(std::move(e));
}

Handle AsioTransport::openUdp(std::uint16_t port, std::string& error) {
  auto u = std::make_shared<UdpSocket>(io_);
  std::error_code ec;
  u->socket.open(udp::v4(), ec);
  // Without this option the system refuses datagrams to a broadcast address.
  if (!ec) u->socket.set_option(asio::socket_base::broadcast(true), ec);
  if (!ec) u->socket.bind(udp::endpoint(udp::v4(), port), ec);
  // Makes the synchronous send_to in sendTo fail at once when the send buffer is full, instead of
  // holding up the frame.
  if (!ec) u->socket.non_blocking(true, ec);
  if (ec) {
    error = ec.message();
    return 0;
  }
  const Handle h = next_++;
  udp_[h] = u;
  startReceive(h, u);
  return h;
}

// `in` and `from` are shared by successive receives, so both are copied into the event before the
// next one starts. An error reports nothing and receiving goes on.
void AsioTransport::startReceive(Handle h, const std::shared_ptr<UdpSocket>& u) {
  u->socket.async_receive_from(asio::buffer(u->in), u->from, [this, h, u](std::error_code ec, std::size_t n) {
    if (u->closed) return;
    if (!ec) {
      TransportEvent e;
      e.kind = TransportEvent::Kind::Datagram;
      e.socket = h;
      e.peer = endpointOf(u->from.address(), u->from.port());
      e.bytes.assign(u->in.begin(), u->in.begin() + static_cast<std::ptrdiff_t>(n));
      events_.push_back(std::move(e));
    }
    startReceive(h, u);
  });
}

bool AsioTransport::sendTo(Handle h, const Endpoint& to, std::span<const std::uint8_t> bytes) {
  auto it = udp_.find(h);
  if (it == udp_.end()) return false;
  std::error_code ec;
  const asio::ip::address_v4 address = asio::ip::make_address_v4(to.address, ec);
  if (ec) return false;
  it->second->socket.send_to(asio::buffer(bytes.data(), bytes.size()), udp::endpoint(address, to.port), 0, ec);
  return !ec;
}

// A handle that is unknown or already dropped is ignored, so closing twice does no harm. Bytes
// still queued on a connection are discarded.
void AsioTransport::close(Handle h) {
  std::error_code ignored;
  if (auto it = listeners_.find(h); it != listeners_.end()) {
    it->second->acceptor.close(ignored);
    listeners_.erase(it);
  } else if (auto c = connections_.find(h); c != connections_.end()) {
    c->second->closed = true;
    c->second->socket.close(ignored);
    connections_.erase(c);
  } else if (auto u = udp_.find(h); u != udp_.end()) {
    u->second->closed = true;
    u->second->socket.close(ignored);
    udp_.erase(u);
  }
}

void AsioTransport::poll(std::vector<TransportEvent>& out) {
  for (auto& [h, l] : listeners_)
    if (l->retry) {
      l->retry = false;
      startAccept(h, l);
    }
  // An io_context that ran out of work stays stopped, and poll_one would then run nothing, even
  // with new operations pending.
  if (io_.stopped()) io_.restart();
  for (int n = 0; n < kMaxHandlersPerPoll && io_.poll_one() > 0; ++n) {
  }
  // A connection still not made when its time is up fails.
  const Clock::time_point now = Clock::now();
  // Handlers ran first, so a connection completed in this same poll beats its deadline. Late
  // handles are gathered before dropping because drop erases from connections_.
  std::vector<Handle> late;
  for (const auto& [h, c] : connections_)
    if (c->connecting && now >= c->deadline) late.push_back(h);
  for (Handle h : late) {
    const std::shared_ptr<Connection> c = connections_.at(h);
    drop(h, c, TransportEvent::Kind::ConnectFailed, "timed out");
  }
  for (TransportEvent& e : events_) out.push_back(std::move(e));
  events_.clear();
}

}  // namespace

std::vector<std::string> AsioTransport::localAddresses() const {
  std::vector<std::string> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    // An interface may have no address at all, so the pointer is tested before its family is read.
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !(a->ifa_flags & IFF_UP)) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ifa_addr);
    asio::ip::address_v4::bytes_type b;
    // Both sides hold the address in network byte order, so a plain copy gives 192, 168, 1, 20 for
    // 192.168.1.20.
    std::memcpy(b.data(), &in->sin_addr, 4);
    out.push_back(asio::ip::address_v4(b).to_string());
  }
  freeifaddrs(list);
  return out;
}

std::unique_ptr<Transport> makeSystemTransport() { return std::make_unique<AsioTransport>(); }

bool systemReportsNetwork() {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool found = false;
  for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    found = a->ifa_addr && a->ifa_addr->sa_family == AF_INET && (flags & IFF_UP) && (flags & IFF_RUNNING) &&
            !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return found;
}

}  // namespace engine::net
