// One frame of a room with 20,000 idle placed instances (a one-frame sprite, no handlers) and 500
// that move with the built-in motion and re-arm a timer that turns them.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/collision/index.h"
#include "engine/core/world.h"

namespace {

struct Idle : engine::Instance {};

struct Walker : engine::Instance {
  void onCreate() override {
    timer[0] = 5 + static_cast<double>(id() % 20);
    motionSet(static_cast<double>(id() % 360), 1.5);
  }
  void onTimer(int) override {
    setDirection(direction() + 90);
    timer[0] = 20;
  }
};

void BM_Frame_20000Idle_500Moving(benchmark::State& state) {
  engine::World world;
  engine::collision::installIndex(world);
  world.log().setEcho(false);
  engine::SpriteDef d;
  d.name = "sThing";
  d.width = d.height = 16;
  world.assets().addSprite(d);
  world.kinds().add<Idle>("Idle");
  world.kinds().add<Walker>("Walker");
  engine::RoomDef room;
  room.name = "Room_Bench";
  room.width = 4096;
  room.height = 4096;
  for (int i = 0; i < 20000; ++i) {
    engine::PlacedInstance p;
    p.kind = "Idle";
    p.x = (i % 200) * 20;
    p.y = (i / 200) * 40;
    room.instances.push_back(p);
  }
  for (int i = 0; i < 500; ++i) {
    engine::PlacedInstance p;
    p.kind = "Walker";
    p.x = 100 + (i % 25) * 150;
    p.y = 100 + (i / 25) * 190;
    room.instances.push_back(p);
  }
  world.addRoom(room);
  world.setRoomOrder({"Room_Bench"});
  world.start();
  engine::SpriteId s = world.assets().sprite("sThing");
  for (engine::Instance* i : world.instances()) i->sprite_index = s;
  world.step();  // the first frame settles the draw list and the index
  for (auto _ : state) world.step();
  state.SetLabel("ns per frame");
}
BENCHMARK(BM_Frame_20000Idle_500Moving)->Unit(benchmark::kMicrosecond);

}  // namespace
