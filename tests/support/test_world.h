#pragma once
// A world with null backends and the grid index for tests, with helpers to run frames and build
// rooms in code.
#include <functional>
#include <string>
#include <utility>

#include "engine/collision/index.h"
#include "engine/core/world.h"

namespace testing_support {

class TestWorld : public engine::World {
 public:
  TestWorld() {
    engine::collision::installIndex(*this);
    log().setEcho(false);
    playRng().seed(12345);
    effectsRng().seed(54321);
  }
  void stepN(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Runs frames until cond holds or maxFrames pass; answers whether it held.
  bool pumpUntil(const std::function<bool()>& cond, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (cond()) return true;
      step();
    }
    return cond();
  }
};

// Builds a room definition in code: RoomBuilder("Room_Test").size(640, 360).place("oBlock", 0, 0).build()
class RoomBuilder {
 public:
  explicit RoomBuilder(std::string name) { def_.name = std::move(name); }
  RoomBuilder& size(int w, int h) {
    def_.width = w;
    def_.height = h;
    return *this;
  }
  RoomBuilder& persistent(bool p = true) {
    def_.persistent = p;
    return *this;
  }
  RoomBuilder& view(double x, double y, double w, double h, double pw = 1280, double ph = 720) {
    def_.view.enabled = true;
    def_.view.x = x;
    def_.view.y = y;
    def_.view.w = w;
    def_.view.h = h;
    def_.view.portW = pw;
    def_.view.portH = ph;
    return *this;
  }
  RoomBuilder& follow(std::string kind, double hb, double vb) {
    def_.view.follow = std::move(kind);
    def_.view.hborder = hb;
    def_.view.vborder = vb;
    return *this;
  }
  RoomBuilder& place(std::string kind, double x, double y,
                     std::vector<std::pair<std::string, engine::Value>> params = {}) {
    engine::PlacedInstance p;
    p.kind = std::move(kind);
    p.x = x;
    p.y = y;
    p.params = std::move(params);
    p.label = "instance " + std::to_string(def_.instances.size());
    def_.instances.push_back(std::move(p));
    return *this;
  }
  engine::RoomDef build() const { return def_; }
  // Adds the room to the world and appends it to the room order.
  void addTo(engine::World& w) const {
    w.addRoom(def_);
    auto order = w.roomOrder();
    order.push_back(def_.name);
    w.setRoomOrder(order);
  }

 private:
  engine::RoomDef def_;
};

}  // namespace testing_support
