// Whole frames of a room of 200 movers and 200 push blocks with the robot riding a rail mover:
// the figure to keep under 0.2 ms a frame.
//
// The room is a grid of 20 x 10 cells, 320 x 128 px each. Every cell holds a rail seven pieces
// long (one rail stretched, as a room may place it) with a mover on it (rail movers shuttling at 3 px a frame, every fifth cell a switch
// mover, every tenth a circle mover instead), and a floor ten blocks wide under it with a push
// block resting on it (in every fourth cell it slides to and fro instead). The robot
// stands on the first cell's rail mover. Rails, floors and movers are drawn; nothing else is.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/gfx/manifest.h"
#include "game/app/game.h"
#include "game/platformer/movers.h"
#include "game/platformer/player.h"
#include "game/platformer/push_block.h"

namespace {

constexpr int kCols = 20, kRows = 10;
constexpr double kCellW = 320, kCellH = 128;

struct Bench {
  engine::World world;
  quorvel::oPlayer* robot = nullptr;
  std::vector<quorvel::oPushBlock*> sliders;
  long frame = 0;

  explicit Bench(bool movers = true, bool blocks = true) {
    world.log().setEcho(false);
    const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
    engine::gfx::loadSpriteManifest(world.assets(), content + "/sprites/sprites.json", world.log());
    quorvel::registerGame(world);
    engine::RoomDef room;
    room.name = "Room_MoversBench";
    room.width = static_cast<int>(kCols * kCellW);
    room.height = static_cast<int>(kRows * kCellH + 200);
    world.addRoom(room);
    world.setRoomOrder({room.name});
    world.start();

    quorvel::oRailMoverH* first = nullptr;
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kCols; ++c) {
        const int cell = r * kCols + c;
        const double x0 = c * kCellW, top = r * kCellH + 16;
        // A rail seven cells long: the gap of 96 px to the next cell's is more than a mover looks ahead.
        world.create("oParRail", x0, top)->image_xscale = 7;
        const double moverY = top + 8, floorY = top + 80;
        if (!movers) {
        } else if (cell % 10 == 9) {
          auto* m = world.create<quorvel::oCircleMover>(x0 + 160, moverY + 8);
          m->spd = 3;
          m->radius = 10;
        } else if (cell % 5 == 4) {
          auto* m = world.create<quorvel::oSwitchMoverH>(x0 + 96, moverY);
          m->spd = 4;
        } else {
          auto* m = world.create<quorvel::oRailMoverH>(x0 + 32 + cell % 7, moverY);
          m->vx = cell % 2 ? 3 : -3;
          if (!first) first = m;
        }
        world.create("oBlock", x0, floorY)->image_xscale = 10;
        if (blocks) {
          auto* b = world.create<quorvel::oPushBlock>(x0 + 160, floorY);
          b->Type = cell % 4;
          if (cell % 4 == 0) sliders.push_back(b);
        }
      }
    }
    if (first) robot = world.create<quorvel::oPlayer>(first->x + 20, first->y - 8 - 3);  // lands on it
    else robot = world.create<quorvel::oPlayer>(100, 16 + 80 - 8);                      // on the first floor
    for (int i = 0; i < 10; ++i) world.step();
  }

  // Keeps the sliders sliding, a push of 3 px a frame turned round every 40 frames.
  void steer() {
    const double push = (frame++ / 40) % 2 ? -3 : 3;
    for (auto* s : sliders) s->h = push;
  }
};

void BM_Frame_200Movers_200PushBlocks_RobotRiding(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.steer();
    b.world.step();
  }
  if (!b.world.first<quorvel::oPlayer>()) state.SkipWithError("the robot died");
  else if (b.robot->platformTarget == engine::kNoone) state.SkipWithError("the robot no longer rides");
  state.counters["pushblocks"] = b.world.count<quorvel::oPushBlock>();
}
BENCHMARK(BM_Frame_200Movers_200PushBlocks_RobotRiding)->Unit(benchmark::kMicrosecond);

// The two halves apart, to tell where a frame's time goes.
void BM_Frame_200Movers_RobotRiding(benchmark::State& state) {
  Bench b(true, false);
  for (auto _ : state) b.world.step();
}
BENCHMARK(BM_Frame_200Movers_RobotRiding)->Unit(benchmark::kMicrosecond);

void BM_Frame_200PushBlocks(benchmark::State& state) {
  Bench b(false, true);
  for (auto _ : state) {
    b.steer();
    b.world.step();
  }
}
BENCHMARK(BM_Frame_200PushBlocks)->Unit(benchmark::kMicrosecond);

void BM_Frame_RailsAndFloorsOnly(benchmark::State& state) {
  Bench b(false, false);
  for (auto _ : state) b.world.step();
}
BENCHMARK(BM_Frame_RailsAndFloorsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
