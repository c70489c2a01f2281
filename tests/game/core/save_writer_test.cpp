// The save writer: texts handed over reach the file whole and in order of their handing, the
// newest winning; the world's going waits for the last write; a failed write is reported on the
// saving thread, once.
#include "game/core/save_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/files.h"
#include "game/core/globals.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "save_fixture.h"
#include "support/temp_dir.h"

using testing_support::SaveWorld;
using testing_support::TempDir;

namespace {

std::string readFile(const std::string& path) { return engine::files::readWhole(path).data; }

}  // namespace

TEST(SaveWriter, TheNewestTextHandedOverIsTheFileOnceItWaits) {
  TempDir dir;
  const std::string path = dir.file("save.txt");
  quorvel::SaveWriter writer;
  // Many saves in a row, far faster than the disk: each replaces the one queued, and whichever
  // were skipped, the last is what stays.
  for (int i = 0; i < 200; ++i) writer.hand(path, "save " + std::to_string(i) + std::string(i % 37, 'x'));
  writer.wait();
  EXPECT_FALSE(writer.busy());
  EXPECT_EQ(readFile(path), "save 199" + std::string(199 % 37, 'x'));
  EXPECT_TRUE(writer.takeFailures().empty());
  EXPECT_FALSE(std::filesystem::exists(engine::files::tempPathFor(path))) << "no temporary file left";
}

TEST(SaveWriter, GoingAwayFinishesTheQueuedWrite) {
  TempDir dir;
  const std::string path = dir.file("save.txt");
  {
    quorvel::SaveWriter writer;
    writer.hand(path, "first");
    writer.hand(path, "last");
  }
  EXPECT_EQ(readFile(path), "last");
}

TEST(SaveWriter, AFailedWriteIsKeptForTheCallerAndTheOldFileStays) {
  TempDir dir;
  const std::string path = dir.file("save.txt");
  dir.write("save.txt", "the old save");
  std::filesystem::create_directory(engine::files::tempPathFor(path));  // the temporary name is taken
  quorvel::SaveWriter writer;
  writer.hand(path, "the new save");
  writer.wait();
  const auto failures = writer.takeFailures();
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].path, path);
  EXPECT_FALSE(failures[0].error.empty());
  EXPECT_TRUE(writer.takeFailures().empty()) << "taken once";
  EXPECT_EQ(readFile(path), "the old save");
}

// The game's save: the frame hands the text over and goes on; a load, a look at the file, a
// move aside or a delete first waits for it, so none of them sees an older file or is undone by
// a write landing after it.
TEST(SaveWriter, TheSaveFileOperationsSeeTheLastSave) {
  SaveWorld w;
  quorvel::Scr_Saving_ResetAll(w);
  quorvel::saveGame(w).set("Data_TotalJumps", 77.0);
  ASSERT_TRUE(quorvel::Scr_SaveGame(w));
  SaveWorld reader;
  quorvel::globals(reader).saveDir = w.dir.path();
  // A load in the same world waits for its own writer.
  quorvel::saveGame(w).set("Data_TotalJumps", 0.0);
  ASSERT_EQ(quorvel::Scr_LoadGame(w), quorvel::LoadResult::Loaded);
  EXPECT_EQ(quorvel::saveGame(w).numberOr("Data_TotalJumps", -1), 77);

  quorvel::Scr_SaveGame(w);
  ASSERT_TRUE(quorvel::deleteSaveFile(w));
  EXPECT_FALSE(std::filesystem::exists(w.savePath())) << "no write lands after the delete";
  EXPECT_FALSE(quorvel::saveFileExists(w));

  quorvel::Scr_SaveGame(w);
  EXPECT_TRUE(quorvel::saveFileExists(w));
  ASSERT_TRUE(quorvel::moveSaveFileAside(w));
  EXPECT_FALSE(std::filesystem::exists(w.savePath()));
  EXPECT_TRUE(std::filesystem::exists(quorvel::saveBackupPath(w)));
}

TEST(SaveWriter, TheWorldsGoingWritesItsLastSave) {
  TempDir dir;
  {
    testing_support::TestWorld w;
    quorvel::globals(w).saveDir = dir.path();
    quorvel::Scr_Saving_ResetAll(w);
    quorvel::saveGame(w).set("Data_TotalJumps", 4321.0);
    quorvel::Scr_SaveGame(w);
  }
  testing_support::TestWorld check;
  quorvel::globals(check).saveDir = dir.path();
  ASSERT_EQ(quorvel::Scr_LoadGame(check), quorvel::LoadResult::Loaded);
  EXPECT_EQ(quorvel::saveGame(check).numberOr("Data_TotalJumps", -1), 4321);
}
