#pragma once
// A world holding one instance that notes every network event it gets, for the socket tests.
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/network.h"
#include "support/test_world.h"

namespace net_testing {

struct Heard {
  std::string type;  // data["type"]
  int connection = -1;
  int socket = -1;   // data["socket"], -1 when absent
  std::string ip;
  int port = 0;
  std::string error;
  engine::net::Bytes bytes;
  std::uint64_t frame = 0;
};

struct NetRecorder : engine::Instance {
  std::vector<Heard> heard;
  std::vector<std::uint64_t> beginSteps;
  void onAsync(const engine::AsyncEvent& e) override {
    if (e.type != "network") return;
    heard.push_back({e.data.stringOr("type", ""), e.connection, static_cast<int>(e.data.numberOr("socket", -1)),
                     e.data.stringOr("ip", ""), static_cast<int>(e.data.numberOr("port", 0)), e.data.stringOr("error", ""),
                     e.bytes, world().frameCount()});
  }
  void onBeginStep() override { beginSteps.push_back(world().frameCount()); }
};

class NetWorld : public testing_support::TestWorld {
 public:
  NetWorld() {
    kinds().add<NetRecorder>("NetRecorder");
    testing_support::RoomBuilder("Room_Net").place("NetRecorder", 0, 0).addTo(*this);
    start();
    recorder = first<NetRecorder>();
  }
  engine::net::Network& net() { return engine::net::Network::of(*this); }
  // The events of one type heard so far.
  std::vector<Heard> heard(const std::string& type) const {
    std::vector<Heard> out;
    for (const Heard& h : recorder->heard)
      if (h.type == type) out.push_back(h);
    return out;
  }
  NetRecorder* recorder = nullptr;
};

// Steps every world until `cond` holds, `tries` times at most with `pause` between (real sockets
// need the system to move the bytes); answers whether it held.
inline bool pumpUntil(std::initializer_list<engine::World*> worlds, const std::function<bool()>& cond, int tries = 2000,
                      std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
  for (int i = 0; i < tries; ++i) {
    if (cond()) return true;
    for (engine::World* w : worlds) w->step();
    if (pause.count() > 0) std::this_thread::sleep_for(pause);
  }
  return cond();
}

inline engine::net::Bytes bytesOf(std::string_view s) { return engine::net::Bytes(s.begin(), s.end()); }

}  // namespace net_testing
