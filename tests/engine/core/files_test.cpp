/*
 * Exercises the engine's file helpers on real files: whole and line-by-line reads, atomic writes,
 * removal and path joining. Each test makes its own TempDir, so names such as "f" or "save" do not
 * meet across tests. Reads answer with a status that separates missing, unreadable and too large,
 * while writes and removal return a bool and fill an optional error string. Folders and a pipe
 * stand in the way on purpose to force the failure paths.
 */
#include "engine/core/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace files = engine::files;
using files::ReadStatus;
using testing_support::TempDir;

namespace {

// Binary mode keeps "\r\n" and zero bytes as given. The stream closes when the function returns,
// so the data is in the file before a helper reads it.
void writePlain(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f << data;
}

}  // namespace

TEST(Files, ReadTellsMissingFromUnreadable) {
  TempDir d;
  // A name whose parent folder does not exist counts as missing too, not as unreadable.
  EXPECT_EQ(files::readWhole(d.file("none")).status, ReadStatus::Missing);
  EXPECT_EQ(files::readWhole(d.file("none/deeper")).status, ReadStatus::Missing);
  EXPECT_FALSE(files::exists(d.file("none")));

  // A folder where a file is expected exists, but is not readable as one.
  std::filesystem::create_directory(d.file("folder"));
  auto r = files::readWhole(d.file("folder"));
  EXPECT_EQ(r.status, ReadStatus::Unreadable);
  EXPECT_FALSE(r.error.empty());
  EXPECT_TRUE(files::exists(d.file("folder")));

  // A pipe with no writer must not hang the reader.
  ASSERT_EQ(::mkfifo(d.file("pipe").c_str(), 0600), 0);
  EXPECT_EQ(files::readWhole(d.file("pipe")).status, ReadStatus::Unreadable);
}

TEST(Files, ReadWholeKeepsEveryByteAndHonoursTheLimit) {
  TempDir d;
  // The length must be given: built from the literal alone, the string would end at the embedded
  // zero and hold one byte instead of six.
  const std::string data("a\0b\r\n\xff", 6);
  writePlain(d.file("f"), data);
  auto r = files::readWhole(d.file("f"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.data, data);
  // The limit is inclusive: six bytes fail with a limit of 5 and pass with 6.
  EXPECT_EQ(files::readWhole(d.file("f"), 5).status, ReadStatus::TooLarge);
  EXPECT_TRUE(files::readWhole(d.file("f"), 6).ok());
}

TEST(Files, ReadLines) {
  TempDir d;
  // A final newline ends the last line and does not open an empty one, so "one\n" gives one line
  // and "\n" gives one empty line. A carriage return before the newline is dropped, and a blank
  // line in the middle is kept.
  struct Case {
    std::string content;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"one", {"one"}},
      {"one\n", {"one"}},
      {"a\r\nb\n\nc", {"a", "b", "", "c"}},
      {"\n", {""}},
  };
  for (const auto& c : cases) {
    writePlain(d.file("l"), c.content);
    auto r = files::readLines(d.file("l"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.lines, c.lines) << c.content;
  }
  EXPECT_EQ(files::readLines(d.file("none")).status, ReadStatus::Missing);
}

TEST(Files, AtomicWriteReplacesWholeAndLeavesNoTemporary) {
  TempDir d;
  const std::string path = d.file("save");
  ASSERT_TRUE(files::writeWholeAtomic(path, "first, longer content"));
  ASSERT_TRUE(files::writeWholeAtomic(path, "second"));
  EXPECT_EQ(files::readWhole(path).data, "second");
  EXPECT_FALSE(files::exists(files::tempPathFor(path)));
  // A temporary left by a crash is simply replaced.
  writePlain(files::tempPathFor(path), "half a wri");
  ASSERT_TRUE(files::writeWholeAtomic(path, "third"));
  EXPECT_EQ(files::readWhole(path).data, "third");
  EXPECT_FALSE(files::exists(files::tempPathFor(path)));
}

TEST(Files, FailedAtomicWriteLeavesTheOldFile) {
  TempDir d;
  const std::string path = d.file("save");
  ASSERT_TRUE(files::writeWholeAtomic(path, "old"));
  // Something in the way of the temporary file: the write fails before touching the target.
  std::filesystem::create_directory(files::tempPathFor(path));
  std::string err;
  EXPECT_FALSE(files::writeWholeAtomic(path, "new", &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(files::readWhole(path).data, "old");

  // A folder that does not exist.
  err.clear();
  EXPECT_FALSE(files::writeWholeAtomic(d.file("no/such/folder/save"), "x", &err));
  // The string was cleared above, so this text can only come from the second failure.
  EXPECT_FALSE(err.empty());
}

TEST(Files, RemoveAndJoin) {
  TempDir d;
  writePlain(d.file("f"), "x");
  EXPECT_TRUE(files::remove(d.file("f")));
  EXPECT_FALSE(files::exists(d.file("f")));
  EXPECT_TRUE(files::remove(d.file("f"))) << "nothing left counts as removed";
  std::filesystem::create_directory(d.file("folder"));
  std::string err;
  // Even an empty folder is refused, although removing a name that is not there succeeds.
  EXPECT_FALSE(files::remove(d.file("folder"), &err));
  EXPECT_FALSE(err.empty());

  EXPECT_EQ(files::join("", "a"), "a");
  EXPECT_EQ(files::join("dir", "a"), "dir/a");
  EXPECT_EQ(files::join("dir/", "a"), "dir/a");
}
