// Save and load of a full save map (1232 keys, as on Android): the whole save to disk (stamps,
// text, filler, the flushed atomic write) and the load back, plus the text work alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/collision/index.h"
#include "engine/core/world.h"
#include "engine/services/platform.h"
#include "game/core/globals.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"

namespace {

struct FullSave {
  engine::World world;
  std::string dir;
  FullSave() {
    engine::collision::installIndex(world);
    std::string tmpl = (std::filesystem::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (char* p = ::mkdtemp(tmpl.data())) dir = p;
    world.log().setEcho(false);
    engine::services::platform(world).kind = engine::services::PlatformKind::Android;
    quorvel::globals(world).saveDir = dir;
    quorvel::Scr_Saving_ResetAll(world);
    // Progress in every level, so the numbers are as long as a player's.
    for (auto& [k, v] : quorvel::saveGame(world).items())
      if (k.find("_BestTime_") != std::string::npos) quorvel::saveGame(world).set(k, 37.123456789012);
  }
  ~FullSave() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void BM_SaveGame(benchmark::State& state) {
  FullSave s;
  // The whole save: the hand-over and the writer's write, waited for.
  for (auto _ : state) {
    benchmark::DoNotOptimize(quorvel::Scr_SaveGame(s.world));
    quorvel::waitForSaveWrites(s.world);
  }
  state.counters["keys"] = static_cast<double>(quorvel::saveGame(s.world).size());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
  FullSave s;
  quorvel::Scr_SaveGame(s.world);
  for (auto _ : state) {
    quorvel::saveGame(s.world).clear();
    benchmark::DoNotOptimize(quorvel::Scr_LoadGame(s.world));
  }
  state.counters["keys"] = static_cast<double>(quorvel::saveGame(s.world).size());
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

void BM_MakeSaveText(benchmark::State& state) {
  FullSave s;
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string t = quorvel::makeSaveText(quorvel::saveGame(s.world), s.world.effectsRng());
    bytes = t.size();
    benchmark::DoNotOptimize(t);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MakeSaveText)->Unit(benchmark::kMillisecond);

void BM_ReadSaveText(benchmark::State& state) {
  FullSave s;
  const std::string text = quorvel::makeSaveText(quorvel::saveGame(s.world), s.world.effectsRng());
  for (auto _ : state) benchmark::DoNotOptimize(quorvel::readSaveText(text));
}
BENCHMARK(BM_ReadSaveText)->Unit(benchmark::kMillisecond);

}  // namespace
