#pragma once
// What carries the network's bytes: the system's sockets (system_transport.h) or, in tests, an
// in-process switchboard (switchboard.h). A transport knows sockets by handles of its own, never
// reused; `Network` (network.h) hands the game its ids and turns what a transport reports into
// async events. Everything runs on the frame's thread: nothing blocks, and what happens on a
// socket is reported by the next poll, in the order it happened.
#include <chrono>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/net/bytes.h"

namespace engine::net {

using Handle = std::uint64_t;  // a transport's own name for one socket; 0 is none

// An IPv4 address as text ("192.168.1.20") and a port.
struct Endpoint {
  std::string address;
  std::uint16_t port = 0;
  bool operator==(const Endpoint&) const = default;
};

struct TransportEvent {
  enum class Kind {
    Accepted,       // `listener` took the connection `socket` from `peer`
    Connected,      // the connection `socket` asked for is made
    ConnectFailed,  // it is not (refused, unreachable, timed out: `error`); the handle is gone
    Received,       // `bytes` came on the connection `socket`
    Closed,         // the connection `socket` ended from the other side or by an error; gone
    Datagram,       // `bytes` came on the UDP socket `socket` from `peer`
  };
  Kind kind = Kind::Received;
  Handle socket = 0;
  Handle listener = 0;  // Accepted only
  Endpoint peer;
  Bytes bytes;
  std::string error;
};

class Transport {
 public:
  virtual ~Transport() = default;

  // A TCP server listening on `port` of every address; 0 and the reason when it cannot be.
  virtual Handle listen(std::uint16_t port, std::string& error) = 0;
  // Starts a TCP connection; its outcome comes as Connected or ConnectFailed, the failure no
  // later than the first poll after `timeout` has passed. 0 only when no socket could be made.
  virtual Handle connect(const Endpoint& to, std::chrono::milliseconds timeout, std::string& error) = 0;
  // Queues bytes on a connection, sent in order; false when the connection is gone.
  virtual bool send(Handle connection, std::span<const std::uint8_t> bytes) = 0;
  // A UDP socket bound to `port` of every address, allowed to broadcast; 0 and the reason when
  // it cannot be.
  virtual Handle openUdp(std::uint16_t port, std::string& error) = 0;
  // One datagram; false when it could not be sent (UDP promises nothing more).
  virtual bool sendTo(Handle udp, const Endpoint& to, std::span<const std::uint8_t> bytes) = 0;
  // Closes a socket of any kind at once; it reports nothing more.
  virtual void close(Handle socket) = 0;
  // Appends what happened since the last poll, in order.
  virtual void poll(std::vector<TransportEvent>& out) = 0;
  // The machine's own IPv4 addresses, loopback included (numeric text); none when unknown.
  virtual std::vector<std::string> localAddresses() const { return {}; }
};

}  // namespace engine::net
