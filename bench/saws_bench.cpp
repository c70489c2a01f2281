// Whole frames of a room of 300 saws (static, line and circle saws in turn) and 50 homing missiles
// in flight, the robot present: the figure to keep under 0.3 ms a frame.
//
// The saws stand in a grid of 40 x 8 cells, 160 x 100 px each, four rows above and four below a
// clear band 400 px high; line saws (horizontal and vertical in turn) run between two markers of
// their cell. The robot stands on a block in the middle of the band, and the missiles home on it
// along the band; a missile that comes within 120 px of it is put back at the band's far end, so
// fifty are always in flight and none kills.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/gfx/manifest.h"
#include "game/app/game.h"
#include "game/hazards/arrows.h"
#include "game/hazards/saws.h"
#include "game/platformer/player.h"

namespace {

constexpr int kCols = 40, kRowsEachSide = 4, kSaws = 300, kMissiles = 50;
constexpr double kCellW = 160, kCellH = 100;
constexpr double kBandTop = kRowsEachSide * kCellH, kBandH = 400;
constexpr double kRobotX = kCols * kCellW / 2, kRobotY = kBandTop + 200;

struct Bench {
  engine::World world;
  quorvel::oPlayer* robot = nullptr;
  std::vector<engine::InstanceId> missiles;
  int launched = 0;

  explicit Bench(bool saws = true, bool withMissiles = true) {
    world.log().setEcho(false);
    const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
    engine::gfx::loadSpriteManifest(world.assets(), content + "/sprites/sprites.json", world.log());
    quorvel::registerGame(world);
    engine::RoomDef room;
    room.name = "Room_SawsBench";
    room.width = static_cast<int>(kCols * kCellW);
    room.height = static_cast<int>(2 * kRowsEachSide * kCellH + kBandH);
    world.addRoom(room);
    world.setRoomOrder({room.name});
    world.start();

    for (int n = 0; saws && n < kSaws; ++n) {
      const int row = n / kCols, col = n % kCols;
      const double cx = col * kCellW + kCellW / 2;
      const double cy = (row < kRowsEachSide ? row * kCellH : kBandTop + kBandH + (row - kRowsEachSide) * kCellH) + kCellH / 2;
      auto* s = world.create<quorvel::Obj_Sierra>(cx, cy);
      switch (n % 3) {
        case 0:
          s->Mode = "";
          break;
        case 1: {
          const bool h = (n / 3) % 2 == 0;
          s->Mode = "Move";
          s->Direction = h ? "H" : "V";
          s->Speed = 3;
          const double reach = h ? 64 : 42;
          world.create("Obj_SierraCollider", h ? cx - reach : cx, h ? cy : cy - reach);
          world.create("Obj_SierraCollider", h ? cx + reach : cx, h ? cy : cy + reach);
          s->p1 = (h ? cx : cy) - reach;
          s->p2 = (h ? cx : cy) + reach;
          break;
        }
        default:
          s->Mode = "Move";
          s->Direction = "Circle";
          s->R = 30;
          s->Angle = n % 2 ? 3 : -3;
          break;
      }
    }
    world.create("oBlock", kRobotX - 16, kRobotY + 8);
    robot = world.create<quorvel::oPlayer>(kRobotX, kRobotY);
    for (int i = 0; withMissiles && i < kMissiles; ++i) missiles.push_back(launch());
    for (int i = 0; i < 60; ++i) {
      keepInFlight();
      world.step();
    }
  }

  // A missile already homing from one of the band's ends, at a height of its own.
  engine::InstanceId launch() {
    const int i = launched++;
    const bool left = i % 2 == 0;
    const double x = left ? 40 + (i % 7) * 30 : kCols * kCellW - 40 - (i % 7) * 30;
    const double y = kBandTop + 40 + (i % 10) * 32;
    auto* m = world.create<quorvel::Obj_Misil>(x, y);
    m->Offline = 0;
    m->timer[quorvel::Obj_Misil::kOnlineTimer] = -1;
    m->setDirection(left ? 0 : 180);
    return m->id();
  }

  // Puts back those near the robot and replaces any that burst.
  void keepInFlight() {
    for (engine::InstanceId& id : missiles) {
      auto* m = world.get<quorvel::Obj_Misil>(id);
      if (m && std::hypot(m->x - kRobotX, m->y - kRobotY) > 120) continue;
      if (m) world.destroy(m);
      id = launch();
    }
  }
};

void BM_Frame_300Saws_50HomingMissiles_RobotPresent(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    b.keepInFlight();
    b.world.step();
  }
  if (!b.world.first<quorvel::oPlayer>()) state.SkipWithError("the robot died");
  state.counters["saws"] = b.world.count<quorvel::Obj_Sierra>();
  state.counters["missiles"] = b.world.count<quorvel::Obj_Misil>();
  state.counters["relaunched"] = b.launched - kMissiles;
}
BENCHMARK(BM_Frame_300Saws_50HomingMissiles_RobotPresent)->Unit(benchmark::kMicrosecond);

// The two halves apart, to tell where a frame's time goes.
void BM_Frame_300Saws_RobotPresent(benchmark::State& state) {
  Bench b(true, false);
  for (auto _ : state) b.world.step();
}
BENCHMARK(BM_Frame_300Saws_RobotPresent)->Unit(benchmark::kMicrosecond);

void BM_Frame_50HomingMissiles_RobotPresent(benchmark::State& state) {
  Bench b(false, true);
  for (auto _ : state) {
    b.keepInFlight();
    b.world.step();
  }
}
BENCHMARK(BM_Frame_50HomingMissiles_RobotPresent)->Unit(benchmark::kMicrosecond);

}  // namespace
