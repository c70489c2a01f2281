#pragma once
// The system's own sockets, non-blocking and polled, behind the Transport interface. What they
// are built on stays inside its source file: no other module sees it.
#include <memory>

#include "engine/net/transport.h"

namespace engine::net {

std::unique_ptr<Transport> makeSystemTransport();

// Whether the system has a network to play on: an interface that is up and running, not the
// loopback, with an IPv4 address.
bool systemReportsNetwork();

}  // namespace engine::net
