/*
 * Checks the rows that menuScreenButtons builds for the menu sections: labels, actions,
 * parameters, grid cells and places, as they follow from the save, the session, the platform and
 * the language. Worlds are not shared between tests, but inside a test the changes to one world
 * add up, so the order of its steps matters. The fixture's rows, labels and actions build the
 * screen anew at each call; a change to the save or session has to come before the call that
 * should see it. Places in a column are mostly written as 130 plus a number of menuJump steps.
 */
#include "game/ui/menu_screens.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

namespace svc = engine::services;
using quorvel::ButtonRow;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::MenuWorld;

namespace {

// Both texts are the English ones, which fits the fixture setting Sys_Lang to 0 before the world
// starts.
const std::string kDenied = "ACCESS DENIED";
const std::string kSoon = "COMING SOON";

// Stands for a run of equal rows: repeat(kDenied, 7) covers chapters 2 to 8 of a fresh save.
std::vector<std::string> repeat(const std::string& s, int n) { return std::vector<std::string>(n, s); }

// Joins the parts in order, so an expected list reads like the screen from top to bottom: one open
// chapter, seven locked ones and the way back give 1 + 7 + 1 = 9 labels.
std::vector<std::string> concat(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The exit is the ninth row of the grid but stands apart from the others on screen, so its cell
// and its height are checked by different rules.
TEST(MenuScreens, MainMenuRowsStandInOneColumnWithTheExitAtTenSteps) {
  MenuWorld w;
  auto rows = w.rows(quorvel::Section_MainMenu);
  // Stops the test on a wrong count, because the loop below indexes up to row 8.
  ASSERT_EQ(rows.size(), 9u);
  EXPECT_THAT(w.labels(quorvel::Section_MainMenu),
              ElementsAre("SINGLE PLAYER", "MULTIPLAYER", kSoon, kSoon, "SETTINGS", "GAME SERVICES", "SOCIAL MEDIA AND LINKS",
                          "CREDITS", "EXIT GAME"));
  EXPECT_THAT(w.actions(quorvel::Section_MainMenu),
              ElementsAre(quorvel::Action_SinglePlayer, quorvel::Action_Multiplayer, quorvel::Action_None, quorvel::Action_None, quorvel::Action_Settings, quorvel::Action_GameServices,
                          quorvel::Action_SocialMedia, quorvel::Action_Credits, quorvel::Action_ExitGame));
  // The fixture passes this same value to the builder, so the expected heights hold whatever the
  // step is.
  const double jump = quorvel::menuJump(w);
  for (int k = 0; k < 9; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(rows[k].x, 320);  // half of the 640-pixel room, on the interface layer
    EXPECT_EQ(rows[k].column, 0);
    EXPECT_EQ(rows[k].row, k);
    EXPECT_EQ(rows[k].xscale, 2.5);
    EXPECT_EQ(rows[k].yscale, 2.5);
    EXPECT_EQ(rows[k].kind, quorvel::kButtonText);
    // These rows carry no chapter or challenge number; -1.0 is the parameter they have instead.
    EXPECT_EQ(rows[k].param, engine::Value(-1.0));
    // Row 7 is expected at 130 + 7 * jump and row 8 at 130 + 10 * jump, which leaves a gap of two
    // places above the exit while its grid row stays 8.
    EXPECT_DOUBLE_EQ(rows[k].y, 130 + (k == 8 ? 10 : k) * jump);
  }
}

TEST(MenuScreens, EveryScreenSetsTheMenuStyle) {
  MenuWorld w;
  for (int section = 0; section <= 9; ++section) {
    SCOPED_TRACE(section);
    // Calls the builder directly because the fixture's rows() drops the style. The step of 50 is
    // arbitrary: no place is checked here.
    auto s = quorvel::menuScreenButtons(w, section, 50);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->style.HAlign, 1);
    EXPECT_EQ(s->style.VAlign, 1);
    EXPECT_EQ(s->style.MouseMargin, 11);
    EXPECT_EQ(s->style.GrowEffect, 0);
    EXPECT_EQ(s->style.ButtonsDrawRectangles, 1);
    EXPECT_EQ(s->style.ButtonsJustOutline, 1);
    // Settings mixes narrow minus and plus buttons with wide ones and is the one section here
    // where the rows are not brought to a common size.
    EXPECT_EQ(s->style.ButtonsSameSize, section == quorvel::Section_Settings ? 0 : 1);
    EXPECT_EQ(s->style.ButtonsTextNotSetCol, 16777215);
    EXPECT_EQ(s->style.ButtonsTextSetCol, 16777215);
    EXPECT_EQ(s->style.ButtonsRectNotSetCol, 65280);
    EXPECT_EQ(s->style.ButtonsRectSetCol, 255);
    EXPECT_EQ(s->style.Font, quorvel::globals(w).Font_MainMenu);
  }
  // The two numbers just outside 0 to 9 give an empty result, not a screen without rows. The
  // fixture's rows() would hide that difference, as it turns both into an empty vector.
  EXPECT_FALSE(quorvel::menuScreenButtons(w, -1, 50));
  EXPECT_FALSE(quorvel::menuScreenButtons(w, 10, 50));
}

TEST(MenuScreens, FreshSaveLocksEveryChapterAndChallengeButTheFirst) {
  MenuWorld w;
  // One world serves the four modes: nothing is marked completed in between, so each has to give
  // the same lists.
  for (const char* mode : {"Story", "TimeTrial", "Hardcore", "Mirror"}) {
    SCOPED_TRACE(mode);
    w.god->session().OnePlayer_GameMode = mode;
    EXPECT_THAT(w.labels(quorvel::Section_ChapterSelector),
                ElementsAreArray(concat({{"CHAPTER 1"}, repeat(kDenied, 7), {"GO BACK"}})));
    // The challenge list depends on the session's chapter as well as its mode, so the chapter is
    // set before the screen is built.
    w.god->session().CurrentChapter = 1;
    EXPECT_THAT(w.labels(quorvel::Section_ChallengeSelector),
                ElementsAreArray(concat({{"CHALLENGE 1"}, repeat(kDenied, 9), {"GO BACK"}})));
  }
  auto chapters = w.rows(quorvel::Section_ChapterSelector);
  EXPECT_EQ(chapters[0].action, quorvel::Action_PickChapter);
  // Parameters count from 1 while rows count from 0: row 0 carries chapter 1.
  EXPECT_EQ(chapters[0].param, engine::Value(1.0));
  EXPECT_EQ(chapters[3].action, quorvel::Action_None);
  EXPECT_EQ(chapters[8].action, quorvel::Action_BackToModes);
  // The way back is at ten steps although it is only the ninth row; on the challenge screen below,
  // row 10 falls on the same height without a gap.
  EXPECT_DOUBLE_EQ(chapters[8].y, 130 + 10 * quorvel::menuJump(w));
  auto challenges = w.rows(quorvel::Section_ChallengeSelector);
  EXPECT_EQ(challenges[0].action, quorvel::Action_PickChallenge);
  EXPECT_EQ(challenges[0].param, engine::Value(1.0));
  EXPECT_EQ(challenges[10].action, quorvel::Action_BackToChapters);
  EXPECT_DOUBLE_EQ(challenges[10].y, 130 + 10 * quorvel::menuJump(w));
}

TEST(MenuScreens, OnlyLevelTenOfAChapterOpensTheNextInTheSameMode) {
  MenuWorld w;
  // Every level of chapter 2 but the tenth, and level 10 of chapter 1, in Story only.
  for (int l = 1; l <= 9; ++l) w.complete("Story", 2, l);
  // This single entry opens chapter 2. The nine levels completed in chapter 2 must leave chapter 3
  // locked, since its tenth is absent.
  w.complete("Story", 1, 10);
  w.god->session().OnePlayer_GameMode = "Story";
  auto rows = w.rows(quorvel::Section_ChapterSelector);
  EXPECT_THAT(w.labels(quorvel::Section_ChapterSelector),
              ElementsAreArray(concat({{"CHAPTER 1", "CHAPTER 2"}, repeat(kDenied, 6), {"GO BACK"}})));
  EXPECT_EQ(rows[1].action, quorvel::Action_PickChapter);
  EXPECT_EQ(rows[1].param, engine::Value(2.0));
  // The save is unchanged, but the mode is part of the key: SP_Story_Completed_C1_Lvl10 says
  // nothing about Mirror.
  w.god->session().OnePlayer_GameMode = "Mirror";
  EXPECT_THAT(w.labels(quorvel::Section_ChapterSelector),
              ElementsAreArray(concat({{"CHAPTER 1"}, repeat(kDenied, 7), {"GO BACK"}})));
  // A mode outside the four looks nothing up, whatever the save holds under its name.
  w.god->session().OnePlayer_GameMode = "Party";
  // For one of the four modes this entry would open chapter 2.
  w.complete("Party", 1, 10);
  EXPECT_THAT(w.labels(quorvel::Section_ChapterSelector),
              ElementsAreArray(concat({{"CHAPTER 1"}, repeat(kDenied, 7), {"GO BACK"}})));
  w.god->session().CurrentChapter = 1;
  // Likewise, level 1 of chapter 1 would open challenge 2 in a known mode.
  w.complete("Party", 1, 1);
  EXPECT_THAT(w.labels(quorvel::Section_ChallengeSelector),
              ElementsAreArray(concat({{"CHALLENGE 1"}, repeat(kDenied, 9), {"GO BACK"}})));
}

// Challenges do not form a chain: each looks at the level just before it, so a later one can be
// open while earlier ones are locked.
TEST(MenuScreens, AChallengeOpensWithTheLevelBeforeItAlone) {
  MenuWorld w;
  w.god->session().OnePlayer_GameMode = "TimeTrial";
  w.god->session().CurrentChapter = 3;
  // Level 5 opens challenge 6 and nothing else; challenges 2 to 5 stay locked because levels 1 to
  // 4 are not completed.
  w.complete("TimeTrial", 3, 5);
  w.complete("Story", 3, 1);  // another mode's progress plays no part
  // The key exists but holds 0, so challenge 8 stays locked: the value counts, not the presence of
  // the key.
  w.save().set("SP_TimeTrial_Completed_C3_Lvl7", 0);
  auto rows = w.rows(quorvel::Section_ChallengeSelector);
  EXPECT_THAT(w.labels(quorvel::Section_ChallengeSelector),
              ElementsAreArray(concat({{"CHALLENGE 1"}, repeat(kDenied, 4), {"CHALLENGE 6"}, repeat(kDenied, 4),
                                       {"GO BACK"}})));
  EXPECT_EQ(rows[5].action, quorvel::Action_PickChallenge);
  // Row 5 carries challenge 6, again one more than its index.
  EXPECT_EQ(rows[5].param, engine::Value(6.0));
}

TEST(MenuScreens, ChapterEightShowsItsLastTwoPlacesAsComingSoon) {
  MenuWorld w;
  w.god->session().OnePlayer_GameMode = "Hardcore";
  w.god->session().CurrentChapter = 8;
  // Levels 1 to 8 satisfy the condition for challenges 2 to 9. Place 9 then reads as coming soon
  // instead of opening, and place 10 is still denied because level 9 is not completed.
  for (int l = 1; l <= 8; ++l) w.complete("Hardcore", 8, l);
  auto labels = w.labels(quorvel::Section_ChallengeSelector);
  EXPECT_THAT(labels, ElementsAre("CHALLENGE 1", "CHALLENGE 2", "CHALLENGE 3", "CHALLENGE 4", "CHALLENGE 5",
                                  "CHALLENGE 6", "CHALLENGE 7", "CHALLENGE 8", kSoon, kDenied, "GO BACK"));
  EXPECT_EQ(w.rows(quorvel::Section_ChallengeSelector)[8].action, quorvel::Action_None);
  // Level 9 marked completed (only the debug unlock does that) makes challenge 10 coming soon too.
  w.complete("Hardcore", 8, 9);
  // The labels are a copy from the earlier build, so they are fetched again to see level 9.
  labels = w.labels(quorvel::Section_ChallengeSelector);
  EXPECT_EQ(labels[9], kSoon);
  EXPECT_EQ(w.rows(quorvel::Section_ChallengeSelector)[9].action, quorvel::Action_None);
  // The same progress in chapter 7 opens everything.
  w.god->session().CurrentChapter = 7;
  // Gives chapter 7 the same nine levels that chapter 8 now has, so the chapter alone explains the
  // different tenth place.
  for (int l = 1; l <= 9; ++l) w.complete("Hardcore", 7, l);
  EXPECT_EQ(w.labels(quorvel::Section_ChallengeSelector)[9], "CHALLENGE 10");
}

TEST(MenuScreens, SettingsRowsByPlatformAndWhereTheyWereOpenedFrom) {
  struct Case {
    svc::PlatformKind platform;
    int inLevel;
    const char* toggleKey;  // the key the sixth row's toggle shows
    const char* lastLabel;
    int lastAction;
  };
  // The platform decides which save key the toggle shows, and InLevel decides the last row. Both
  // values of InLevel occur with both keys, so neither choice can stand in for the other.
  const Case cases[] = {
      {svc::PlatformKind::Desktop, 0, "Sys_FullScreen", "GO BACK TO THE MAIN MENU", quorvel::Action_BackToMainMenu},
      {svc::PlatformKind::Desktop, 1, "Sys_FullScreen", "GO BACK TO THE CHALLENGE", quorvel::Action_BackToChallenge},
      {svc::PlatformKind::Android, 0, "Sys_PowerSave", "GO BACK TO THE MAIN MENU", quorvel::Action_BackToMainMenu},
      {svc::PlatformKind::IOS, 1, "Sys_PowerSave", "GO BACK TO THE CHALLENGE", quorvel::Action_BackToChallenge},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(svc::platformName(c.platform)) + " in level " + std::to_string(c.inLevel));
    // The platform is fixed when the world is constructed, so each case needs its own.
    MenuWorld w(c.platform);
    w.god->session().InLevel = c.inLevel;
    // Both keys are cleared before the expected one is set. A builder reading the other platform's
    // key would show NO and fail the label check.
    w.save().set("Sys_FullScreen", 0);
    w.save().set("Sys_PowerSave", 0);
    w.save().set(c.toggleKey, 2);  // any value but 0 counts as on
    // Neighbouring settings get different values, so two swapped rows would show up in the labels.
    w.save().set("Sys_ShowFPS", 0);
    w.save().set("Sys_DebugOverlay", 1);
    w.save().set("Sys_Particles", 3);
    w.save().set("Sys_Decorations", 0);
    auto rows = w.rows(quorvel::Section_Settings);
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_THAT(w.labels(quorvel::Section_Settings),
                ElementsAre(" - ", " + ", " - ", " + ", " 3 / 3 ", " 0 / 3 ", " - ", " + ", " - ", " + ", "  YES  ",
                            "  NO  ", "  YES  ", "CHANGE THE LANGUAGE", c.lastLabel));
    // The toggle keeps Action_ToggleFullScreen on the phones too, even though its label there
    // follows Sys_PowerSave.
    EXPECT_THAT(w.actions(quorvel::Section_Settings),
                ElementsAre(quorvel::Action_MusicVolumeDown, quorvel::Action_MusicVolumeUp, quorvel::Action_SFXVolumeDown, quorvel::Action_SFXVolumeUp,
                            quorvel::Action_Particles, quorvel::Action_Decorations, quorvel::Action_PadSensibilityDown, quorvel::Action_PadSensibilityUp,
                            quorvel::Action_PadVibrationDown, quorvel::Action_PadVibrationUp, quorvel::Action_ToggleFullScreen, quorvel::Action_ToggleShowFPS,
                            quorvel::Action_ToggleDebugOverlay, quorvel::Action_ChangeLanguage, c.lastAction));
    // Cells: minus and plus in columns 0 and 1 of rows 0, 1, 4 and 5; single buttons elsewhere.
    const int cells[15][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 4},
                              {0, 5}, {1, 5}, {0, 6}, {0, 7}, {0, 8}, {0, 9}, {0, 10}};
    // Minus and plus stand 50 to either side of 540, where the single buttons are; the last two
    // rows return to the middle of the room at 320.
    const double xs[15] = {490, 590, 490, 590, 540, 540, 490, 590, 490, 590, 540, 540, 540, 320, 320};
    // The step equals the grid row up to row 8. The last two add a little space: row 9 is at 9.1
    // steps and row 10 at 10.2.
    const double steps[15] = {0, 0, 1, 1, 2, 3, 4, 4, 5, 5, 6, 7, 8, 9.1, 10.2};
    const double jump = quorvel::menuJump(w);
    for (int i = 0; i < 15; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[i].column, cells[i][0]);
      EXPECT_EQ(rows[i].row, cells[i][1]);
      EXPECT_EQ(rows[i].x, xs[i]);
      EXPECT_DOUBLE_EQ(rows[i].y, 130 + steps[i] * jump);
    }
  }
}

TEST(MenuScreens, GameServicesRowsByPlatformAndSignIn) {
  struct Case {
    svc::PlatformKind platform;
    bool available, signedIn;
    std::vector<std::string> labels;
    std::vector<int> actions;
  };
  // Only Android has the log-in row, and there the achievements and leaderboards need a signed-in
  // session. The Desktop and iOS cases have opposite flags and still expect the same list.
  const std::vector<Case> cases = {
      {svc::PlatformKind::Android, true, true,
       {"LOG OUT FROM GOOGLE PLAY SESSION", "SEE THE ACHIEVEMENTS", "SEE THE LEADERBOARDS", "STATISTICS",
        "DELETE SAVE GAME", "GO BACK TO THE MAIN MENU"},
       {quorvel::Action_GooglePlayLogInOut, quorvel::Action_ShowAchievements, quorvel::Action_ShowLeaderboards, quorvel::Action_Statistics, quorvel::Action_DeleteSaveGame,
        quorvel::Action_BackToMainMenu}},
      {svc::PlatformKind::Android, true, false,
       {"LOG IN TO GOOGLE PLAY", "STATISTICS", "DELETE SAVE GAME", "GO BACK TO THE MAIN MENU"},
       {quorvel::Action_GooglePlayLogInOut, quorvel::Action_Statistics, quorvel::Action_DeleteSaveGame, quorvel::Action_BackToMainMenu}},
      {svc::PlatformKind::Android, false, false,
       {"LOG IN TO GOOGLE PLAY", "STATISTICS", "DELETE SAVE GAME", "GO BACK TO THE MAIN MENU"},
       {quorvel::Action_GooglePlayLogInOut, quorvel::Action_Statistics, quorvel::Action_DeleteSaveGame, quorvel::Action_BackToMainMenu}},
      {svc::PlatformKind::Desktop, true, true,
       {"SEE THE ACHIEVEMENTS", "SEE THE LEADERBOARDS", "STATISTICS", "DELETE SAVE GAME", "GO BACK TO THE MAIN MENU"},
       {quorvel::Action_ShowAchievements, quorvel::Action_ShowLeaderboards, quorvel::Action_Statistics, quorvel::Action_DeleteSaveGame, quorvel::Action_BackToMainMenu}},
      {svc::PlatformKind::IOS, false, false,
       {"SEE THE ACHIEVEMENTS", "SEE THE LEADERBOARDS", "STATISTICS", "DELETE SAVE GAME", "GO BACK TO THE MAIN MENU"},
       {quorvel::Action_ShowAchievements, quorvel::Action_ShowLeaderboards, quorvel::Action_Statistics, quorvel::Action_DeleteSaveGame, quorvel::Action_BackToMainMenu}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(svc::platformName(c.platform)) + (c.available ? " available" : "") +
                 (c.signedIn ? " signed in" : ""));
    MenuWorld w(c.platform);
    auto* gs = svc::gameServicesStandIn(w);
    // Set before the first build below, since the rows are chosen from these flags at that moment.
    gs->isAvailable = c.available;
    gs->isSignedIn = c.signedIn;
    EXPECT_EQ(w.labels(quorvel::Section_GameServices), c.labels);
    EXPECT_EQ(w.actions(quorvel::Section_GameServices), c.actions);
    auto rows = w.rows(quorvel::Section_GameServices);
    // The last row stands at ten steps whether the screen has four, five or six rows.
    EXPECT_DOUBLE_EQ(rows.back().y, 130 + 10 * quorvel::menuJump(w));
    // Rows close up when some are left out, so the second is always one step down.
    EXPECT_DOUBLE_EQ(rows[1].y, 130 + quorvel::menuJump(w));
  }
}

TEST(MenuScreens, FixedPointScreensAndLinks) {
  MenuWorld w;
  // Credits and statistics each have a single button at a fixed point, which does not depend on
  // menuJump.
  auto credits = w.rows(quorvel::Section_Credits);
  ASSERT_EQ(credits.size(), 1u);
  EXPECT_EQ(credits[0].x, 640);
  EXPECT_EQ(credits[0].y, 680);
  EXPECT_EQ(credits[0].content.text, "GO BACK TO THE MAIN MENU");
  EXPECT_EQ(credits[0].action, quorvel::Action_BackToMainMenu);

  auto stats = w.rows(quorvel::Section_Statistics);
  ASSERT_EQ(stats.size(), 1u);
  EXPECT_EQ(stats[0].x, 640);
  EXPECT_EQ(stats[0].y, 680);
  EXPECT_EQ(stats[0].content.text, "GO BACK");
  // The way back from the statistics leads to the game services, not to the main menu.
  EXPECT_EQ(stats[0].action, quorvel::Action_GameServices);

  // YES and NO share grid row 0 in columns 0 and 1, at 200 to either side of 640. NO reuses the
  // action that opens the game services, so it leaves without touching the save.
  auto del = w.rows(quorvel::Section_DeleteSaveGame);
  ASSERT_EQ(del.size(), 2u);
  EXPECT_EQ(del[0].content.text, "   YES   ");
  EXPECT_EQ(del[0].action, quorvel::Action_DeleteSaveConfirm);
  EXPECT_EQ(del[0].x, 440);
  EXPECT_EQ(del[0].column, 0);
  EXPECT_EQ(del[1].content.text, "   NO   ");
  EXPECT_EQ(del[1].action, quorvel::Action_GameServices);
  EXPECT_EQ(del[1].x, 840);
  EXPECT_EQ(del[1].column, 1);
  EXPECT_EQ(del[1].row, 0);
  EXPECT_EQ(del[1].y, 640);

  EXPECT_THAT(w.labels(quorvel::Section_SocialMedia),
              ElementsAre("WEB PAGE", "STEAM", "GOOGLE PLAY", "TWITTER", "YOUTUBE", "GAME JOLT", "SOUNDCLOUD",
                          "GO BACK TO THE MAIN MENU"));
  // The seven links are expected as plain numbers in label order, so renumbering those actions
  // breaks this check even if the screen looks the same.
  EXPECT_THAT(w.actions(quorvel::Section_SocialMedia), ElementsAre(46, 47, 48, 49, 50, 51, 52, quorvel::Action_BackToMainMenu));
  EXPECT_THAT(w.labels(quorvel::Section_SinglePlayer),
              ElementsAre("STORY MODE", "TIME TRIAL MODE", "HARDCORE MODE", "MIRROR MODE", "GO BACK TO THE MAIN MENU"));
}

TEST(MenuScreens, LabelsFollowTheLanguageAtBuildTime) {
  MenuWorld w;
  w.save().set("Sys_Lang", 1);
  // These labels are kept as their own strings, so setting the language back to 0 does not change
  // them.
  auto es = w.labels(quorvel::Section_MainMenu);
  w.save().set("Sys_Lang", 0);
  auto en = w.labels(quorvel::Section_MainMenu);
  // Asks only that the two languages differ in the first label; the wording of language 1 is not
  // fixed here.
  EXPECT_NE(es[0], en[0]);
  EXPECT_EQ(en[0], "SINGLE PLAYER");
}

}  // namespace
