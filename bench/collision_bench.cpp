// "Does my mask at (x, y) meet a solid" in a room of 5,000 placed blocks with 200 instances moving
// among them, asked through the grid index and by a scan of every instance, side by side.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/collision/collision.h"
#include "engine/collision/index.h"
#include "engine/core/world.h"

namespace {

struct Solid : engine::Instance {};
struct Block : Solid {};
struct Mover : engine::Instance {};

struct Room {
  static constexpr int kBlocks = 5000, kMovers = 200, kW = 4096, kH = 2304;
  engine::World world;
  std::vector<engine::Instance*> movers;
  std::vector<double> dx, dy;  // query offsets, one per query slot
  engine::KindId solid = engine::kNoKind;

  Room() {
    engine::collision::installIndex(world);
    world.log().setEcho(false);
    engine::SpriteDef d;
    d.name = "sBlock";
    d.width = d.height = 16;
    engine::SpriteId s = world.assets().addSprite(d);
    world.kinds().add<Solid>("Solid");
    world.kinds().add<Block, Solid>("Block");
    world.kinds().add<Mover>("Mover");
    solid = world.kinds().id<Solid>();

    // Blocks on a 16 px lattice, filling about a seventh of the room at random.
    std::mt19937 rng(7);
    engine::RoomDef room;
    room.name = "Room_Bench";
    room.width = kW;
    room.height = kH;
    std::vector<int> cells((kW / 16) * (kH / 16));
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<int>(i);
    std::shuffle(cells.begin(), cells.end(), rng);
    for (int i = 0; i < kBlocks; ++i) {
      engine::PlacedInstance p;
      p.kind = "Block";
      p.x = (cells[static_cast<std::size_t>(i)] % (kW / 16)) * 16;
      p.y = (cells[static_cast<std::size_t>(i)] / (kW / 16)) * 16;
      room.instances.push_back(p);
    }
    world.addRoom(room);
    world.setRoomOrder({"Room_Bench"});
    world.start();
    for (engine::Instance* b : world.instances()) b->sprite_index = s;

    std::uniform_real_distribution<double> px(0, kW - 16), py(0, kH - 16), off(-2, 2);
    for (int i = 0; i < kMovers; ++i) {
      engine::Instance* m = world.create<Mover>(std::round(px(rng)), std::round(py(rng)));
      m->sprite_index = s;
      movers.push_back(m);
    }
    for (int i = 0; i < kMovers; ++i) {
      dx.push_back(std::round(off(rng)));
      dy.push_back(std::round(off(rng)));
    }
  }

  // Every mover takes a step (the index follows at the next question).
  void moveAll(int frame) {
    for (std::size_t i = 0; i < movers.size(); ++i) {
      engine::Instance* m = movers[i];
      double step = ((frame + static_cast<int>(i)) % 4) - 1.5;
      m->x = std::clamp(m->x + step, 0.0, kW - 16.0);
      m->y = std::clamp(m->y - step, 0.0, kH - 16.0);
    }
  }
};

void run(benchmark::State& state, bool brute) {
  Room r;
  engine::collision::index(r.world).setBruteForce(brute);
  std::size_t k = 0;
  int frame = 0;
  long hits = 0;
  for (auto _ : state) {
    engine::Instance* m = r.movers[k];
    bool hit = engine::collision::placeMeeting(r.world, *m, m->x + r.dx[k], m->y + r.dy[k], r.solid);
    benchmark::DoNotOptimize(hit);
    hits += hit;
    if (++k == r.movers.size()) {
      k = 0;
      r.moveAll(++frame);
    }
  }
  state.counters["hit_fraction"] = benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
  state.SetLabel("ns per query (moves of all 200 movers included)");
}

void BM_PlaceMeetingSolid_Indexed(benchmark::State& state) { run(state, false); }
void BM_PlaceMeetingSolid_BruteForce(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_PlaceMeetingSolid_Indexed);
BENCHMARK(BM_PlaceMeetingSolid_BruteForce);

}  // namespace
