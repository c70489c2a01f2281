#include "game/core/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "support/test_world.h"

using quorvel::saveGame;
using testing_support::TestWorld;

namespace {

// A world with every key at its default (no save folder is needed: the records never save).
struct RecordsWorld : TestWorld {
  RecordsWorld() {
    for (auto& d : quorvel::saveKeyDefaults(*this)) saveGame(*this).set(d.key, d.value);
  }
  double best(const char* mode, const char* lk) { return saveGame(*this).numberOr(quorvel::levelRecordKey(mode, "BestTime", lk), -99); }
  double deaths(const char* mode, const char* lk) {
    return saveGame(*this).numberOr(quorvel::levelRecordKey(mode, "BestDeaths", lk), -99);
  }
  std::string medal(const char* mode, const char* lk) {
    return saveGame(*this).stringOr(quorvel::levelRecordKey(mode, "Medals", lk), "<none>");
  }
  // The level exit's order of calls.
  void finish(const char* mode, const char* lk, double clock, double d) {
    quorvel::Scr_HighScore_Time(*this, lk, mode, clock);
    if (std::string(mode) != "Hardcore") quorvel::Scr_HighScore_Deaths(*this, lk, mode, d);
    quorvel::Scr_MedalEvalutionSystem(*this, lk, mode);
  }
};

}  // namespace

TEST(GoldTimes, TableAndFallback) {
  TestWorld w;
  struct Case {
    const char* key;
    double gold;
  } cases[] = {
      {"C1_Lvl1", 9.5},   {"C1_Lvl9", 25.75}, {"C1_Lvl10", 31},  {"C2_Lvl3", 60},  {"C3_Lvl4", 50.25},
      {"C4_Lvl6", 105},   {"C5_Lvl9", 115},   {"C6_Lvl4", 150},  {"C6_Lvl10", 85.5}, {"C7_Lvl1", 78},
      {"C7_Lvl2", 80},    {"C8_Lvl8", 202.5},   {"C8_Lvl9", 480},  {"C8_Lvl10", 55},
  };
  for (const auto& c : cases) EXPECT_EQ(quorvel::Scr_GetGoldTimes(w, c.key), c.gold) << c.key;
  EXPECT_FALSE(w.log().contains("GOLD TIME SCRIPT: "));
  for (const char* outside : {"C9_Lvl1", "", "C01_Lvl1", "C1_Lvl11", "Room_C1_Lvl1"}) {
    w.log().clear();
    EXPECT_EQ(quorvel::Scr_GetGoldTimes(w, outside), 1) << outside;
    EXPECT_TRUE(w.log().contains("GOLD TIME SCRIPT: No existe el nivel buscado")) << outside;
  }
  // Every level of the game has a gold time.
  w.log().clear();
  for (int c = 1; c <= 8; ++c)
    for (int l = 1; l <= 10; ++l) EXPECT_GT(quorvel::Scr_GetGoldTimes(w, quorvel::levelKey(c, l)), 0);
  EXPECT_FALSE(w.log().contains("GOLD TIME SCRIPT: "));
}

TEST(LevelRecords, FirstFinishEqualAndBetter) {
  RecordsWorld w;
  w.finish("Story", "C1_Lvl1", 30, 4);
  EXPECT_EQ(w.best("Story", "C1_Lvl1"), 30);
  EXPECT_EQ(w.deaths("Story", "C1_Lvl1"), 4);
  EXPECT_EQ(w.medal("Story", "C1_Lvl1"), "No_Medal") << "slower than 1.5 x 9.5";
  EXPECT_TRUE(w.log().contains("C1_Lvl1: 30"));

  w.finish("Story", "C1_Lvl1", 30, 4);  // the same again changes nothing
  w.finish("Story", "C1_Lvl1", 31, 5);  // slower and more deaths: nothing
  EXPECT_EQ(w.best("Story", "C1_Lvl1"), 30);
  EXPECT_EQ(w.deaths("Story", "C1_Lvl1"), 4);
  w.finish("Story", "C1_Lvl1", 30 + 1e-9, 4);  // equal but for the rounding of the clock's sums
  EXPECT_EQ(w.best("Story", "C1_Lvl1"), 30);

  w.finish("Story", "C1_Lvl1", 12.5, 7);  // faster, more deaths: each record on its own
  EXPECT_EQ(w.best("Story", "C1_Lvl1"), 12.5);
  EXPECT_EQ(w.deaths("Story", "C1_Lvl1"), 4);
  EXPECT_EQ(w.medal("Story", "C1_Lvl1"), "Copper");
  w.finish("Story", "C1_Lvl1", 40, 0);
  EXPECT_EQ(w.deaths("Story", "C1_Lvl1"), 0);
  EXPECT_EQ(w.best("Story", "C1_Lvl1"), 12.5);

  // Other modes keep their own records.
  EXPECT_EQ(w.best("Mirror", "C1_Lvl1"), -1);
  w.finish("Mirror", "C1_Lvl1", 100, 0);
  EXPECT_EQ(w.deaths("Mirror", "C1_Lvl1"), 0) << "a first finish stores 0 deaths";
}

TEST(LevelRecords, HardcoreKeepsTimeAndMedalButNoDeaths) {
  RecordsWorld w;
  w.finish("Hardcore", "C2_Lvl1", 39, 3);
  EXPECT_EQ(w.best("Hardcore", "C2_Lvl1"), 39);
  EXPECT_EQ(w.medal("Hardcore", "C2_Lvl1"), "Gold");
  quorvel::Scr_HighScore_Deaths(w, "C2_Lvl1", "Hardcore", 3);
  EXPECT_FALSE(saveGame(w).has("SP_Hardcore_BestDeaths_C2_Lvl1"));
}

// The countdown starts from the whole seconds of 1.75 x gold; the stored time is what was played.
TEST(LevelRecords, TimeTrialStoresTheTimePlayed) {
  RecordsWorld w;
  EXPECT_EQ(quorvel::timeTrialAllowance(w, "C8_Lvl10"), 96.25);
  EXPECT_EQ(quorvel::timeTrialCountdownStart(w, "C8_Lvl10"), 96);
  w.finish("TimeTrial", "C8_Lvl10", 10, 1);
  EXPECT_EQ(w.best("TimeTrial", "C8_Lvl10"), 86);
  EXPECT_EQ(w.medal("TimeTrial", "C8_Lvl10"), "No_Medal") << "86 s is slower than 1.5 x 55";
  EXPECT_TRUE(w.log().contains("C8_Lvl10: 10")) << "the debug line shows the clock, the time left";

  // Gold 25 s is no table entry; 34.5 s (C2_Lvl10): allowance 60.375, countdown from 60.
  EXPECT_EQ(quorvel::timeTrialCountdownStart(w, "C2_Lvl10"), 60);
  // A finish in exactly the gold time earns gold (it would not, were the fraction counted).
  w.finish("TimeTrial", "C2_Lvl10", 60 - 34.5, 0);
  EXPECT_EQ(w.best("TimeTrial", "C2_Lvl10"), 34.5);
  EXPECT_EQ(w.medal("TimeTrial", "C2_Lvl10"), "Gold");
  // A level outside the table: gold 1, countdown from 1.
  EXPECT_EQ(quorvel::timeTrialCountdownStart(w, "C9_Lvl1"), 1);
}

TEST(LevelRecords, MedalLimitsWithFloatNoise) {
  // C1_Lvl8: gold 23.2, whose multiples are not exact in binary.
  const double g = 23.2;
  struct Case {
    double best;
    const char* medal;
  } cases[] = {
      {g, "Gold"},
      {g + 4e-6, "Gold"},
      {g - 1e-9, "Gold"},
      {g + 0.01, "Silver"},
      {1.2 * g, "Silver"},
      {23.2 + 23.2 * 0.2, "Silver"},
      {27.84 + 1e-7, "Silver"},
      {1.2 * g + 0.01, "Copper"},
      {1.5 * g, "Copper"},
      {34.8 + 1e-7, "Copper"},
      {1.5 * g + 0.01, "No_Medal"},
  };
  for (const auto& c : cases) {
    RecordsWorld w;
    w.finish("Story", "C1_Lvl8", c.best, 0);
    EXPECT_EQ(w.medal("Story", "C1_Lvl8"), c.medal) << c.best;
  }
}

TEST(LevelRecords, MedalNeverFalls) {
  RecordsWorld w;
  w.finish("Mirror", "C3_Lvl1", 30, 0);
  EXPECT_EQ(w.medal("Mirror", "C3_Lvl1"), "Gold");
  w.finish("Mirror", "C3_Lvl1", 60, 0);
  EXPECT_EQ(w.medal("Mirror", "C3_Lvl1"), "Gold");
  EXPECT_EQ(w.best("Mirror", "C3_Lvl1"), 30);
  // Without any best time there is nothing to award (an unset -1 is not a gold time).
  quorvel::Scr_MedalEvalutionSystem(w, "C3_Lvl2", "Mirror");
  EXPECT_EQ(w.medal("Mirror", "C3_Lvl2"), "No_Medal");
}

// Damaged or missing records read as "none yet": they never crash and never block a record.
TEST(LevelRecords, AbsentOrWrongTypeRecordsReadAsUnset) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    bool erase;
    engine::Value stored;
  } cases[] = {
      {"absent", true, 0.0},
      {"a string", false, "fast"},
      {"not a number", false, nan},
      {"negative", false, -5.0},
  };
  for (const auto& c : cases) {
    RecordsWorld w;
    auto& m = saveGame(w);
    for (const char* field : {"BestTime", "BestDeaths", "Medals"}) {
      const std::string key = quorvel::levelRecordKey("Story", field, "C1_Lvl2");
      if (c.erase)
        m.erase(key);
      else
        m.set(key, c.stored);
    }
    w.finish("Story", "C1_Lvl2", 11, 2);
    EXPECT_EQ(w.best("Story", "C1_Lvl2"), 11) << c.what;
    EXPECT_EQ(w.deaths("Story", "C1_Lvl2"), 2) << c.what;
    EXPECT_EQ(w.medal("Story", "C1_Lvl2"), "Gold") << c.what;
  }
  // A medal key that is missing stays missing while no medal is earned.
  RecordsWorld w;
  saveGame(w).erase("SP_Story_Medals_C1_Lvl3");
  w.finish("Story", "C1_Lvl3", 1000, 0);
  EXPECT_FALSE(saveGame(w).has("SP_Story_Medals_C1_Lvl3"));
}

TEST(ClockText, Examples) {
  struct Case {
    double seconds;
    const char* text;
  } cases[] = {
      {75.5, "00:01:15.50"},   {3725.07, "01:02:05.07"}, {59.996, "00:01:00.00"},
      {36000, "10:00:00.00"},  {0, "00:00:00.00"},       {12.996, "00:00:13.00"},
      {-1, "???"},             {38.625, "00:00:38.63"},  {359999.994, "99:59:59.99"},
      {360000, "100:00:00.00"}, {0.004, "00:00:00.00"},  {0.005, "00:00:00.01"},
      {-0.5, "???"},           {std::numeric_limits<double>::quiet_NaN(), "???"},
      {std::numeric_limits<double>::infinity(), "???"},  {1e300, "???"},
  };
  for (const auto& c : cases) EXPECT_EQ(quorvel::Scr_SecondsToCronoText(c.seconds), c.text) << c.seconds;
}
