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

namespace {

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

// The level room whose file is largest, and the one with the most placed instances.
std::string largestLevelRoom() {
  std::string best;
  std::uintmax_t size = 0;
  for (const auto& e : std::filesystem::directory_iterator(kContent + "/rooms")) {
    const std::string name = e.path().stem().string();
    if (!quorvel::isLevelRoom(name)) continue;
    if (e.file_size() > size) size = e.file_size(), best = name;
  }
  return best;
}

void BM_LoadLargestLevelRoom(benchmark::State& state) {
  engine::World w;
  w.log().setEcho(false);
  quorvel::registerGame(w);
  const std::string room = largestLevelRoom();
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

// The heaviest level: the one with the most placed instances.
std::string heaviestLevelRoom() {
  engine::World w;
  w.log().setEcho(false);
  quorvel::registerGame(w);
  std::string best;
  std::size_t most = 0;
  for (const auto& e : std::filesystem::directory_iterator(kContent + "/rooms")) {
    const std::string name = e.path().stem().string();
    if (!quorvel::isLevelRoom(name)) continue;
    auto load = engine::rooms::loadRoomFile(e.path().string(), w.kinds(), w.log());
    if (load.room && load.room->instances.size() > most) most = load.room->instances.size(), best = name;
  }
  return best;
}

void BM_ReplayHeaviestLevel(benchmark::State& state) { replay(state, heaviestLevelRoom()); }
BENCHMARK(BM_ReplayHeaviestLevel)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
