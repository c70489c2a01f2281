// What the menu's panes say: path lines, the description chosen for a selection, statistics.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/ui/menu_drawing.h"
#include "menu_fixture.h"

namespace svc = engine::services;
using quorvel::MenuSelection;
using testing_support::MenuWorld;

namespace {

// Calls the menu's text functions directly and compares the string, id or frame each returns. Each
// test builds its own MenuWorld and puts values into the session, the save or the services before
// it asks, so nothing carries over from one test to another. Inside a test a change stays in force
// for the lines below it, which makes the order of the expectations matter.
TEST(MenuTexts, PathLineByScreen) {
  MenuWorld w;
  w.god->session().OnePlayer_GameMode = "Story";
  w.god->session().CurrentChapter = 1;
  struct Case {
    int section;
    const char* path;
  };
  const Case cases[] = {
      {quorvel::Section_MainMenu, "C:\\MAIN MENU\\"},
      {quorvel::Section_Settings, "C:\\MAIN MENU\\SETTINGS\\"},
      {quorvel::Section_SinglePlayer, "C:\\MAIN MENU\\SINGLE PLAYER\\"},
      {quorvel::Section_ChapterSelector, "C:\\MAIN MENU\\SINGLE PLAYER\\STORY MODE\\"},
      {quorvel::Section_ChallengeSelector, "C:\\MAIN MENU\\SINGLE PLAYER\\STORY MODE\\CHAPTER 1 - TEST LAB 1\\"},
      {quorvel::Section_GameServices, "C:\\MAIN MENU\\GAME SERVICES\\"},
      {quorvel::Section_SocialMedia, "C:\\MAIN MENU\\SOCIAL MEDIA AND LINKS\\"},
  };
  // One test runs the whole table and goes on after a mismatch, so the section number is printed
  // to tell which row failed.
  for (const Case& c : cases) EXPECT_EQ(quorvel::menuPathLine(w, c.section), c.path) << c.section;
}

TEST(MenuTexts, DeepPathFollowsModeChapterAndLanguage) {
  MenuWorld w;
  w.god->session().OnePlayer_GameMode = "Mirror";
  w.god->session().CurrentChapter = 8;
  EXPECT_EQ(quorvel::menuPathLine(w, quorvel::Section_ChallengeSelector),
            "C:\\MAIN MENU\\SINGLE PLAYER\\MIRROR MODE\\CHAPTER 8 - BORN FOR THE CHALLENGES\\");
  // The language is changed in the same world between two calls, so the second path has to be put
  // together from the save as it now stands.
  w.save().set("Sys_Lang", 3);
  const std::string fr = quorvel::menuPathLine(w, quorvel::Section_ChallengeSelector);
  EXPECT_NE(fr.find("CHAPITRE 8 - NÉ POUR LE DÉFIS\\"), std::string::npos) << fr;
  // rfind with position 0 can match only at the very start, so this is a prefix check: the drive
  // stays "C:\" in French too.
  EXPECT_EQ(fr.rfind("C:\\", 0), 0u);
}

TEST(MenuTexts, DescriptionByRowOnTheRowScreens) {
  MenuWorld w;
  // The action is the same None for each row, so on these screens the row alone has to pick the
  // description.
  auto row = [](int r) { return MenuSelection{true, r, quorvel::Action_None}; };
  // The ids do not run on with the rows: row 2 gives -2, rows 5 and 6 give 44 and 45, and rows 7
  // and 8 go back to 5 and 6.
  const int mainMenu[] = {0, 1, -2, 3, 4, 44, 45, 5, 6};
  for (int r = 0; r < 9; ++r) EXPECT_EQ(quorvel::menuDescriptionId(w, quorvel::Section_MainMenu, row(r)), mainMenu[r]);
  // One row past the last has no description at all; it is not clamped to row 8's id 6.
  EXPECT_EQ(quorvel::menuDescriptionId(w, quorvel::Section_MainMenu, row(9)), std::nullopt);
  const int modes[] = {7, 8, 9, 10, 11};
  for (int r = 0; r < 5; ++r)
    EXPECT_EQ(quorvel::menuDescriptionId(w, quorvel::Section_SinglePlayer, row(r)), modes[r]);
  // Row 6 gives 30 and row 7 gives 32; the 31 left out between them is row 6's text on iOS, asked
  // for below.
  const int settings[] = {24, 25, 26, 27, 28, 29, 30, 32, 33, 34, 11};
  for (int r = 0; r < 11; ++r)
    EXPECT_EQ(quorvel::menuDescriptionId(w, quorvel::Section_Settings, row(r)), settings[r]);
  // Opened from the pause menu, the last row goes back to the challenge.
  w.god->session().InLevel = 1;
  EXPECT_EQ(quorvel::menuDescriptionId(w, quorvel::Section_Settings, row(10)), 42);
  svc::platform(w).kind = svc::PlatformKind::IOS;
  EXPECT_EQ(quorvel::menuDescriptionId(w, quorvel::Section_Settings, row(6)), 31);
}

TEST(MenuTexts, DescriptionByActionOnTheSelectorsAndServices) {
  MenuWorld w;
  auto sel = [](int r, int a) { return MenuSelection{true, r, quorvel::ButtonAction(a)}; };
  using quorvel::menuDescriptionId;
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChapterSelector, sel(3, quorvel::Action_PickChapter)), 15);
  // Same row as the line above but without an action: the id falls from 15 to -3, so here the
  // action decides before the row does.
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChapterSelector, sel(3, quorvel::Action_None)), -3);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChapterSelector, sel(8, quorvel::Action_BackToModes)), 11);
  // Any chapter but 8 serves for the plain case: row 9 without an action gives -3 here and -2 once
  // the chapter is 8.
  w.god->session().CurrentChapter = 7;
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChallengeSelector, sel(4, quorvel::Action_PickChallenge)), 20);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChallengeSelector, sel(9, quorvel::Action_None)), -3);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChallengeSelector, sel(10, quorvel::Action_BackToChapters)), 11);
  // Chapter 8's last two places speak of what is coming, locked or not.
  w.god->session().CurrentChapter = 8;
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChallengeSelector, sel(7, quorvel::Action_None)), -3);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChallengeSelector, sel(8, quorvel::Action_None)), -2);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_ChallengeSelector, sel(9, quorvel::Action_None)), -2);

  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_GameServices, sel(0, quorvel::Action_GooglePlayLogInOut)), 46);
  // Only the sign-in state changes between the two calls; the same row and action then move from
  // 46 to 47.
  svc::gameServicesStandIn(w)->isSignedIn = true;
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_GameServices, sel(0, quorvel::Action_GooglePlayLogInOut)), 47);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_GameServices, sel(1, quorvel::Action_ShowAchievements)), 48);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_GameServices, sel(2, quorvel::Action_ShowLeaderboards)), 49);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_GameServices, sel(3, quorvel::Action_Statistics)), 50);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_GameServices, sel(4, quorvel::Action_DeleteSaveGame)), 51);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_GameServices, sel(5, quorvel::Action_BackToMainMenu)), 11);
  // The seven links hold the consecutive action codes 46 to 52 on rows 0 to 6, and their ids lie 7
  // above the code: 46 on row 0 gives 53, 52 on row 6 gives 59. Renumbering those actions breaks
  // this loop.
  for (int a = 46; a <= 52; ++a)
    EXPECT_EQ(menuDescriptionId(w, quorvel::Section_SocialMedia, sel(a - 46, a)), a + 7);
  EXPECT_EQ(menuDescriptionId(w, quorvel::Section_SocialMedia, sel(7, quorvel::Action_BackToMainMenu)), 11);
  // The screens without a pane.
  for (int s : {quorvel::Section_Credits, quorvel::Section_Statistics, quorvel::Section_DeleteSaveGame})
    EXPECT_EQ(menuDescriptionId(w, s, sel(0, quorvel::Action_BackToMainMenu)), std::nullopt);
}

TEST(MenuTexts, StatisticsShowTheStoredValues) {
  MenuWorld w;
  EXPECT_EQ(quorvel::statisticsLine(w, 0), "PERFORMED JUMPS: 0");
  EXPECT_EQ(quorvel::statisticsLine(w, 1), "TOTAL DEATHS: 0");
  EXPECT_EQ(quorvel::statisticsLine(w, 2), "TRAVELLED DISTANCE: 0 KM");
  EXPECT_EQ(quorvel::statisticsLine(w, 3), "COLLECTED SCREWS: 0");
  EXPECT_EQ(quorvel::statisticsLine(w, 4), "ENEMIES KILLED: 0");
  // A fraction is shown rounded to two decimals, 12.345 as 12.35, while the untouched value above
  // prints as a bare 0.
  w.save().set("Data_DistanceTravelled", 12.345);
  w.save().set("Data_TotalScrews", 250);
  w.save().set("Data_Screws", 3);  // the spendable screws are not the collected ones
  // Large enough to catch a number printed through a stream's default format, which would turn a
  // double of this size into 1e+06.
  w.save().set("Data_TotalJumps", 1000000);
  EXPECT_EQ(quorvel::statisticsLine(w, 2), "TRAVELLED DISTANCE: 12.35 KM");
  EXPECT_EQ(quorvel::statisticsLine(w, 3), "COLLECTED SCREWS: 250");
  EXPECT_EQ(quorvel::statisticsLine(w, 0), "PERFORMED JUMPS: 1000000");
}

TEST(MenuTexts, MedalFrames) {
  EXPECT_EQ(quorvel::medalFrame("Gold"), 0);
  EXPECT_EQ(quorvel::medalFrame("Silver"), 1);
  EXPECT_EQ(quorvel::medalFrame("Copper"), 2);
  EXPECT_EQ(quorvel::medalFrame("No_Medal"), 3);
  // A name that is no medal, and the empty one below, share frame 3 with "No_Medal", so an unknown
  // value still gets a valid frame.
  EXPECT_EQ(quorvel::medalFrame("Platinum"), 3);
  EXPECT_EQ(quorvel::medalFrame(""), 3);
}

}  // namespace
