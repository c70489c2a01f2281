/*
 * Checks how a save in the older store format is recognised, read and carried over to the present
 * key names. olderSave builds a map under the old short keys, encodeSecureMap and writeFile put it
 * on disk, readOlderSaveFile takes it back, and Scr_UpdateSaveFile turns it into the live map and
 * a new file. Some tests skip the disk and hand the map straight to the upgrade. The outcome is
 * judged from the map in memory, the file, the log and the recorded cloud uploads.
 */
#include "game/core/legacy_save.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/base/files.h"
#include "engine/services/secure_map_store.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "save_fixture.h"

using engine::ValueMap;
using engine::services::PlatformKind;
using quorvel::saveGame;
using testing_support::SaveWorld;
using testing_support::TestWorld;

namespace {

// Binary mode keeps the bytes of an encoded store unchanged on every platform. The stream closes
// when the function returns, so the data has been handed to the file before the caller reads it.
void writeFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f << data;
}

// An older save as a player of an earlier version would have it: every short key, some records.
ValueMap olderSave() {
  ValueMap old;
  // The position decides the key: entry 0 goes under "aaa" and comes out as Sys_MusicVol 7, entry
  // 10 goes under "aak" and comes out as Sys_Lang 3. Entries 11 to 13 belong to the short keys
  // that are dropped. A change in the order here must be matched by the checks in
  // UpgradeByPlatform.
  const double values[22] = {7, 6, 2, 1, 4, 0.3, 1, 1, 1, 1, 3, 11, 12, 13, 250, 900, 400, 77, 12345.5, 31, 2, 5};
  for (int i = 0; i < 22; ++i) old.set(quorvel::Scr_OldKeyNames(i), values[i]);
  old.set("SP_Story_Completed_C1_Lvl1", 1.0);
  old.set("SP_Story_BestTime_C1_Lvl1", 8.75);
  old.set("SP_Story_BestDeaths_C1_Lvl1", 2.0);
  old.set("SP_Story_Medals_C1_Lvl1", "Gold");
  // The last level of the last chapter, so a conversion loop that stops one short loses this
  // record.
  old.set("SP_Hardcore_Medals_C8_Lvl10", "Copper");
  old.set("SP_Mirror_BestTime_C5_Lvl3", 70.0);
  // Values an older file may hold that the present keys never take over.
  old.set("Data_CurrentChar", 3.0);
  // These values differ from what the upgrade must set, so one that slipped through would show.
  old.set("Sys_WelcomeMessageFull", 0.0);
  old.set("LAN_Client_LastIP", "10.0.0.9");
  return old;
}

}  // namespace

// The last letter runs from a to z and then goes on with capitals: index 25 is "aaz", 26 is "aaA"
// and 38 is "aaM". Scr_OldKeyNames answers only for 0 to 21 and gives an empty string on either
// side of that.
TEST(LegacySave, OldKeyNames) {
  EXPECT_EQ(quorvel::Scr_OldKeyNames(0), "aaa");
  EXPECT_EQ(quorvel::Scr_OldKeyNames(10), "aak");
  EXPECT_EQ(quorvel::Scr_OldKeyNames(21), "aav");
  EXPECT_EQ(quorvel::Scr_OldKeyNames(22), "");
  EXPECT_EQ(quorvel::Scr_OldKeyNames(-1), "");

  TestWorld w;
  EXPECT_TRUE(quorvel::legacyKeyNames(w).KeyNames.empty()) << "nothing in the game makes the list";
  quorvel::DELScr_Saving_SetKeys(w);
  const auto& names = quorvel::legacyKeyNames(w).KeyNames;
  // Must stop the test on failure, because the lines below index the list up to 38.
  ASSERT_EQ(names.size(), 39u);
  for (int i = 0; i < 22; ++i) EXPECT_EQ(names[static_cast<std::size_t>(i)], quorvel::Scr_OldKeyNames(i));
  EXPECT_EQ(names[25], "aaz");
  EXPECT_EQ(names[26], "aaA");
  EXPECT_EQ(names[38], "aaM");
}

TEST(LegacySave, UpgradeByPlatform) {
  struct Case {
    PlatformKind kind;
    // Size of the complete map on this platform; Android's is two larger, and two Sys_GPC keys are
    // checked for it alone below.
    std::size_t keys;
    const char* keptSwitch;     // the switch index 6 or 7 feeds
    const char* absentSwitch;   // the one this platform lacks
  } cases[] = {
      {PlatformKind::Desktop, 1230, "Sys_FullScreen", "Sys_PowerSave"},
      {PlatformKind::Android, 1232, "Sys_PowerSave", "Sys_FullScreen"},
      {PlatformKind::IOS, 1230, "Sys_PowerSave", "Sys_FullScreen"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(engine::services::platformName(c.kind)));
    SaveWorld w(c.kind);
    writeFile(w.savePath(), engine::services::encodeSecureMap(olderSave()));
    auto old = quorvel::readOlderSaveFile(w);
    // The value is dereferenced and moved from on the next line, so an empty result has to end the
    // test here.
    ASSERT_TRUE(old);
    quorvel::Scr_UpdateSaveFile(w, std::move(*old));
    EXPECT_TRUE(w.log().contains("SAVING SYSTEM: El archivo de guardado fue atualizado con exito."));

    const ValueMap& m = saveGame(w);
    EXPECT_EQ(m.size(), c.keys) << "the same keys as a new save";
    // Settings and statistics under their present names.
    EXPECT_EQ(m.numberOr("Sys_MusicVol", 0), 7);
    EXPECT_EQ(m.numberOr("Sys_SFXVol", 0), 6);
    EXPECT_EQ(m.numberOr("Sys_Particles", 0), 2);
    EXPECT_EQ(m.numberOr("Sys_Decorations", 0), 1);
    EXPECT_EQ(m.numberOr("Sys_GamePadVibration", 0), 4);
    EXPECT_EQ(m.numberOr("Sys_GamePadSensibility", 0), 0.3);
    EXPECT_EQ(m.numberOr(c.keptSwitch, 0), 1);
    EXPECT_FALSE(m.has(c.absentSwitch));
    EXPECT_EQ(m.numberOr("Sys_ShowFPS", 0), 1);
    EXPECT_EQ(m.numberOr("Sys_DebugOverlay", 0), 1);
    EXPECT_EQ(m.numberOr("Sys_Lang", 0), 3) << "the language comes from the older file";
    EXPECT_EQ(m.numberOr("Data_Screws", 0), 250);
    EXPECT_EQ(m.numberOr("Data_TotalJumps", 0), 900);
    EXPECT_EQ(m.numberOr("Data_TotalScrews", 0), 400);
    EXPECT_EQ(m.numberOr("Data_TotalDeaths", 0), 77);
    EXPECT_EQ(m.numberOr("Data_DistanceTravelled", 0), 12345.5);
    EXPECT_EQ(m.numberOr("Data_EnemiesKilled", 0), 31);
    EXPECT_EQ(m.numberOr("LAN_Victories", 0), 2);
    EXPECT_EQ(m.numberOr("LAN_Defeats", 0), 5);
    // Set anew whatever the older map holds.
    EXPECT_EQ(m.numberOr("Sys_WelcomeMessageFull", 0), 1);
    EXPECT_EQ(m.numberOr("Sys_FirstTime", 0), 1);
    EXPECT_EQ(m.numberOr("Sys_RateQuestion", 0), 1);
    EXPECT_EQ(m.numberOr("Sys_RateQuestionTime", 0), 9000);
    // The fallback 9 is not the expected 0, so a missing key fails instead of passing as a zero.
    EXPECT_EQ(m.numberOr("Data_CurrentChar", 9), 0);
    EXPECT_EQ(m.numberOr("Data_CurrentCompanion", 9), 0);
    EXPECT_EQ(m.stringOr("LAN_Client_LastIP", ""), "127.0.0.1");
    EXPECT_EQ(m.numberOr("LAN_Server_LastPort", 0), 5000);
    EXPECT_EQ(m.stringOr("Sys_CurrentVersion", ""), "1.7.2");
    if (c.kind == PlatformKind::Android) {
      EXPECT_EQ(m.numberOr("Sys_GPCFirstTime", 0), 1);
      EXPECT_EQ(m.numberOr("Sys_GPCUseServices", 0), 1);
    }
    // Records pass over; the three short keys that are not taken over leave no trace.
    EXPECT_EQ(m.numberOr("SP_Story_Completed_C1_Lvl1", 0), 1);
    EXPECT_EQ(m.numberOr("SP_Story_BestTime_C1_Lvl1", 0), 8.75);
    EXPECT_EQ(m.numberOr("SP_Story_BestDeaths_C1_Lvl1", 0), 2);
    EXPECT_EQ(m.stringOr("SP_Story_Medals_C1_Lvl1", ""), "Gold");
    EXPECT_EQ(m.stringOr("SP_Hardcore_Medals_C8_Lvl10", ""), "Copper");
    EXPECT_EQ(m.numberOr("SP_Mirror_BestTime_C5_Lvl3", 0), 70);
    // Unset is stored as -1, not left out; the fallback 0 tells the two apart.
    EXPECT_EQ(m.numberOr("SP_Mirror_BestTime_C5_Lvl4", 0), -1) << "a record the older map lacks starts unset";
    // "aaa" and "aak" were renamed, while "aal", "aam" and "aan" have no present key.
    for (const char* k : {"aaa", "aal", "aam", "aan", "aak"}) EXPECT_FALSE(m.has(k)) << k;
    for (const auto& [k, v] : m.items()) EXPECT_TRUE(quorvel::isSaveKey(c.kind, k)) << k;

    // The file is now of the present format: no longer read as the older one, and a second start
    // loads it equal.
    EXPECT_FALSE(quorvel::readOlderSaveFile(w));
    TestWorld second;
    // The second world starts with an empty map and shares only the folder, so whatever it holds
    // after loading came from the file.
    quorvel::globals(second).saveDir = w.dir.path();
    ASSERT_EQ(quorvel::Scr_LoadGame(second), quorvel::LoadResult::Loaded);
    EXPECT_EQ(saveGame(second), m);
    EXPECT_EQ(saveGame(second).numberOr("Sys_WelcomeMessageFull", 0), 1);
  }
}

TEST(LegacySave, OlderValuesPassOverAsTheyAreAndMissingOnesTakeDefaults) {
  SaveWorld w;
  ValueMap old;
  old.set("aaa", "loud");                        // of another type than the present key
  old.set("aak", 1.0);
  old.set("SP_Story_Medals_C1_Lvl2", 3.0);       // of another type
  old.set("SP_Story_BestTime_C1_Lvl2", "fast");  // of another type
  quorvel::Scr_UpdateSaveFile(w, old);
  // Files are written on a separate thread, so the read below has to wait for it.
  quorvel::waitForSaveWrites(w);
  // The same checks run on the map in memory and on the one decoded from the file, so a value
  // changed on only one side is caught.
  for (const ValueMap& m : {saveGame(w), *quorvel::readSaveText(engine::files::readWhole(w.savePath()).data)}) {
    // Four old entries still give a full map, since every key they don't supply is filled in.
    EXPECT_EQ(m.size(), 1230u);
    EXPECT_EQ(m.stringOr("Sys_MusicVol", ""), "loud");
    EXPECT_EQ(m.numberOr("Sys_Lang", 0), 1);
    EXPECT_EQ(m.numberOr("SP_Story_Medals_C1_Lvl2", 0), 3);
    EXPECT_EQ(m.stringOr("SP_Story_BestTime_C1_Lvl2", ""), "fast");
    // Missing from the older save: the default.
    EXPECT_EQ(m.numberOr("Data_Screws", 9), 0);
    EXPECT_EQ(m.numberOr("Sys_SFXVol", 0), 10);
    EXPECT_EQ(m.stringOr("SP_Story_Medals_C1_Lvl3", ""), "No_Medal");
  }
  // The readers take the default for a value of the other type, as they do after any load.
  EXPECT_EQ(quorvel::saveNumber(w, "Sys_MusicVol"), 10);
  EXPECT_EQ(quorvel::saveString(w, "SP_Story_Medals_C1_Lvl2"), "No_Medal");
  EXPECT_TRUE(w.log().contains("values were missing from the older save"));
}

// With Android, sign-in and an open session, each save adds one upload, so the length of
// cloudSaves counts the saves made by a single upgrade.
TEST(LegacySave, UpgradeSavesTwice) {
  SaveWorld w(PlatformKind::Android);
  w.signInWithSession();
  quorvel::Scr_UpdateSaveFile(w, olderSave());
  EXPECT_EQ(w.services().cloudSaves.size(), 2u);
}

TEST(LegacySave, OnlyAStoreFileReadsAsTheOlderFormat) {
  SaveWorld w;
  EXPECT_FALSE(quorvel::readOlderSaveFile(w)) << "no file";
  quorvel::Scr_Saving_ResetAll(w);
  EXPECT_FALSE(quorvel::readOlderSaveFile(w)) << "a present-format save";
  writeFile(w.savePath(), "random bytes");
  EXPECT_FALSE(quorvel::readOlderSaveFile(w));
  std::string store = engine::services::encodeSecureMap(olderSave());
  // Half of a real store still begins like a whole one, so recognising the start alone is not
  // enough to accept it.
  writeFile(w.savePath(), store.substr(0, store.size() / 2));
  EXPECT_FALSE(quorvel::readOlderSaveFile(w)) << "a damaged store file";
}

TEST(LegacySave, UpgradeThatCannotBeWrittenSaysSo) {
  SaveWorld w;
  // This folder is never created, so the write fails.
  quorvel::globals(w).saveDir = w.dir.file("missing");
  // The log is checked right after this call with no wait in between, so the upgrade must learn
  // the result of its write before it returns.
  quorvel::Scr_UpdateSaveFile(w, olderSave());
  EXPECT_FALSE(w.log().contains("fue atualizado con exito"));
  EXPECT_TRUE(w.log().contains("the upgraded save could not be written"));
}
