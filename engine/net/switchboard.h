#pragma once
// An in-process LAN for tests: the networks of several worlds (a host and its clients in one
// test) reach one another through it as through sockets, each at an address of its own, with
// nothing leaving the process. Whatever one endpoint does reaches the other at its next poll;
// one send is one receive. A port is taken once per address, as on a machine; a datagram to the
// LAN's broadcast address reaches every UDP socket on that port, the sender's own included.
// Connections are made at once; one to a port nobody listens on is refused.
#include <map>
#include <memory>
#include <string>

#include "engine/net/transport.h"

namespace engine::net {

class SwitchboardEndpoint;

class Switchboard {
 public:
  // A transport at `address` on `board` (the board lives as long as any of its endpoints).
  static std::unique_ptr<Transport> endpoint(const std::shared_ptr<Switchboard>& board, std::string address);

 private:
  friend class SwitchboardEndpoint;
  struct Line {
    SwitchboardEndpoint* owner = nullptr;
    Handle peer = 0;  // the other end of a connection; 0 for a listener or a UDP socket
  };
  Handle next_ = 1;
  std::uint16_t nextEphemeralPort_ = 40000;
  std::map<Endpoint, Handle, bool (*)(const Endpoint&, const Endpoint&)> listeners_{&less};
  std::map<Endpoint, Handle, bool (*)(const Endpoint&, const Endpoint&)> udp_{&less};
  std::map<Handle, Line> lines_;
  static bool less(const Endpoint& a, const Endpoint& b) {
    return a.address != b.address ? a.address < b.address : a.port < b.port;
  }
};

}  // namespace engine::net
