#include "game/core/records.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <unordered_map>

#include "engine/base/mathutil.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"

namespace quorvel {

namespace {

// Gold times in seconds, chapter by chapter, levels 1 to 10. Those of "C7_Lvl2" to "C8_Lvl8" are
// twice their recordings' times, rounded up to half a second: the slack the designed levels give.
constexpr double kGoldTimes[kChapters][kLevelsPerChapter] = {
    {9.5, 11, 11, 10, 18, 23.5, 18.5, 23.2, 25.75, 31},
    {40, 51, 60, 41, 31, 50, 27.5, 31, 35, 34.5},
    {32.5, 38, 35, 50.25, 65.5, 61, 41.25, 45, 44.5, 47},
    {48.5, 42.5, 45, 70, 85.5, 105, 72, 74.5, 72, 61},
    {83, 96, 65, 76, 78.5, 79, 100, 65.5, 115, 92},
    {135, 72, 115, 150, 97, 94, 100, 86, 91, 85.5},
    {78, 80, 254, 86, 162.5, 155.5, 128.5, 52, 138, 213.5},
    {112.5, 247.5, 103, 138, 235, 168, 204, 202.5, 480, 55},
};

const std::unordered_map<std::string, double>& goldTable() {
  static const std::unordered_map<std::string, double> table = [] {
    std::unordered_map<std::string, double> t;
    for (int c = 1; c <= kChapters; ++c)
      for (int l = 1; l <= kLevelsPerChapter; ++l) t.emplace(levelKey(c, l), kGoldTimes[c - 1][l - 1]);
    return t;
  }();
  return table;
}

// A stored time or count: a number of 0 or more. -1 means "none yet"; an absent key, another
// type, or a value no run can have (negative, not finite) counts as none yet too.
std::optional<double> storedRecord(engine::World& w, const std::string& key) {
  auto v = saveGame(w).number(key);
  if (!v || !std::isfinite(*v) || *v < 0) return std::nullopt;
  return v;
}

bool atMost(double a, double b) { return a < b || engine::realEq(a, b); }
bool improves(double candidate, std::optional<double> stored) {
  return !stored || (candidate < *stored && !engine::realEq(candidate, *stored));
}

}  // namespace

double Scr_GetGoldTimes(engine::World& w, std::string_view lk) {
  const auto& t = goldTable();
  auto it = t.find(std::string(lk));
  if (it == t.end()) {
    w.log().info("GOLD TIME SCRIPT: No existe el nivel buscado");
    return 1;
  }
  return it->second;
}

double timeTrialAllowance(engine::World& w, std::string_view lk) {
  return Scr_GetGoldTimes(w, lk) * kTimeTrialAllowanceFactor;
}

double timeTrialCountdownStart(engine::World& w, std::string_view lk) { return std::floor(timeTrialAllowance(w, lk)); }

double timeTrialTimeUsed(engine::World& w, std::string_view lk, double timeLeft) {
  return timeTrialCountdownStart(w, lk) - timeLeft;
}

void Scr_HighScore_Time(engine::World& w, std::string_view lk, std::string_view mode, double clockValue) {
  w.log().info(std::string(lk) + ": " + engine::numToText(clockValue));
  // The countdown of "TimeTrial" started from whole seconds, so the time played is that start
  // minus the time left; the other modes count up.
  const double levelTime = mode == "TimeTrial" ? timeTrialTimeUsed(w, lk, clockValue) : clockValue;
  const std::string key = levelRecord(mode, LevelField::BestTime, lk).name();
  if (improves(levelTime, storedRecord(w, key))) saveGame(w).set(key, levelTime);
}

void Scr_HighScore_Deaths(engine::World& w, std::string_view lk, std::string_view mode, double deaths) {
  if (mode == "Hardcore") return;
  const std::string key = levelRecord(mode, LevelField::BestDeaths, lk).name();
  if (improves(deaths, storedRecord(w, key))) saveGame(w).set(key, deaths);
}

void Scr_MedalEvalutionSystem(engine::World& w, std::string_view lk, std::string_view mode) {
  // Without a best time there is nothing to judge (and -1 must never read as a gold time).
  auto best = storedRecord(w, levelRecord(mode, LevelField::BestTime, lk).name());
  if (!best) return;
  const double g = Scr_GetGoldTimes(w, lk);
  const char* medal = nullptr;
  if (atMost(*best, g))
    medal = "Gold";
  else if (atMost(*best, 1.2 * g))
    medal = "Silver";
  else if (atMost(*best, 1.5 * g))
    medal = "Copper";
  // Slower than every limit: the medal stays as it is; the best time never grows, so no medal falls.
  if (medal) saveGame(w).set(levelRecord(mode, LevelField::Medals, lk).name(), medal);
}

std::string Scr_SecondsToCronoText(double seconds) {
  // Up to about 2.7 million hours: beyond that (and for anything that is no time) there is
  // nothing sensible to show.
  if (!std::isfinite(seconds) || seconds < 0 || seconds > 1e13) return "???";
  const long long hundredths = std::llround(seconds * 100.0);
  const long long h = hundredths / 360000, m = hundredths / 6000 % 60, s = hundredths / 100 % 60, c = hundredths % 100;
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld.%02lld", h, m, s, c);
  return buf;
}

}  // namespace quorvel
