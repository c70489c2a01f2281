/*
 * Finds the address the host shows by sending itself a datagram and reading where it came from.
 * Creation opens the listening socket, broadcasts the zeros and starts the timer; then either a
 * matching datagram or the timer leads to answer(), which stores the text and ends the instance.
 * SocketUDP is the shared state: once it is -1, both handlers do nothing.
 */
#include "game/lan/own_address.h"

#include <algorithm>

#include "engine/net/network.h"
#include "game/lan/lan_server.h"

namespace quorvel::lan {

namespace net = engine::net;

bool isOwnAddress(const std::string& address, const std::vector<std::string>& own) {
  return address.starts_with("127.") || std::find(own.begin(), own.end(), address) != own.end();
}

std::string fallbackAddress(const std::vector<std::string>& own) {
  for (const std::string& a : own)
    if (!a.empty() && !a.starts_with("127.")) return a;
  return kNoIpText;
}

void Obj_LAN_Server_GetIP::onCreate() {
  engine::World& w = world();
  persistent = true;
  net::Network& n = net::Network::of(w);
  port = static_cast<int>(w.effectsRng().irandomRange(kFirstProbePort, kLastProbePort));
  // First and last port are the same, so the socket opens on the very port the broadcast below
  // aims at or not at all.
  const net::Opened listen =
      n.openUdp(net::UdpDef{.port = static_cast<std::uint16_t>(port), .lastPort = static_cast<std::uint16_t>(port)});
  if (!listen.ok()) {
    answer(kNoIpText);
    return;
  }
  SocketUDP = listen.socket;
  // The sending socket takes any free port of the probe's range but the listening one.
  const net::Opened temp = n.openUdp(net::UdpDef{.port = kFirstProbePort, .lastPort = kLastProbePort});
  // Failing to open the sender is no early end: the timer is set either way, so the interface list
  // answers later.
  if (temp.ok()) {
    const net::Bytes zeros(kProbeBytes, 0);
    n.broadcast(temp.socket, static_cast<std::uint16_t>(port), zeros);
    n.close(temp.socket);
  }
  timer[kTimeoutTimer] = kProbeTimeoutFrames;
}

void Obj_LAN_Server_GetIP::onTimer(int t) {
  if (t != kTimeoutTimer || SocketUDP < 0) return;
  engine::World& w = world();
  w.log().info("lan.probe_timeout", "LAN: no answer to the own-address probe; using the interface list");
  answer(fallbackAddress(net::Network::of(w).localAddresses()));
}

void Obj_LAN_Server_GetIP::onAsync(const engine::AsyncEvent& e) {
  if (SocketUDP < 0 || !net::isNetworkEvent(e, net::kDatagramEvent)) return;
  // A missing socket field reads as -1, which cannot match, since SocketUDP is 0 or more here.
  if (static_cast<int>(e.data.numberOr("socket", -1)) != SocketUDP) return;
  // all_of is true for no bytes at all, so it is the size test that turns an empty datagram away.
  const bool zeros = e.bytes.size() == static_cast<std::size_t>(kProbeBytes) &&
                     std::all_of(e.bytes.begin(), e.bytes.end(), [](std::uint8_t b) { return b == 0; });
  const std::string from = e.data.stringOr("ip", "");
  if (!zeros || !isOwnAddress(from, net::Network::of(world()).localAddresses())) {
    world().log().info("lan.probe_foreign", "LAN: a datagram on the probe's port that is not its own; passed over");
    return;
  }
  answer(from);
}

void Obj_LAN_Server_GetIP::answer(const std::string& ip) {
  engine::World& w = world();
  w.with<Obj_LAN_Server>([&](Obj_LAN_Server& s) { s.IP = ip; });
  onDestroy();
  destroySelf();
}

// Runs from answer(), at game end and on destruction; the -1 keeps a second run from closing the
// socket twice.
void Obj_LAN_Server_GetIP::onDestroy() {
  if (SocketUDP >= 0) net::Network::of(world()).close(SocketUDP);
  SocketUDP = -1;
}

}  // namespace quorvel::lan
