// One frame of the robot running and jumping through a room of 5,000 blocks: a floor of
// alternating one-pixel steps (climbed and descended every 32 px), a ceiling above its jumps and
// a far block field. The blocks are invisible, so a frame draws only the robot.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/gfx/manifest.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/platformer/player.h"

namespace {

namespace key = engine::input::key;

constexpr int kFloorBlocks = 1000, kCeilingBlocks = 1000, kFarBlocks = 3000;
constexpr double kFloorY = 960, kStartX = 100, kTurnBackX = 31000;

// The bench room and the robot standing at its start, with scripted input.
struct Bench {
  engine::World world;
  engine::input::ScriptedInput in;
  quorvel::oPlayer* robot = nullptr;
  long frame = 0;

  Bench(double particles, bool withRobot) {
    world.log().setEcho(false);
    const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
    engine::gfx::loadSpriteManifest(world.assets(), content + "/sprites/sprites.json", world.log());
    engine::gfx::loadSoundManifest(world.assets(), content + "/sounds/sounds.json", world.log());
    quorvel::registerGame(world);
    quorvel::saveGame(world).set("Sys_Particles", particles);

    engine::RoomDef room;
    room.name = "Room_PlayerBench";
    room.width = 32 * kFloorBlocks;
    room.height = 1200;
    auto place = [&](double x, double y) {
      engine::PlacedInstance p;
      p.kind = "oBlock";
      p.x = x;
      p.y = y;
      p.params.push_back({"visible", engine::Value(0)});
      room.instances.push_back(p);
    };
    for (int i = 0; i < kFloorBlocks; ++i) place(32.0 * i, kFloorY - (i % 2));
    for (int i = 0; i < kCeilingBlocks; ++i) place(32.0 * i, 800);
    for (int i = 0; i < kFarBlocks; ++i) place(32.0 * (i % kFloorBlocks), 64 + 32.0 * (i / kFloorBlocks));
    world.addRoom(room);
    world.setRoomOrder({room.name});
    world.start();
    world.setInputSource(&in);
    if (withRobot) robot = world.create<quorvel::oPlayer>(kStartX, kFloorY - 9);
    in.hold(key::Right);
    world.step();
  }

  // Jump every 32 frames, held for 10 (a cut jump); back to the start near the room's end.
  void steer() {
    const long f = frame++ % 32;
    if (f == 0) in.hold(key::Space);
    else if (f == 10) in.release(key::Space);
    if (robot && robot->x > kTurnBackX) {
      robot->x = kStartX;
      robot->y = kFloorY - 9;
      robot->v = 0;
    }
  }

  // The robot's own frame: its begin step, step, contact handlers (the engine's queries for
  // each kind it handles), end step and drawing, with the input polled as a frame does.
  void robotPhases(std::vector<engine::Instance*>& hits) {
    in.poll(world.input());
    robot->onBeginStep();
    robot->onStep();
    for (engine::KindId k : world.kinds().info(robot->kind())->allContacts) {
      hits.clear();
      world.spatial()->overlapping(*robot, k, hits);
      for (engine::Instance* o : hits) robot->onContact(k, *o);
    }
    robot->onEndStep();
    robot->onDraw();
  }
};

// The robot's whole step, all phases: the figure to keep under 20 microseconds.
void BM_PlayerPhases_5000Blocks(benchmark::State& state) {
  Bench b(0, true);
  std::vector<engine::Instance*> hits;
  for (auto _ : state) {
    b.steer();
    b.robotPhases(hits);
  }
  if (!b.robot->alive()) state.SkipWithError("the robot died");
  // What it did: jumps and pixels run per 100 frames (a jump every 32 frames, 5.5 px a frame).
  state.counters["jumps/100f"] = 100 * quorvel::saveNumber(b.world, "Data_TotalJumps") / double(b.frame);
  state.counters["px/f"] = b.robot->Distance * 100 / double(b.frame);
}
BENCHMARK(BM_PlayerPhases_5000Blocks)->Unit(benchmark::kMicrosecond);

// Whole frames of the room, with and without the robot: the difference is the robot's share;
// the rest is the engine's walk over 5,000 instances (mostly the draw list).
void BM_Frame_5000Blocks_Robot(benchmark::State& state) {
  Bench b(0, true);
  for (auto _ : state) {
    b.steer();
    b.world.step();
  }
  if (!b.world.first<quorvel::oPlayer>()) state.SkipWithError("the robot died");
}
BENCHMARK(BM_Frame_5000Blocks_Robot)->Unit(benchmark::kMicrosecond);

void BM_Frame_5000Blocks_RobotAndDust(benchmark::State& state) {
  Bench b(3, true);
  for (auto _ : state) {
    b.steer();
    b.world.step();
  }
  if (!b.world.first<quorvel::oPlayer>()) state.SkipWithError("the robot died");
}
BENCHMARK(BM_Frame_5000Blocks_RobotAndDust)->Unit(benchmark::kMicrosecond);

void BM_Frame_5000Blocks_NoRobot(benchmark::State& state) {
  Bench b(0, false);
  for (auto _ : state) b.world.step();
}
BENCHMARK(BM_Frame_5000Blocks_NoRobot)->Unit(benchmark::kMicrosecond);

}  // namespace
