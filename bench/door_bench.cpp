// The door frame: the robot touches the heaviest level room's door and the game records the
// visit, hands the save to its writer and changes to the next room, all in one frame. Goal: under
// 2 ms. The save's disk write is the writer thread's, off the frame; each level starts again
// untimed, so every timed frame is a door frame.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/app/level_run.h"
#include "game/core/save_file.h"
#include "game/platformer/door.h"
#include "game/platformer/player.h"
#include "level_rooms.h"

namespace {

void BM_DoorFrame_RoomChangeAndSave(benchmark::State& state) {
  const std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  const std::string room = bench::heaviestLevelRoom(content);
  const std::string scratch = (std::filesystem::temp_directory_path() / "quorvel_door_bench").string();
  std::filesystem::create_directories(scratch);
  std::unique_ptr<quorvel::LevelRun> run;
  // A fresh level with the robot standing in its door and the saves let through to the file.
  const auto ready = [&] {
    run = std::make_unique<quorvel::LevelRun>(content, scratch);
    if (!run->enter(room)) return false;
    quorvel::saveFileState(run->world()).writeHeld = false;
    run->step(0);
    engine::World& w = run->world();
    auto* robot = w.first<quorvel::oPlayer>();
    // The door may lie outside the part of the room kept active: it is woken as the robot's
    // arrival would wake it.
    for (engine::Instance* i : w.instances())
      if (robot && i->isA(w.kinds().id<quorvel::Obj_Door>())) {
        w.activate(*i);
        robot->x = i->x;
        robot->y = i->y;
        return true;
      }
    return false;
  };
  long changes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const bool ok = ready();
    state.ResumeTiming();
    if (!ok) {
      state.SkipWithError("the level did not start with a door and a robot");
      break;
    }
    run->step(0);
    if (run->left()) ++changes;
  }
  if (run) quorvel::waitForSaveWrites(run->world());
  run.reset();
  state.counters["room_changes"] = static_cast<double>(changes);
  state.SetLabel(room);
}
BENCHMARK(BM_DoorFrame_RoomChangeAndSave)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
