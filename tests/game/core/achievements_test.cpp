#include "game/core/achievements.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "game/core/build_settings.h"
#include "game/core/globals.h"
#include "game/ui/menu_screens.h"
#include "support/test_world.h"

using engine::ValueMap;
namespace svc = engine::services;
using quorvel::Scr_AchievementPass;

namespace {

// The store up for this game, or the phone services signed in.
void storeUp(svc::Services& s) { s.storeStandIn().startUp(quorvel::build::kSteamAppId); }
// The default platform is the desktop, so the kind has to be switched as well. The pass needs both
// flags: with either one false it posts nothing.
void phoneUp(svc::Services& s) {
  s.platform.kind = svc::PlatformKind::Android;
  s.gameServicesStandIn().isAvailable = true;
  s.gameServicesStandIn().isSignedIn = true;
}

// Keeps the order of the calls, so comparing the result with a list checks the sequence too. Score
// uploads are left out, which lets a test look at the grants alone.
std::vector<std::string> storeGrants(svc::Services& s) {
  std::vector<std::string> out;
  for (const auto& c : s.storeStandIn().calls.all())
    if (c.op == "setAchievement") out.push_back(c.args.at(0).str());
  return out;
}

// Returns the whole call text, arguments included, as in "postAchievement(gp_ach_story_c2, 100)",
// where storeGrants returns the bare id.
std::vector<std::string> phoneGrants(svc::Services& s) {
  std::vector<std::string> out;
  for (const auto& c : s.gameServicesStandIn().calls.all())
    if (c.op == "postAchievement") out.push_back(c.text());
  return out;
}

TEST(AchievementIds, LookUpByPlatformTypeAndGrade) {
  using quorvel::Scr_Achievement_GetIDs;
  EXPECT_EQ(Scr_Achievement_GetIDs("Steam", "Jumps", "Gold"), "ACH_JUMPS_GOLD");
  EXPECT_EQ(Scr_Achievement_GetIDs("GooglePlay", "Deaths", "Bronze"), "gp_ach_deaths_bronze");
  EXPECT_EQ(Scr_Achievement_GetIDs("Steam", "MirrorC3", "Platinum"), "ACH_MIRROR_C3");  // grade ignored
  // From here each lookup has one part that matches no row: a grade that Jumps lacks, a ninth
  // chapter, an unknown platform, a type in the wrong case. The answer is an empty id, not an
  // error.
  EXPECT_EQ(Scr_Achievement_GetIDs("Steam", "Jumps", "None"), "");
  EXPECT_EQ(Scr_Achievement_GetIDs("Steam", "StoryC9", "None"), "");
  EXPECT_EQ(Scr_Achievement_GetIDs("Xbox", "Jumps", "Gold"), "");
  EXPECT_EQ(Scr_Achievement_GetIDs("Steam", "jumps", "Gold"), "");  // exact match only
  // Every id of the table is distinct.
  std::set<std::string_view> ids;
  for (const auto& r : quorvel::build::kAchievementIds) {
    ids.insert(r.steam);
    ids.insert(r.googlePlay);
  }
  // Forty rows with two ids each give 80. The set drops duplicates, so one id used twice among
  // them would leave 79.
  EXPECT_EQ(ids.size(), 80u);
}

// Each threshold is tried one below its value and exactly on it: 149 jumps grant nothing and 150
// grant bronze.
TEST(AchievementPass, StatisticThresholdsAreStrict) {
  struct Case {
    double jumps, deaths;
    std::vector<std::string> grants;
  };
  // Grades add up: 450 jumps grant bronze and silver in one pass, not just the highest grade
  // reached. The last row reaches every grade and fixes the order, with all jump grades before the
  // death grades.
  const Case cases[] = {
      {149, 49, {}},
      {150, 0, {"ACH_JUMPS_BRONZE"}},
      {449, 0, {"ACH_JUMPS_BRONZE"}},
      {450, 0, {"ACH_JUMPS_BRONZE", "ACH_JUMPS_SILVER"}},
      {1999, 0, {"ACH_JUMPS_BRONZE", "ACH_JUMPS_SILVER"}},
      {2000, 0, {"ACH_JUMPS_BRONZE", "ACH_JUMPS_SILVER", "ACH_JUMPS_GOLD"}},
      {9999, 0, {"ACH_JUMPS_BRONZE", "ACH_JUMPS_SILVER", "ACH_JUMPS_GOLD"}},
      {10000, 0, {"ACH_JUMPS_BRONZE", "ACH_JUMPS_SILVER", "ACH_JUMPS_GOLD", "ACH_JUMPS_PLATINUM"}},
      {0, 50, {"ACH_DEATHS_BRONZE"}},
      {0, 249, {"ACH_DEATHS_BRONZE"}},
      {0, 250, {"ACH_DEATHS_BRONZE", "ACH_DEATHS_SILVER"}},
      {0, 1599, {"ACH_DEATHS_BRONZE", "ACH_DEATHS_SILVER"}},
      {0, 1600, {"ACH_DEATHS_BRONZE", "ACH_DEATHS_SILVER", "ACH_DEATHS_GOLD"}},
      {0, 7999, {"ACH_DEATHS_BRONZE", "ACH_DEATHS_SILVER", "ACH_DEATHS_GOLD"}},
      {0, 8000, {"ACH_DEATHS_BRONZE", "ACH_DEATHS_SILVER", "ACH_DEATHS_GOLD", "ACH_DEATHS_PLATINUM"}},
      {10000, 8000, {"ACH_JUMPS_BRONZE", "ACH_JUMPS_SILVER", "ACH_JUMPS_GOLD", "ACH_JUMPS_PLATINUM",
                     "ACH_DEATHS_BRONZE", "ACH_DEATHS_SILVER", "ACH_DEATHS_GOLD", "ACH_DEATHS_PLATINUM"}},
  };
  for (const Case& c : cases) {
    // A new store for each case. If one were shared, the bronze granted at 150 jumps would count
    // as achieved at 449 and be missing from that case's list.
    svc::Services s;
    storeUp(s);
    engine::Log log;
    ValueMap save;
    save.set("Data_TotalJumps", c.jumps);
    save.set("Data_TotalDeaths", c.deaths);
    Scr_AchievementPass(s, log, "Room_Menu", save);
    EXPECT_EQ(storeGrants(s), c.grants) << "jumps " << c.jumps << " deaths " << c.deaths;
  }
}

// Only the flag of level 10 decides. Nine completed levels without it grant nothing, while level
// 10 alone grants the chapter, with no look at the levels before it.
TEST(AchievementPass, ChapterAchievementsNeedLevelTenInThatMode) {
  struct Case {
    std::vector<std::string> keys;
    std::vector<std::string> grants;
  };
  std::vector<std::string> levelsOneToNine;
  for (int l = 1; l <= 9; ++l) levelsOneToNine.push_back("SP_Story_Completed_C1_Lvl" + std::to_string(l));
  const Case cases[] = {
      {levelsOneToNine, {}},
      {{"SP_Story_Completed_C1_Lvl10"}, {"ACH_STORY_C1"}},
      {{"SP_Hardcore_Completed_C8_Lvl10"}, {"ACH_HARDCORE_C8"}},
      {{"SP_Mirror_Completed_C2_Lvl1"}, {}},
      // chapter by chapter, the four modes in order within each
      {{"SP_Mirror_Completed_C2_Lvl10", "SP_Story_Completed_C3_Lvl10", "SP_TimeTrial_Completed_C2_Lvl10",
        "SP_Mirror_Completed_C1_Lvl10", "SP_Story_Completed_C2_Lvl10"},
       {"ACH_MIRROR_C1", "ACH_STORY_C2", "ACH_TIMETRIAL_C2", "ACH_MIRROR_C2", "ACH_STORY_C3"}},
  };
  for (const Case& c : cases) {
    svc::Services s;
    storeUp(s);
    engine::Log log;
    ValueMap save;
    for (const auto& k : c.keys) save.set(k, 1);
    save.set("Data_TotalJumps", 150);  // the statistics come first
    // A level room serves as well as the menu: the pass sends from here too.
    Scr_AchievementPass(s, log, "Room_C1_Lvl1", save);
    // 150 jumps put this grant at the head of every list. A chapter achievement sent before the
    // statistics would fail the comparison, and in the rows without chapter grants it proves that
    // the pass did run.
    std::vector<std::string> want{"ACH_JUMPS_BRONZE"};
    want.insert(want.end(), c.grants.begin(), c.grants.end());
    EXPECT_EQ(storeGrants(s), want);
  }
  // A completion flag of 0, or one that a damaged save holds as text, grants nothing.
  svc::Services s;
  storeUp(s);
  engine::Log log;
  ValueMap save;
  save.set("SP_Story_Completed_C1_Lvl10", 0);
  save.set("SP_Story_Completed_C2_Lvl10", "1");
  Scr_AchievementPass(s, log, "Room_Menu", save);
  EXPECT_TRUE(storeGrants(s).empty());
}

TEST(AchievementPass, ALevelCountsAsCompletedWhereTheMenuSaysSo) {
  // The stored completion value as a save may hold it: the chapter achievement is granted
  // exactly when the chapter selector shows that level as completed.
  struct Case {
    engine::Value stored;
    bool completed;
  };
  // The value must be 1 within a small tolerance. 0.999999 passes, but 0.9 does not, so it is not
  // rounded, and 2 and -1 do not, so being non-zero is not enough.
  const Case cases[] = {{1, true},      {0.999999, true}, {0.5, false}, {0.9, false},
                        {2, false},     {-1, false},      {0, false},   {"1", false}};
  for (const Case& c : cases) {
    // Text is shown in quotes so that a failure with the stored text "1" can be told from one with
    // the number 1.
    SCOPED_TRACE(c.stored.isString() ? "\"" + c.stored.str() + "\"" : std::to_string(c.stored.num()));
    testing_support::TestWorld w;
    quorvel::saveGame(w).set("SP_TimeTrial_Completed_C4_Lvl10", c.stored);
    EXPECT_EQ(quorvel::levelCompleted(w, "TimeTrial", 4, 10), c.completed) << "the menu";
    svc::Services s;
    storeUp(s);
    engine::Log log;
    Scr_AchievementPass(s, log, "Room_Menu", quorvel::saveGame(w));
    // Both results are spelled out as vectors because the conditional operator cannot take bare
    // brace lists.
    EXPECT_EQ(storeGrants(s), c.completed ? std::vector<std::string>{"ACH_TIMETRIAL_C4"} : std::vector<std::string>{})
        << "the achievements";
  }
}

TEST(AchievementPass, StoreMustBeUpForThisGame) {
  struct Case {
    const char* what;
    bool running, stats, overlay;
    std::uint32_t appId;
    bool sends;
  };
  const std::uint32_t ours = quorvel::build::kSteamAppId;
  // Each failing row spoils exactly one condition of the first row, so a check dropped from the
  // pass shows up under its own name.
  const Case cases[] = {
      {"up", true, true, true, ours, true},
      {"not running", false, true, true, ours, false},
      {"statistics not ready", true, false, true, ours, false},
      {"overlay off", true, true, false, ours, false},
      {"another game", true, true, true, ours + 1, false},
  };
  for (const Case& c : cases) {
    svc::Services s;
    auto& st = s.storeStandIn();
    // The fields are set one by one instead of through storeUp, which would bring the store up
    // whole.
    st.running = c.running;
    st.statsAreReady = c.stats;
    st.overlay = c.overlay;
    st.runningAppId = c.appId;
    engine::Log log;
    ValueMap save;
    save.set("Data_TotalJumps", 500);
    Scr_AchievementPass(s, log, "Room_Menu", save);
    const auto actions = st.calls.actions();
    EXPECT_EQ(!actions.empty(), c.sends) << c.what;
    EXPECT_TRUE(log.lines().empty()) << c.what;  // off line is silent
  }
}

TEST(AchievementPass, StoreScoresInOrderAndAchievedNotSetAgain) {
  svc::Services s;
  storeUp(s);
  // 500 jumps are past both 150 and 450, but bronze is already held, so silver is the only jump
  // grant expected below.
  s.storeStandIn().achieved.insert("ACH_JUMPS_BRONZE");
  engine::Log log;
  ValueMap save;
  save.set("Data_TotalJumps", 500);
  save.set("Data_TotalDeaths", 3);
  save.set("Data_TotalScrews", 77);
  save.set("Data_DistanceTravelled", 1234.56);
  save.set("Data_EnemiesKilled", 9);
  save.set("SP_TimeTrial_Completed_C4_Lvl10", 1);
  Scr_AchievementPass(s, log, "Room_Menu", save);
  // The three deaths appear nowhere: they are below the bronze threshold of 50, and deaths have no
  // score upload. The other four counters go up after the grants in this fixed order.
  EXPECT_EQ(s.storeStandIn().calls.actions(),
            (std::vector<std::string>{"setAchievement(ACH_JUMPS_SILVER)", "setAchievement(ACH_TIMETRIAL_C4)",
                                      "uploadScore(Total jumps performed, 500)",
                                      "uploadScore(Total coins collected, 77)",
                                      "uploadScore(Distance travelled, 1234.56)", "uploadScore(Mobs killed, 9)"}));
  // The next pass finds them all achieved and only uploads.
  s.storeStandIn().calls.clear();
  // Clearing the calls does not clear the achieved set, which now also holds silver and the time
  // trial. Scores have no such memory and go up again unchanged.
  Scr_AchievementPass(s, log, "Room_Menu", save);
  EXPECT_TRUE(storeGrants(s).empty());
  EXPECT_EQ(s.storeStandIn().calls.count("uploadScore"), 4);
  EXPECT_TRUE(s.gameServicesStandIn().calls.all().empty());
}

TEST(AchievementPass, PhoneServicesPostEveryPass) {
  svc::Services s;
  phoneUp(s);
  s.storeStandIn().startUp(quorvel::build::kSteamAppId);  // the store is never asked on a phone
  engine::Log log;
  ValueMap save;
  save.set("Data_TotalJumps", 150);
  save.set("Data_TotalScrews", 4);
  // A fraction below one checks that the distance is posted as it stands, without being cut to 0.
  save.set("Data_DistanceTravelled", 0.37);
  save.set("SP_Story_Completed_C1_Lvl10", 1);
  // The save has no Data_EnemiesKilled, yet its score is still posted, as 0. A missing counter
  // does not skip the call.
  const std::vector<std::string> once{
      "postAchievement(gp_ach_jumps_bronze, 100)", "postAchievement(gp_ach_story_c1, 100)",
      "postScore(gp_lb_total_jumps, 150)",         "postScore(gp_lb_total_screws, 4)",
      "postScore(gp_lb_distance_travelled, 0.37)", "postScore(gp_lb_mobs_killed, 0)"};
  Scr_AchievementPass(s, log, "Room_Menu", save);
  EXPECT_EQ(s.gameServicesStandIn().calls.actions(), once);
  s.gameServicesStandIn().calls.clear();
  Scr_AchievementPass(s, log, "Room_Menu", save);
  EXPECT_EQ(s.gameServicesStandIn().calls.actions(), once);  // granted again: no record is kept
  EXPECT_TRUE(s.storeStandIn().calls.all().empty());
}

TEST(AchievementPass, NothingSentOffLineInTheFirstRoomSignedOutOrOnIOS) {
  struct Case {
    const char* what;
    svc::PlatformKind platform;
    bool network, available, signedIn;
    const char* room;
  };
  // Every blocked row differs in its reason, and the iOS row has network, services and sign-in all
  // in order: there the platform alone stops the pass.
  const Case cases[] = {
      {"desktop, no network", svc::PlatformKind::Desktop, false, false, false, "Room_Menu"},
      {"desktop, first room", svc::PlatformKind::Desktop, true, false, false, "Room_LangPick"},
      {"phone, no network", svc::PlatformKind::Android, false, true, true, "Room_Menu"},
      {"phone, first room", svc::PlatformKind::Android, true, true, true, "Room_LangPick"},
      {"phone, signed out", svc::PlatformKind::Android, true, true, false, "Room_Menu"},
      {"phone, unavailable", svc::PlatformKind::Android, true, false, true, "Room_Menu"},
      {"iOS", svc::PlatformKind::IOS, true, true, true, "Room_Menu"},
  };
  for (const Case& c : cases) {
    svc::Services s;
    s.platform.kind = c.platform;
    s.platform.networkConnected = c.network;
    // The store is brought up in every row, phones included, so that silence cannot come from a
    // store that was not running.
    storeUp(s);
    s.gameServicesStandIn().isAvailable = c.available;
    s.gameServicesStandIn().isSignedIn = c.signedIn;
    engine::Log log;
    ValueMap save;
    // Enough for all four jump grades and a chapter, so a pass that got through would certainly
    // leave calls behind.
    save.set("Data_TotalJumps", 10000);
    save.set("SP_Story_Completed_C1_Lvl10", 1);
    Scr_AchievementPass(s, log, c.room, save);
    EXPECT_TRUE(s.storeStandIn().calls.actions().empty()) << c.what;
    EXPECT_TRUE(s.gameServicesStandIn().calls.actions().empty()) << c.what;
    EXPECT_TRUE(log.lines().empty()) << c.what;
  }
}

TEST(AchievementSend, NoServiceWritesTheDebugLine) {
  svc::Services s;  // desktop, store not running
  engine::Log log;
  // Turning the echo off does not stop the recording: contains still finds the line below.
  log.setEcho(false);
  quorvel::Scr_Achievement_Send(s, log, "Jumps", "Gold");
  EXPECT_TRUE(log.contains("SOCIAL CONTROLLER: No se puede conceder el logro Jumps del nivel Gold"));
  // On the phone the grant needs the services available, not the sign-in.
  s.platform.kind = svc::PlatformKind::Android;
  // Signed-in stays unset here. The direct send is therefore looser than the pass, which posts
  // nothing for a phone that is signed out.
  s.gameServicesStandIn().isAvailable = true;
  quorvel::Scr_Achievement_Send(s, log, "StoryC2", "None");
  EXPECT_EQ(phoneGrants(s), (std::vector<std::string>{"postAchievement(gp_ach_story_c2, 100)"}));
}

}  // namespace
