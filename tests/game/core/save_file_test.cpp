#include "game/core/save_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/files.h"
#include "game/core/save_keys.h"
#include "save_fixture.h"

using engine::ValueMap;
using engine::services::PlatformKind;
using quorvel::LoadResult;
using quorvel::saveGame;
using testing_support::SaveWorld;
using testing_support::TestWorld;

namespace {

std::string readFile(const std::string& path) { return engine::files::readWhole(path).data; }

void writeFile(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f << data;
}

// A map of n keys "k000".. with number values.
ValueMap mapOfKeys(int n) {
  ValueMap m;
  for (int i = 0; i < n; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "k%03d", i);
    m.set(key, static_cast<double>(i));
  }
  return m;
}

}  // namespace

// The layout, with small group sizes and intervals: a group before the characters at 1, 1 + I,
// 1 + 2I ... but never before the last one, and removal gives back exactly the text.
TEST(SaveFiller, LayoutAndRoundTripForEveryLength) {
  engine::Rng rng(7);
  for (int group : {1, 2, 3}) {
    for (int interval : {1, 2, 3, 5}) {
      for (int n = 0; n <= 24; ++n) {
        std::string text;
        for (int i = 0; i < n; ++i) text.push_back(static_cast<char>('\x01' + i));  // no filler looks like this
        const std::string saved = quorvel::insertFiller(text, rng, group, interval);
        int groups = 0;
        for (int p = 1; p < n; p += interval) ++groups;
        ASSERT_EQ(saved.size(), static_cast<std::size_t>(n + groups * group)) << group << "/" << interval << "/" << n;
        // Walk the layout: group, then I characters of text, ...
        std::size_t at = 0;
        for (int i = 0; i < n; ++i) {
          if (i % interval == 0 && i + 1 < n) {
            for (int k = 0; k < group; ++k, ++at) {
              const char c = saved[at];
              ASSERT_TRUE(c >= '!' && c <= '~') << "filler is printable, never a line break";
            }
          }
          ASSERT_EQ(saved[at++], text[static_cast<std::size_t>(i)]);
        }
        ASSERT_EQ(quorvel::removeFiller(saved, group, interval), text) << group << "/" << interval << "/" << n;
      }
    }
  }
  // n x I + 1 characters carry n groups; n x I + 2 carry n + 1; one character carries none.
  EXPECT_EQ(quorvel::insertFiller("1234567", rng, 2, 3).size(), 7u + 2 * 2);
  EXPECT_EQ(quorvel::insertFiller("12345678", rng, 2, 3).size(), 8u + 3 * 2);
  EXPECT_EQ(quorvel::insertFiller("x", rng, 2, 3), "x");
}

TEST(SaveFiller, SaveTextRoundTripsAtTheGameConstants) {
  engine::Rng rng(11);
  const int I = quorvel::kFillerInterval;
  // Map texts {"k":"..."} of exactly n x I + 1 and n x I + 2 characters, and their neighbours.
  for (int n = 1; n <= 4; ++n)
    for (int extra = 0; extra <= 3; ++extra) {
      const int length = n * I + extra;
      ValueMap m;
      m.set("k", std::string(static_cast<std::size_t>(length - 8), 'v'));
      ASSERT_EQ(m.toText().size(), static_cast<std::size_t>(length));
      std::string why;
      auto back = quorvel::readSaveText(quorvel::makeSaveText(m, rng), &why);
      ASSERT_TRUE(back) << why;
      EXPECT_EQ(*back, m) << length;
    }
  EXPECT_EQ(*quorvel::readSaveText(quorvel::makeSaveText(ValueMap{}, rng)), ValueMap{});
}

TEST(SaveFile, SaveThenLoadGivesAnEqualMap) {
  for (PlatformKind kind : {PlatformKind::Desktop, PlatformKind::Android}) {
    SaveWorld w(kind);
    quorvel::Scr_Saving_ResetAll(w);
    auto& m = saveGame(w);
    m.set("SP_Story_BestTime_C2_Lvl3", 41.23456789);
    m.set("SP_Story_Medals_C2_Lvl3", "Silver");
    m.set("Config_LANMultiplayer_ProfileName", std::string("Ñandú \"quoted\"\nline"));
    ASSERT_TRUE(quorvel::Scr_SaveGame(w));
    ASSERT_TRUE(quorvel::waitForSaveWrites(w));
    const std::string content = readFile(w.savePath());
    EXPECT_EQ(content.find('\n'), std::string::npos) << "one line, no line break after it";
    EXPECT_FALSE(ValueMap::fromText(content)) << "the filler makes it no plain map text";

    TestWorld fresh;
    quorvel::globals(fresh).saveDir = w.dir.path();
    ASSERT_EQ(quorvel::Scr_LoadGame(fresh), LoadResult::Loaded);
    EXPECT_EQ(saveGame(fresh), m);
  }
}

TEST(SaveFile, TwoSavesDifferButLoadEqual) {
  SaveWorld w;
  quorvel::Scr_Saving_ResetAll(w);
  const double stamp = saveGame(w).numberOr("Sys_CurrentDate", 0);
  ASSERT_TRUE(quorvel::Scr_SaveGame(w));
  ASSERT_TRUE(quorvel::waitForSaveWrites(w));
  const std::string first = readFile(w.savePath());
  // Same stamp both times, so only the filler can differ.
  saveGame(w).set("Sys_CurrentDate", stamp);
  const std::string firstText = quorvel::makeSaveText(saveGame(w), w.effectsRng());
  const std::string secondText = quorvel::makeSaveText(saveGame(w), w.effectsRng());
  EXPECT_NE(firstText, secondText);
  EXPECT_EQ(*quorvel::readSaveText(firstText), *quorvel::readSaveText(secondText));

  ASSERT_TRUE(quorvel::Scr_SaveGame(w));
  ASSERT_TRUE(quorvel::waitForSaveWrites(w));
  const std::string second = readFile(w.savePath());
  EXPECT_NE(first, second) << "every save rewrites the whole file with fresh filler";
  auto a = quorvel::readSaveText(first), b = quorvel::readSaveText(second);
  ASSERT_TRUE(a && b);
  a->erase("Sys_CurrentDate");
  b->erase("Sys_CurrentDate");
  EXPECT_EQ(*a, *b);
}

TEST(SaveFile, SaveStampsTheMap) {
  SaveWorld w;
  saveGame(w).set("Sys_CurrentVersion", "0.1");
  ASSERT_TRUE(quorvel::Scr_SaveGame(w));
  EXPECT_EQ(saveGame(w).stringOr("Sys_CurrentVersion", ""), "1.7.2");
  EXPECT_EQ(saveGame(w).stringOr("Sys_CurrentBuildDate", ""), "11:06:20");
  EXPECT_GT(saveGame(w).numberOr("Sys_CurrentDate", 0), 43785);
}

// The loader adds what it reads; judging the count (fewer than 100 keys is no save) is the
// start-up's, so both counts load here and the file stays.
TEST(SaveFile, LoaderGivesTheCountTheStartUpJudges) {
  for (int n : {99, 100}) {
    SaveWorld w;
    writeFile(w.savePath(), quorvel::makeSaveText(mapOfKeys(n), w.effectsRng()));
    saveGame(w).set("already", 1.0);
    ASSERT_EQ(quorvel::Scr_LoadGame(w), LoadResult::Loaded);
    EXPECT_EQ(saveGame(w).size(), static_cast<std::size_t>(n + 1)) << "keys are added to what the map holds";
    EXPECT_TRUE(quorvel::saveFileExists(w));
  }
}

TEST(SaveFile, ContentThatIsNoSaveAddsNothing) {
  const std::string cases[] = {
      "",
      "{\"Sys_Lang\":1}",  // a plain map text: the loader takes filler out of it
      "garbage that is not a save at all",
      std::string("\x89SMAP\r\n\x1a", 8),
  };
  for (const auto& content : cases) {
    SaveWorld w;
    writeFile(w.savePath(), content);
    EXPECT_EQ(quorvel::Scr_LoadGame(w), LoadResult::NotASave) << content;
    EXPECT_TRUE(saveGame(w).empty());
    EXPECT_TRUE(quorvel::saveFileExists(w)) << "the loader deletes nothing";
    EXPECT_FALSE(quorvel::saveFileState(w).writeHeld);
  }
}

TEST(SaveFile, OnlyTheFirstLineIsRead) {
  SaveWorld w;
  ValueMap m = mapOfKeys(3);
  writeFile(w.savePath(), quorvel::makeSaveText(m, w.effectsRng()) + "\nsecond line");
  ASSERT_EQ(quorvel::Scr_LoadGame(w), LoadResult::Loaded);
  EXPECT_EQ(saveGame(w), m);
}

TEST(SaveFile, MissingFileLoadsNothing) {
  SaveWorld w;
  EXPECT_EQ(quorvel::Scr_LoadGame(w), LoadResult::Missing);
  EXPECT_TRUE(saveGame(w).empty());
}

// A file that exists but cannot be read is kept, and the run's saves do not replace it with the
// defaults held in memory; only deleting it (or a later start that reads it) lifts that.
TEST(SaveFile, UnreadableFileIsKeptAndNotOverwritten) {
  SaveWorld w(PlatformKind::Android);
  w.signInWithSession();
  std::filesystem::create_directory(w.savePath());  // something there that cannot be read as a file
  EXPECT_EQ(quorvel::Scr_LoadGame(w), LoadResult::Unreadable);
  EXPECT_TRUE(saveGame(w).empty());
  EXPECT_TRUE(w.log().contains("SAVING SYSTEM: the save file exists but could not be read"));
  EXPECT_TRUE(quorvel::saveFileExists(w));

  // Whatever happens to the path meanwhile, this run writes nothing and uploads nothing.
  std::filesystem::remove(w.savePath());
  quorvel::Scr_Saving_ResetAll(w);
  EXPECT_EQ(saveGame(w).size(), 1232u) << "the run plays on the defaults";
  EXPECT_FALSE(quorvel::saveFileExists(w));
  EXPECT_TRUE(w.services().cloudSaves.empty());
  EXPECT_TRUE(w.log().contains("SAVING SYSTEM: not saving"));

  ASSERT_TRUE(quorvel::deleteSaveFile(w));
  EXPECT_TRUE(quorvel::Scr_SaveGame(w));
  EXPECT_TRUE(quorvel::saveFileExists(w));
}

TEST(SaveFile, FailedWriteIsLoggedAndKeepsTheOldFile) {
  SaveWorld w;
  quorvel::Scr_Saving_ResetAll(w);
  ASSERT_TRUE(quorvel::waitForSaveWrites(w));
  const std::string before = readFile(w.savePath());
  std::filesystem::create_directory(engine::files::tempPathFor(w.savePath()));
  saveGame(w).set("Data_Screws", 50.0);
  EXPECT_TRUE(quorvel::Scr_SaveGame(w)) << "handed to the writer";
  EXPECT_FALSE(quorvel::waitForSaveWrites(w));
  EXPECT_TRUE(w.log().contains("SAVING SYSTEM: could not write the save file"));
  EXPECT_EQ(readFile(w.savePath()), before);
  EXPECT_EQ(saveGame(w).numberOr("Data_Screws", 0), 50) << "the map in memory is untouched";

  SaveWorld nowhere;
  quorvel::globals(nowhere).saveDir = nowhere.dir.file("missing/folder");
  quorvel::Scr_SaveGame(nowhere);
  EXPECT_FALSE(quorvel::waitForSaveWrites(nowhere));
  EXPECT_TRUE(quorvel::waitForSaveWrites(nowhere)) << "a failure is reported once";
}

// The cloud copy goes up only on Android, with the network, the services available, the player
// signed in and the session open (the game-wide controller present); it is the file's text itself.
TEST(SaveFile, CloudUploadConditions) {
  struct Case {
    PlatformKind kind;
    bool network, available, signedIn, session, uploads;
  } cases[] = {
      {PlatformKind::Android, true, true, true, true, true},
      {PlatformKind::Android, false, true, true, true, false},
      {PlatformKind::Android, true, false, true, true, false},
      {PlatformKind::Android, true, true, false, true, false},
      {PlatformKind::Android, true, true, true, false, false},
      {PlatformKind::Desktop, true, true, true, true, false},
      {PlatformKind::IOS, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    SaveWorld w(c.kind);
    auto& gs = w.services();
    gs.isAvailable = c.available;
    gs.isSignedIn = c.signedIn;
    engine::services::platform(w).networkConnected = c.network;
    if (c.session) w.openSession();
    saveGame(w).set("Data_Screws", 5.0);
    ASSERT_TRUE(quorvel::Scr_SaveGame(w));
    const quorvel::SaveResult last = quorvel::Scr_SaveGame(w);
    ASSERT_TRUE(last);
    if (!c.uploads) {
      EXPECT_TRUE(gs.cloudSaves.empty());
      EXPECT_EQ(last.cloudRequest, -1);
      continue;
    }
    ASSERT_EQ(gs.cloudSaves.size(), 2u) << "every save uploads again";
    ASSERT_TRUE(quorvel::waitForSaveWrites(w));
    EXPECT_EQ(gs.cloudSaves.back().text, readFile(w.savePath()));
    EXPECT_EQ(gs.cloudSaves.back().description, "Quorvel Android save game");
    EXPECT_EQ(last.cloudRequest, gs.cloudSaves.back().requestId);
    EXPECT_EQ(quorvel::saveFileState(w).cloudSaveRequest, last.cloudRequest);
    EXPECT_NE(gs.cloudSaves[0].requestId, gs.cloudSaves[1].requestId);
    EXPECT_EQ(*quorvel::readSaveText(gs.cloudSaves.back().text), saveGame(w));
  }
}
