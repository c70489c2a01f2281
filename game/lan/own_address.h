#pragma once
// Obj_LAN_Server_GetIP: learns the host's own LAN address for its lobby screen. It listens on a
// random UDP port and broadcasts a datagram of kProbeBytes zero bytes to that port from a
// second socket; the datagram coming back names this machine's address.
//
// Rules:
// - Only the probe's own datagram counts: exactly kProbeBytes zero bytes, from one of this
//   machine's own addresses (a loopback address counts as its own), on the probe's socket. Any
//   other datagram is passed over, so another host probing the same port cannot name our address.
// - No answer within kProbeTimeoutFrames: the first address of this machine that is not a
//   loopback one, or "COULD NOT GET IP" when there is none. The probe's socket failing to open
//   gives "COULD NOT GET IP" at once.
// - The probe writes the host session's IP and ends; it ends with the host session too. The host
//   goes on handling its own network events while the probe lives.
#include <string>
#include <vector>

#include "engine/core/instance.h"

namespace quorvel::lan {

inline constexpr int kProbeBytes = 32;
inline constexpr int kFirstProbePort = 49152, kLastProbePort = 65535;
inline constexpr double kProbeTimeoutFrames = 90;  // 3 s
inline constexpr const char* kFetchingIpText = "FETCHING IP...";
inline constexpr const char* kNoIpText = "COULD NOT GET IP";

// Whether `address` is one of `own` or a loopback address (127.x.x.x).
bool isOwnAddress(const std::string& address, const std::vector<std::string>& own);
// The address shown when the probe heard nothing: the first of `own` that is not a loopback
// address, else "COULD NOT GET IP".
std::string fallbackAddress(const std::vector<std::string>& own);

class Obj_LAN_Server_GetIP : public engine::Instance {
 public:
  static constexpr int kTimeoutTimer = 0;
  void onCreate() override;
  void onDestroy() override;
  void onGameEnd() override { onDestroy(); }
  void onTimer(int n) override;
  void onAsync(const engine::AsyncEvent& e) override;

  int SocketUDP = -1;  // the listening socket; -1 when closed
  int port = 0;        // the port it listens on

 private:
  // Writes the host's address and ends the probe.
  void answer(const std::string& ip);
};

}  // namespace quorvel::lan
