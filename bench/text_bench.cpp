// The menus, the HUD and the pause menu look texts up again in every frame, so a lookup has to
// stay cheap: a plain label, and the most composed description (mode, chapter and challenge).
#include <benchmark/benchmark.h>

#include "engine/collision/index.h"
#include "engine/core/world.h"
#include "game/core/globals.h"
#include "game/core/text.h"

namespace {

struct TextWorld {
  engine::World w;
  TextWorld() {
    engine::collision::installIndex(w);
    w.log().setEcho(false);
    quorvel::loadTextTables(w, quorvel::defaultTextDir());
    quorvel::saveGame(w).set("Sys_Lang", 1);
    quorvel::textSources(w).god = [](engine::World&) {
      return std::optional<quorvel::GodFields>(quorvel::GodFields{"TimeTrial", 6, "", ""});
    };
  }
};

void BM_LabelLookup(benchmark::State& state) {
  TextWorld t;
  for (auto _ : state) benchmark::DoNotOptimize(quorvel::Scr_Trans_Menu_Buttons(t.w, 35));
}
BENCHMARK(BM_LabelLookup);

void BM_ComposedChallengeHeading(benchmark::State& state) {
  TextWorld t;
  for (auto _ : state) benchmark::DoNotOptimize(quorvel::Scr_Trans_Menu_Descriptions(t.w, 20));
}
BENCHMARK(BM_ComposedChallengeHeading);

void BM_BestTimeLine(benchmark::State& state) {
  TextWorld t;
  quorvel::saveGame(t.w).set("SP_TimeTrial_BestTime_C6_Lvl1", 93.25);
  for (auto _ : state) benchmark::DoNotOptimize(quorvel::Scr_Trans_Menu_Descriptions(t.w, 21));
}
BENCHMARK(BM_BestTimeLine);

}  // namespace
