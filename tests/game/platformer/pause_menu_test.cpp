/*
 * Calls the pause menu's lookup and formatting functions directly, with no world set up, and
 * compares their results with fixed values. The cases cover the rows for a room, medal times and
 * the room that follows a level key.
 */
#include "game/platformer/pause_menu.h"

#include <gtest/gtest.h>

#include "game/core/records.h"
#include "game/ui/pause_actions.h"

using quorvel::PauseRow;

TEST(PauseMenu, ThirdRowByLevelAndCompletion) {
  struct Case {
    const char* room;
    bool completed;
    PauseRow third;
  } cases[] = {
      {"Room_C8_Lvl8", false, {-2, -999, 5}},
      {"Room_C8_Lvl8", true, {-2, -999, 5}},
      {"Room_C1_Lvl4", false, {30, 33, 5}},
      {"Room_C1_Lvl4", true, {31, 34, 5}},
  };
  for (const Case& c : cases) {
    auto rows = quorvel::pauseRows(c.room, c.completed);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[2], c.third) << c.room << " " << c.completed;
    EXPECT_EQ(rows[0], (PauseRow{28, 31, 3}));
    EXPECT_EQ(rows[6], (PauseRow{6, 6, 10}));
  }
  EXPECT_EQ(quorvel::pauseDescriptionFor(-999), -300) << "COMING SOON has an empty pane";
  EXPECT_EQ(quorvel::pauseDescriptionFor(33), 38);
}

TEST(PauseMenu, MedalLimitsOfATwentySecondGoldTime) {
  // Silver is 1.2 times the gold time and copper 1.5 times, so 20 s gives 24 s and 30 s.
  const auto m = quorvel::medalLimits(20);
  EXPECT_EQ(quorvel::Scr_SecondsToCronoText(m.gold), "00:00:20.00");
  EXPECT_EQ(quorvel::Scr_SecondsToCronoText(m.silver), "00:00:24.00");
  EXPECT_EQ(quorvel::Scr_SecondsToCronoText(m.copper), "00:00:30.00");
}

TEST(PauseMenu, LevelAfterAFinishedLevelKey) {
  // C2_Lvl10 rolls over into the next group's first level, while an empty key or one without a
  // level number gives an empty name.
  const std::pair<const char*, const char*> cases[] = {
      {"C2_Lvl10", "Room_C3_Lvl1"}, {"C1_Lvl4", "Room_C1_Lvl5"}, {"C8_Lvl8", "Room_C8_Lvl9"}, {"", ""}, {"Menu", ""},
      {"C1_Lvlx", ""}};
  for (auto [key, room] : cases) EXPECT_EQ(quorvel::roomAfterLevelKey(key), room) << key;
}
