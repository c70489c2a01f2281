// The level rooms: reading the largest level room's file (to keep under 20 ms), and the heaviest
// level replayed headless from its recording through the real game, in frames per second (to keep
// at 3,000 or more, so the test suite plays all 80 in about a minute).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/core/world.h"
#include "engine/rooms/rooms.h"
#include "game/app/game.h"
#include "game/app/level_replay.h"
#include "game/app/level_run.h"
#include "level_rooms.h"

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

void BM_LoadLargestLevelRoom(benchmark::State& state) {
  engine::World w;
  w.log().setEcho(false);
  quorvel::registerGame(w);
  const std::string room = bench::largestLevelRoom(kContent);
  for (auto _ : state) {
    auto load = engine::rooms::loadRoomFile(kContent + "/rooms/" + room + ".tmj", w.kinds(), w.log());
    benchmark::DoNotOptimize(load.room);
  }
  state.SetLabel(room);
}
BENCHMARK(BM_LoadLargestLevelRoom)->Unit(benchmark::kMillisecond);

// Replays the room's recording from its start to its door; counts frames per second.
void replay(benchmark::State& state, const std::string& room) {
  engine::Log log;
  log.setEcho(false);
  const auto rec = quorvel::readRecording(quorvel::recordingPath(kContent + "/levels/recordings", room), log);
  if (!rec) {
    state.SkipWithError("no recording");
    return;
  }
  const std::vector<quorvel::LevelKeys> frames = rec->frames();
  const std::string scratch = (std::filesystem::temp_directory_path() / "quorvel_level_bench").string();
  std::filesystem::create_directories(scratch);
  long total = 0;
  for (auto _ : state) {
    quorvel::LevelRun run(kContent, scratch);
    run.enter(room);
    for (std::size_t f = 0; f < frames.size() && !run.left(); ++f) run.step(frames[f]);
    total += run.frames();
  }
  state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(total), benchmark::Counter::kIsRate);
  state.SetLabel(room);
}

void BM_ReplayHeaviestLevel(benchmark::State& state) { replay(state, bench::heaviestLevelRoom(kContent)); }
BENCHMARK(BM_ReplayHeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
