/*
 * Checks the save-key table from three sides: the defaults it lists per platform, the save map a
 * reset fills from it, and the typed and text names that reach its entries. Tests that need a
 * world build a SaveWorld, whose platform decides which keys exist. They then either call
 * Scr_Saving_ResetAll and read the map from saveGame, or leave the map empty so that the readers
 * must fall back to the table. The reset test also follows the result out to the uploads and the
 * save file, which is written in the background and has to be waited for. Some naming rules are
 * static assertions, so breaking one stops the build.
 */
#include "game/core/save_keys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string_view>
#include <type_traits>

#include "engine/base/files.h"
#include "game/core/save_file.h"
#include "save_fixture.h"

using engine::services::PlatformKind;
using quorvel::saveGame;
using testing_support::SaveWorld;

// The totals follow from the platform sets: iOS swaps Sys_FullScreen for Sys_PowerSave and stays
// at 1230, while Android has Sys_PowerSave and the two Sys_GPC keys, 1230 + 2 = 1232. Adding a key
// to the table means changing these numbers.
TEST(SaveKeys, CountsAndPlatformSets) {
  struct Case {
    PlatformKind kind;
    std::size_t keys;
    bool fullScreen, powerSave, gpc;
  } cases[] = {
      {PlatformKind::Desktop, 1230, true, false, false},
      {PlatformKind::IOS, 1230, false, true, false},
      {PlatformKind::Android, 1232, false, true, true},
  };
  for (const auto& c : cases) {
    SaveWorld w(c.kind);
    const auto defs = quorvel::saveKeyDefaults(w);
    EXPECT_EQ(defs.size(), c.keys);
    std::set<std::string> names;
    for (const auto& d : defs) names.insert(d.key);
    // The list could hold the right number of entries and still repeat a key; putting the names in
    // a set shows that, as a repeat would make the set smaller than the list.
    EXPECT_EQ(names.size(), c.keys) << "no key twice";
    EXPECT_EQ(names.count("Sys_FullScreen"), c.fullScreen ? 1u : 0u);
    EXPECT_EQ(names.count("Sys_PowerSave"), c.powerSave ? 1u : 0u);
    EXPECT_EQ(names.count("Sys_GPCFirstTime"), c.gpc ? 1u : 0u);
    EXPECT_EQ(names.count("Sys_GPCUseServices"), c.gpc ? 1u : 0u);
    // Hardcore has no best-deaths record on any of the three platforms, so the modes do not share
    // one set of fields.
    EXPECT_EQ(names.count("SP_Hardcore_BestDeaths_C1_Lvl1"), 0u);
    EXPECT_EQ(names.count("SP_Story_Completed_C1_Lvl10"), 1u);

    quorvel::Scr_Saving_ResetAll(w);
    EXPECT_EQ(saveGame(w).size(), c.keys);
  }
}

TEST(SaveKeys, SpotDefaults) {
  SaveWorld w;
  quorvel::Scr_Saving_ResetAll(w);
  const auto& m = saveGame(w);
  // The second argument is what comes back for a missing key. It differs from the expected number,
  // here 9 against 0, so a key the reset left out fails the check instead of passing by accident.
  EXPECT_EQ(m.numberOr("SP_Story_Completed_C8_Lvl10", 9), 0);
  EXPECT_EQ(m.stringOr("SP_Mirror_Medals_C3_Lvl7", ""), "No_Medal");
  EXPECT_EQ(m.numberOr("SP_TimeTrial_BestTime_C1_Lvl1", 9), -1);
  EXPECT_EQ(m.numberOr("SP_Hardcore_BestTime_C8_Lvl10", 9), -1);
  EXPECT_EQ(m.numberOr("SP_Story_BestDeaths_C4_Lvl5", 9), -1);
  EXPECT_EQ(m.numberOr("Sys_WelcomeMessageFull", 9), 1);
  EXPECT_EQ(m.numberOr("Sys_FirstTime", 9), 1);
  EXPECT_EQ(m.numberOr("Sys_RateQuestion", 9), 1);
  // The value is 300 seconds counted in frames: 300 * 30 = 9000 at the room speed a new world has.
  EXPECT_EQ(m.numberOr("Sys_RateQuestionTime", 0), 9000);
  EXPECT_EQ(m.numberOr("Sys_MusicVol", 0), 10);
  EXPECT_EQ(m.numberOr("Sys_Particles", 0), 3);
  EXPECT_EQ(m.numberOr("Sys_GamePadSensibility", 0), 0.5);
  EXPECT_EQ(m.numberOr("Sys_FullScreen", 9), 0);
  EXPECT_EQ(m.numberOr("Sys_Lang", 9), 0);
  EXPECT_EQ(m.numberOr("LAN_Server_LastPort", 0), 5000);
  EXPECT_EQ(m.stringOr("LAN_Client_LastIP", ""), "127.0.0.1");
  EXPECT_EQ(m.stringOr("Sys_CurrentVersion", ""), "1.7.2");
  EXPECT_EQ(m.stringOr("Sys_CurrentBuildDate", ""), "11:06:20");
  // The date stamp is now, in days since 30 December 1899 (a day either way for the time zone).
  const double unixDays = static_cast<double>(std::time(nullptr)) / 86400.0 + 25569.0;
  EXPECT_NEAR(m.numberOr("Sys_CurrentDate", 0), unixDays, 1.0);
  // A reset creates table keys only; keys that other parts of the game add later must not appear.
  EXPECT_FALSE(m.has("Shop_Buddies_Picked"));
  EXPECT_FALSE(m.has("Config_LANMultiplayer_ProfileName"));
}

TEST(SaveKeys, RateTimerFollowsTheRunningRoomSpeed) {
  SaveWorld w;
  // The speed has to be set before the reset, because the default is worked out from it at that
  // moment: 300 * 60 = 18000.
  w.roomSpeed = 60;
  quorvel::Scr_Saving_ResetAll(w);
  EXPECT_EQ(saveGame(w).numberOr("Sys_RateQuestionTime", 0), 18000);
}

TEST(SaveKeys, ResetKeepsForeignKeysAndSavesTwice) {
  SaveWorld w(PlatformKind::Android);
  // The uploads counted below need the sign-in, the network and an open session, all in place
  // before the reset saves.
  w.signInWithSession();
  // This reference is read again after the reset, so the reset must refill the world's own map and
  // not leave the caller with an old one.
  auto& m = saveGame(w);
  m.set("Shop_Buddies_Picked", 3.0);
  m.set("Sys_Lang", 3.0);
  m.set("SP_Story_Medals_C1_Lvl1", "Gold");
  quorvel::Scr_Saving_ResetAll(w);
  EXPECT_EQ(m.numberOr("Shop_Buddies_Picked", 0), 3) << "a key outside the table stays";
  EXPECT_EQ(m.numberOr("Sys_Lang", 9), 0) << "a table key goes back to its default";
  EXPECT_EQ(m.stringOr("SP_Story_Medals_C1_Lvl1", ""), "No_Medal");
  // The 1232 keys of the Android table and the one foreign key, Shop_Buddies_Picked.
  EXPECT_EQ(m.size(), 1233u);
  // Once through Scr_Saving_AddNewVars and once more at the end; each save uploads on Android.
  ASSERT_EQ(w.services().cloudSaves.size(), 2u);
  // Of the two uploads, the remembered request must be the later one.
  EXPECT_EQ(quorvel::saveFileState(w).cloudSaveRequest, w.services().cloudSaves.back().requestId);
  EXPECT_TRUE(quorvel::waitForSaveWrites(w));
  EXPECT_TRUE(engine::files::exists(w.savePath()));
}

TEST(SaveKeys, ReadersFallBackToTheDefault) {
  // No reset here: the map starts empty, so the first reads can only be answered from the table.
  SaveWorld w;
  auto& m = saveGame(w);
  // Absent: the table's default.
  EXPECT_EQ(quorvel::saveNumber(w, "Sys_SFXVol"), 10);
  EXPECT_EQ(quorvel::saveNumber(w, "Sys_RateQuestionTime"), 9000);
  EXPECT_EQ(quorvel::saveString(w, "SP_Story_Medals_C2_Lvl3"), "No_Medal");
  // Wrong type: as if absent.
  m.set("Sys_SFXVol", "loud");
  m.set("SP_Story_Medals_C2_Lvl3", 4.0);
  EXPECT_EQ(quorvel::saveNumber(w, "Sys_SFXVol"), 10);
  EXPECT_EQ(quorvel::saveString(w, "SP_Story_Medals_C2_Lvl3"), "No_Medal");
  // Present with its type.
  m.set("Sys_SFXVol", 4.0);
  EXPECT_EQ(quorvel::saveNumber(w, "Sys_SFXVol"), 4);
  // Outside the table, or asked with the other type.
  EXPECT_EQ(quorvel::saveNumber(w, "No_Such_Key"), 0);
  EXPECT_EQ(quorvel::saveString(w, "No_Such_Key"), "");
  EXPECT_EQ(quorvel::saveString(w, "Sys_Lang"), "");
  // This key belongs to the game but not to the table, so while it is absent there is no default
  // to find and the number read is 0.
  EXPECT_EQ(quorvel::saveNumber(w, "Shop_Buddies_Picked"), 0);
  // Platform sets: the desktop has no power-save key.
  EXPECT_FALSE(quorvel::isSaveKey(PlatformKind::Desktop, "Sys_PowerSave"));
  EXPECT_TRUE(quorvel::isSaveKey(PlatformKind::IOS, "Sys_PowerSave"));
}

TEST(SaveKeys, KeyNames) {
  EXPECT_EQ(quorvel::levelKey(3, 10), "C3_Lvl10");
  EXPECT_EQ(quorvel::levelRecordKey("TimeTrial", "BestTime", "C1_Lvl1"), "SP_TimeTrial_BestTime_C1_Lvl1");
  EXPECT_EQ(quorvel::timeOfDayText(0.5), "12:00:00");
  // The whole days are dropped and the rest is rounded to a second: 0.99999999 * 86400 =
  // 86399.999, which rounds to 86400 and has to wrap to midnight.
  EXPECT_EQ(quorvel::timeOfDayText(1.99999999), "00:00:00");
}

// The typed keys and the key table are one list: every key of a table that is not a per-level
// record has a constant, every constant is a key of some platform's table, and text cannot be
// made into a typed key (so a misspelt one does not compile).
template <class K>
constexpr bool kHasMisspeltKey = requires { K::Sys_MusicVoll; };
// The type is a template parameter so that a missing member makes the requires expression false;
// written directly against Key, it would be a compile error.
static_assert(!kHasMisspeltKey<quorvel::Key>);
// is_constructible also counts explicit constructors, so even a deliberate SaveKey("...") is ruled
// out.
static_assert(!std::is_constructible_v<quorvel::SaveKey, const char*>);
static_assert(!std::is_constructible_v<quorvel::SaveKey, std::string_view>);

TEST(SaveKeys, TypedKeysMatchTheTable) {
  std::set<std::string> constants;
  for (quorvel::SaveKey k : quorvel::kAllSaveKeys) constants.insert(std::string(k.name()));
  std::set<std::string> fixedKeys;
  // No single platform has every fixed key: Sys_FullScreen comes from the desktop and the Sys_GPC
  // keys from Android. The constants are therefore compared with the union of the three tables.
  for (PlatformKind platform : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::IOS}) {
    SaveWorld w(platform);
    for (const auto& d : quorvel::saveKeyDefaults(w))
      if (d.key.rfind("SP_", 0) != 0) fixedKeys.insert(d.key);
  }
  EXPECT_EQ(constants, fixedKeys);
}

TEST(SaveKeys, TypedLevelRecordKeys) {
  using quorvel::LevelField;
  struct Case {
    std::string_view mode;
    LevelField field;
    int chapter, level;
    std::string key;
  } cases[] = {
      {"Story", LevelField::Completed, 1, 1, "SP_Story_Completed_C1_Lvl1"},
      {"TimeTrial", LevelField::BestTime, 8, 10, "SP_TimeTrial_BestTime_C8_Lvl10"},
      {"Mirror", LevelField::BestDeaths, 3, 7, "SP_Mirror_BestDeaths_C3_Lvl7"},
      {"Hardcore", LevelField::Medals, 2, 5, "SP_Hardcore_Medals_C2_Lvl5"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(quorvel::levelRecord(c.mode, c.field, c.chapter, c.level).name(), c.key);
    EXPECT_EQ(quorvel::levelRecord(c.mode, c.field, quorvel::levelKey(c.chapter, c.level)).name(), c.key);
    // The mode is passed as text, which the compiler cannot check; looking the composed name up in
    // the table does.
    EXPECT_TRUE(quorvel::isSaveKey(PlatformKind::Desktop, c.key)) << c.key;
  }
}

// Writes go in through one form of name and come out through the other, which works only if both
// lead to the same entry of the map.
TEST(SaveKeys, TypedReadsAndWritesMeetTheTextOnes) {
  SaveWorld w;
  quorvel::setSave(w, quorvel::Key::Sys_MusicVol, 4);
  EXPECT_EQ(quorvel::saveNumber(w, "Sys_MusicVol"), 4);
  EXPECT_EQ(quorvel::saveNumber(w, quorvel::Key::Sys_SFXVol), 10) << "an absent key reads its default";
  quorvel::setSave(w, quorvel::levelRecord("Story", quorvel::LevelField::Medals, 1, 2), "Gold");
  EXPECT_EQ(quorvel::saveString(w, "SP_Story_Medals_C1_Lvl2"), "Gold");
  EXPECT_EQ(quorvel::saveString(w, quorvel::Key::LAN_Client_LastIP), "127.0.0.1");
}
