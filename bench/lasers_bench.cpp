// Whole frames, draw events included, of a room of 40 laser turrets, 10 hyper lasers and 20 flame
// throwers, all active, with the robot walking to and fro among them: the figure to keep under
// 0.5 ms a frame.
//
// The robot walks along a corridor across the room's middle (4 px a frame, turning at the ends),
// a floor under it and a ceiling 100 px above that. Two rows of 20 turrets, 200 px above and
// below its path, track it wherever it comes within reach and cast their rays, which the
// corridor's walls stop (with a spark each); five hyper lasers above fire upward and five below
// fire downward, on their idle-charge-fire cycle; 20 flame throwers above the ceiling fire their
// bursts straight up, every other one a rotating one. A robot that dies is put back, outside the
// timing (the counter says how often).
//
// And turrets packed tight, 100 to 1,000 of them, to show their cost grows in step with their
// number.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/gfx/manifest.h"
#include "game/app/game.h"
#include "game/hazards/flames.h"
#include "game/hazards/lasers.h"
#include "game/platformer/player.h"

namespace {

constexpr double kRoomW = 2100, kRoomH = 1000;
constexpr double kFloorTop = 532;
constexpr double kPathY = kFloorTop - 8;
constexpr double kCeilingTop = kFloorTop - 132;  // its bottom row 100 px above the floor

struct Bench {
  engine::World world;
  double dir = 4;
  int respawns = 0;

  Bench() {
    world.log().setEcho(false);
    const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
    engine::gfx::loadSpriteManifest(world.assets(), content + "/sprites/sprites.json", world.log());
    engine::gfx::loadSoundManifest(world.assets(), content + "/sounds/sounds.json", world.log());
    quorvel::registerGame(world);

    engine::RoomDef room;
    room.name = "Room_LasersBench";
    room.width = static_cast<int>(kRoomW);
    room.height = static_cast<int>(kRoomH);
    for (int i = 0; i < 10; ++i) {
      engine::PlacedInstance h;
      h.kind = "Obj_HyperLaser";
      h.x = 100 + i * 200.0;
      h.y = i % 2 ? 800 : 200;
      h.angle = i % 2 ? 270 : 90;  // away from the robot's path
      room.instances.push_back(h);
    }
    world.addRoom(room);
    world.setRoomOrder({room.name});
    world.start();

    for (double x = 0; x < kRoomW; x += 32) {
      world.create("oBlock", x, kFloorTop);
      world.create("oBlock", x, kCeilingTop);
    }
    for (int i = 0; i < 20; ++i) {
      world.create<quorvel::Obj_Laser>(50 + i * 100.0, kPathY - 200)->setDirection(270);
      world.create<quorvel::Obj_Laser>(100 + i * 100.0, kPathY + 200)->setDirection(90);
    }
    for (int i = 0; i < 20; ++i) {
      engine::Instance* t = world.create(i % 2 ? "Obj_FlameThrowerRotative" : "Obj_FlameThrower", 75 + i * 100.0,
                                         kCeilingTop - 100);
      t->image_angle = 90;
    }
    world.create<quorvel::oPlayer>(100, kPathY);
    for (int i = 0; i < 30; ++i) world.step();
  }

  quorvel::oPlayer* robot() { return world.first<quorvel::oPlayer>(); }

  void walk() {
    quorvel::oPlayer* r = robot();
    if (!r) return;
    if (r->x + dir > kRoomW - 100 || r->x + dir < 100) dir = -dir;
    r->x = r->x + dir;
  }
};

void BM_Frame_40Lasers_10HyperLasers_20FlameThrowers_RobotWalking(benchmark::State& state) {
  Bench b;
  for (auto _ : state) {
    if (!b.robot()) {
      state.PauseTiming();
      b.world.create<quorvel::oPlayer>(100, kPathY);
      ++b.respawns;
      state.ResumeTiming();
    }
    b.walk();
    b.world.step();
  }
  state.counters["lasers"] = b.world.count<quorvel::Obj_Laser>();
  state.counters["flames"] = b.world.count<quorvel::Obj_Flame>();
  state.counters["respawns"] = b.respawns;
}
BENCHMARK(BM_Frame_40Lasers_10HyperLasers_20FlameThrowers_RobotWalking)->Unit(benchmark::kMicrosecond);

// Whole frames of N laser turrets packed 4 px apart in rows of 40, the robot within their reach:
// each frame it stands at one of two spots 160 px apart under the pack, in turn, so that every
// turret tracks it and casts its whole ray each frame, aimed between the two spots, where nothing
// stops it (no spark, no kill). With the second argument 0 the robot stands out of reach and the
// turrets only rest. The cost should grow in step with N: 1,000 under 0.5 ms.
void BM_Frame_PackedLasers(benchmark::State& state) {
  constexpr double kW = 1600, kH = 1200, kPackLeft = 640, kPackBottom = 500;
  const int n = static_cast<int>(state.range(0));
  const bool inReach = state.range(1) != 0;
  engine::World world;
  world.log().setEcho(false);
  const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  engine::gfx::loadSpriteManifest(world.assets(), content + "/sprites/sprites.json", world.log());
  engine::gfx::loadSoundManifest(world.assets(), content + "/sounds/sounds.json", world.log());
  quorvel::registerGame(world);
  engine::RoomDef room;
  room.name = "Room_PackedLasersBench";
  room.width = static_cast<int>(kW);
  room.height = static_cast<int>(kH);
  world.addRoom(room);
  world.setRoomOrder({room.name});
  world.start();
  for (int i = 0; i < n; ++i)
    world.create<quorvel::Obj_Laser>(kPackLeft + (i % 40) * 4.0, kPackBottom - (i / 40) * 4.0)->setDirection(270);
  // A floor far below, out of every ray's reach, so the solids' query has something to look at.
  for (double x = 0; x < kW; x += 32) world.create("oBlock", x, kH - 64);
  const double spotY = kPackBottom + 60, spotL = kPackLeft + 78 - 80, spotR = kPackLeft + 78 + 80;
  long frame = 0;
  int respawns = 0;
  const auto place = [&](quorvel::oPlayer& r) {
    r.x = inReach ? (frame % 2 ? spotR : spotL) : kW - 40;
    r.y = inReach ? spotY : 40;
    r.v = 0;
  };
  world.create<quorvel::oPlayer>(spotL, spotY);
  for (int i = 0; i < 60; ++i, ++frame) {
    if (auto* r = world.first<quorvel::oPlayer>()) place(*r);
    world.step();
  }
  for (auto _ : state) {
    quorvel::oPlayer* r = world.first<quorvel::oPlayer>();
    if (!r) {
      state.PauseTiming();
      r = world.create<quorvel::oPlayer>(spotL, spotY);
      ++respawns;
      state.ResumeTiming();
    }
    place(*r);
    ++frame;
    world.step();
  }
  int rays = 0;
  world.with<quorvel::Obj_Laser>([&](quorvel::Obj_Laser& l) { rays += l.rayCast() ? 1 : 0; });
  state.counters["rays"] = rays;
  state.counters["instances"] = static_cast<double>(world.instances().size());
  state.counters["respawns"] = respawns;
}
BENCHMARK(BM_Frame_PackedLasers)->ArgsProduct({{100, 300, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace
