/*
 * Checks that saving a level editor creation writes four text files with exact content, and that a
 * name leading out of its folder is refused. The script takes the folder from saveDir and the
 * creation's name from the LevelEditorSaveName global, so both are set before it is called. Its
 * outcome shows in the files, the log and the calling instance's first timer.
 */
#include "game/core/level_editor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/core/globals.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  // A file that cannot be opened gives an empty string, which then fails the comparison with the
  // expected text.
  ss << in.rdbuf();
  return ss.str();
}

std::string expected(const char* kind, int entries) {
  std::string s = std::string("This is Tembrook! ") + kind + " generated file for this level editor creation.\n" +
                  "DO NOT MODIFY THIS FILE!\n" +
                  "If you modify, this level editor creation may load corrupted or fail to load.\n\n";
  // Entries count from 0, so 9 entries carry the numbers 0 to 8, each followed by the same fixed
  // line.
  for (int i = 0; i < entries; ++i) s += std::to_string(i) + "\nYWxnbw==\n";
  return s;
}

// An instance with no behaviour of its own, there to call the script and carry the timer it sets.
struct Caller : engine::Instance {};

TEST(LevelEditor, WritesTheFourFilesExactly) {
  testing_support::TempDir dir;
  testing_support::TestWorld w;
  w.kinds().add<Caller>("Caller");
  quorvel::globals(w).saveDir = dir.path();
  w.globals().set("LevelEditorSaveName", "MyLevel");
  const fs::path folder = fs::path(dir.path()) / "LevelEditor" / "MyLevel";
  fs::create_directories(folder);
  { std::ofstream(folder / "Terrain.txt") << "an older, longer file that must be replaced entirely\n\n\n\n\n\n"; }

  auto* c = w.create<Caller>(0, 0);
  quorvel::Scr_LevelEditor_Saving(*c);
  EXPECT_EQ(readAll(folder / "Terrain.txt"), expected("TERRAIN", 9));
  EXPECT_EQ(readAll(folder / "Hazards.txt"), expected("HAZARDS", 10));
  EXPECT_EQ(readAll(folder / "Enemies.txt"), expected("ENEMIES", 10));
  EXPECT_EQ(readAll(folder / "Decorations.txt"), expected("DECORATIONS", 10));
  EXPECT_EQ(c->timer[0], 10);
}

TEST(LevelEditor, NamesThatLeaveTheFolderAreRefused) {
  // Separators, a drive prefix, an empty name and a leading ".." are all refused, even in
  // "..hidden", which names no parent folder.
  for (const char* name : {"", "..", "../x", "a/b", "a\\b", "/abs", "C:evil", "x/../../y", "..hidden"}) {
    EXPECT_FALSE(quorvel::isSafeLevelEditorName(name)) << name;
  }
  for (const char* name : {"MyLevel", "level 2", "a.b", "Ñandú"}) EXPECT_TRUE(quorvel::isSafeLevelEditorName(name)) << name;

  testing_support::TempDir dir;
  testing_support::TestWorld w;
  w.kinds().add<Caller>("Caller");
  // The save folder sits one level below the temporary one, so that a file escaping from it would
  // still land where the final count can find it. "area" is the single entry that count allows.
  const fs::path inside = fs::path(dir.path()) / "area";
  fs::create_directories(inside);
  quorvel::globals(w).saveDir = inside.string();
  // Joined to area/LevelEditor, this name would lead to "escaped" right beside "area".
  w.globals().set("LevelEditorSaveName", "../../escaped");
  auto* c = w.create<Caller>(0, 0);
  quorvel::Scr_LevelEditor_Saving(*c);
  // A finished save leaves 10 in this timer, so -1 shows that the refusal did not start it.
  EXPECT_EQ(c->timer[0], -1);
  EXPECT_TRUE(w.log().contains("refusing to save a creation named \"../../escaped\""));
  // Nothing was written anywhere under the temporary folder.
  EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir.path()), fs::recursive_directory_iterator()), 1);
}

}  // namespace
