// The level: one whole frame of the largest of the first level rooms with the robot running
// through it (every phase, the recording renderer drawing), to keep under 0.3 ms; the same for the
// heaviest level room with its recording steering the robot; and the controller's culling pass
// alone over 5,000 instances, to keep under 0.2 ms.
//
// A level benchmark times the level and nothing else: when the robot reaches the door (or the
// recording ends) the level is entered anew outside the timing, and a run that leaves its level
// without that says so instead of timing another room.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/manifest.h"
#include "engine/gfx/recording_renderer.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "level_rooms.h"
#include "game/core/globals.h"
#include "game/platformer/controller.h"
#include "game/platformer/player.h"

namespace {

namespace key = engine::input::key;

struct LevelBench {
  engine::World world;
  engine::input::ScriptedInput in;
  long frame = 0;
  double startX = 0, startY = 0;

  explicit LevelBench(const std::string& room) {
    world.log().setEcho(false);
    const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
    world.setRenderer(std::make_unique<engine::gfx::RecordingRenderer>());
    engine::gfx::loadSpriteManifest(world.assets(), content + "/sprites/sprites.json", world.log());
    engine::gfx::loadSoundManifest(world.assets(), content + "/sounds/sounds.json", world.log());
    quorvel::registerGame(world);
    engine::rooms::useRoomFiles(world, content + "/rooms");
    world.setRoomOrder({room});
    world.setInputSource(&in);
    world.start();
    world.step();
    if (auto* p = world.first<quorvel::oPlayer>()) {
      startX = p->x;
      startY = p->y;
    }
    in.hold(key::Right);
  }

  // Right held, a jump every 24 frames; the robot goes back to the start before the door (and
  // comes back should it fall), so the room never changes.
  void steer() {
    const long f = frame++ % 24;
    if (f == 0) in.hold(key::Up);
    else if (f == 14) in.release(key::Up);
    auto* p = world.first<quorvel::oPlayer>();
    if (!p) p = world.create<quorvel::oPlayer>(startX, startY);
    if (p->x > 2300) {
      p->x = startX;
      p->y = startY;
      p->v = 0;
    }
  }
};

void BM_Frame_LargestFirstLevel_RobotRunning(benchmark::State& state) {
  LevelBench b("Room_C1_Lvl5");
  if (!b.world.first<quorvel::Obj_Controller>()) {
    state.SkipWithError("the room did not start");
    return;
  }
  long restarts = 0;
  for (auto _ : state) {
    b.steer();
    b.world.step();
    if (b.world.roomName() != "Room_C1_Lvl5") {
      // The robot found a way to the door: back to the level's start, untimed.
      state.PauseTiming();
      b.world.gotoRoom("Room_C1_Lvl5");
      b.world.step();
      ++restarts;
      state.ResumeTiming();
      if (b.world.roomName() != "Room_C1_Lvl5") {
        state.SkipWithError("the level could not be entered again");
        break;
      }
    }
  }
  state.counters["instances"] = static_cast<double>(b.world.instances().size());
  state.counters["restarts"] = static_cast<double>(restarts);
}
BENCHMARK(BM_Frame_LargestFirstLevel_RobotRunning)->Unit(benchmark::kMicrosecond);

// The level room with the most placed instances, played by its recording with the recording
// renderer drawing every frame; the level starts again (untimed) when the recording has played.
void BM_Frame_HeaviestLevel_RecordingPlaying(benchmark::State& state) {
  const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  const auto level = bench::heaviestRecordedLevel(content);
  if (!level) {
    state.SkipWithError("no heaviest level room with a recording");
    return;
  }
  const std::string& room = level->room;
  const std::vector<quorvel::LevelKeys>& frames = level->frames;
  const std::string scratch = (std::filesystem::temp_directory_path() / "quorvel_level_frame_bench").string();
  std::filesystem::create_directories(scratch);
  std::unique_ptr<quorvel::LevelRun> run;
  engine::gfx::RecordingRenderer* renderer = nullptr;
  std::size_t f = 0;
  const auto enter = [&] {
    run = std::make_unique<quorvel::LevelRun>(content, scratch);
    auto r = std::make_unique<engine::gfx::RecordingRenderer>();
    renderer = r.get();
    run->world().setRenderer(std::move(r));
    f = 0;
    return run->enter(room);
  };
  if (!enter()) {
    state.SkipWithError("the level did not start");
    return;
  }
  long restarts = 0;
  for (auto _ : state) {
    run->step(frames[f++]);
    if (f == frames.size() || run->left()) {
      state.PauseTiming();
      ++restarts;
      const bool ok = enter();
      state.ResumeTiming();
      if (!ok) {
        state.SkipWithError("the level could not be entered again");
        break;
      }
    }
  }
  state.counters["instances"] = static_cast<double>(run->world().instances().size());
  state.counters["draw_calls"] = static_cast<double>(renderer->calls().size());
  state.counters["restarts"] = static_cast<double>(restarts);
  state.SetLabel(room);
}
BENCHMARK(BM_Frame_HeaviestLevel_RecordingPlaying)->Unit(benchmark::kMicrosecond);

// 5,000 blocks over a room 50 views wide; the view steps along it so every pass freezes and
// wakes some of them.
void BM_CullingPass_5000Instances(benchmark::State& state) {
  engine::World world;
  world.log().setEcho(false);
  engine::gfx::loadSpriteManifest(world.assets(), std::string(QUORVEL_SOURCE_DIR) + "/content/sprites/sprites.json",
                                  world.log());
  quorvel::registerGame(world);
  engine::RoomDef room;
  room.name = "Room_C1_Lvl1";
  room.width = 32000;
  room.height = 1600;
  room.view.enabled = true;
  room.view.w = 640;
  room.view.h = 360;
  engine::PlacedInstance c;
  c.kind = "Obj_Controller";
  room.instances.push_back(c);
  for (int i = 0; i < 5000; ++i) {
    engine::PlacedInstance p;
    p.kind = "oBlock";
    p.x = 32.0 * (i % 1000);
    p.y = 32.0 * (i / 1000) * 8;
    room.instances.push_back(p);
  }
  world.addRoom(room);
  world.setRoomOrder({room.name});
  world.start();
  auto* controller = world.first<quorvel::Obj_Controller>();
  double x = 0;
  for (auto _ : state) {
    x += 320;
    if (x > 31000) x = 0;
    world.view().x = x;
    controller->ActivateAroundView();
  }
}
BENCHMARK(BM_CullingPass_5000Instances)->Unit(benchmark::kMicrosecond);

}  // namespace
