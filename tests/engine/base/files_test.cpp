/*
 * Runs the file helpers against real files in a temporary folder: whole and line-wise reads,
 * atomic writes, moving a file aside, removing and joining paths. Several tests first put
 * something awkward at a path, such as a folder, a pipe or a link, then check both the returned
 * result and what is left on disk. Failures are expected as a status or as false with an error
 * text, and a failed write or move must leave the old file as it was. The atomic write goes
 * through a temporary whose name tempPathFor gives, which is why the tests plant obstacles there.
 */
#include "engine/base/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace files = engine::files;
using files::ReadStatus;
using testing_support::TempDir;

namespace {

// Sets up files without the writer under test. Binary mode keeps line endings as given, and the
// stream closes on return, so the data can be read back straight away.
void writePlain(const std::string& path, const std::string& data) {
  std::ofstream f(path, std::ios::binary);
  f << data;
}

}  // namespace

TEST(Files, ReadTellsMissingFromUnreadable) {
  TempDir d;
  EXPECT_EQ(files::readWhole(d.file("none")).status, ReadStatus::Missing);
  // A missing parent folder also counts as Missing, not as an error.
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
  // An ordinary blocking open of a pipe for reading waits until a writer appears, which here would
  // be forever.
  EXPECT_EQ(files::readWhole(d.file("pipe")).status, ReadStatus::Unreadable);
}

TEST(Files, ReadWholeKeepsEveryByteAndHonoursTheLimit) {
  TempDir d;
  // The explicit length is needed because of the zero byte; without it the string would end after
  // the first letter.
  const std::string data("a\0b\r\n\xff", 6);
  writePlain(d.file("f"), data);
  auto r = files::readWhole(d.file("f"));
  ASSERT_TRUE(r.ok()) << r.error;
  EXPECT_EQ(r.data, data);
  // The limit is inclusive: 6 bytes pass a limit of 6, while a limit of 5 refuses the file rather
  // than cutting it short.
  EXPECT_EQ(files::readWhole(d.file("f"), 5).status, ReadStatus::TooLarge);
  EXPECT_TRUE(files::readWhole(d.file("f"), 6).ok());
}

TEST(Files, ReadLines) {
  TempDir d;
  // A newline ends a line rather than separating two: "one\n" is one line, "\n" is one empty line
  // and an empty file has none. A carriage return before the newline is dropped.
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
  // Longer than the next write, so overwriting in place without truncating would leave a visible
  // tail.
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

TEST(Files, AtomicWriteNeverFollowsALinkAtTheTemporaryName) {
  // A link planted where the temporary file goes (a dangling one too) must neither receive the
  // data nor end up as the saved file.
  struct Case {
    const char* what;
    bool victimExists;
  };
  for (const Case c : {Case{"link to a file", true}, Case{"dangling link", false}}) {
    SCOPED_TRACE(c.what);
    TempDir d;
    const std::string path = d.file("save"), victim = d.file("victim");
    if (c.victimExists) writePlain(victim, "not yours");
    ASSERT_TRUE(files::writeWholeAtomic(path, "old"));
    std::filesystem::create_symlink(victim, files::tempPathFor(path));
    std::string err;
    ASSERT_TRUE(files::writeWholeAtomic(path, "new", &err)) << err;
    EXPECT_EQ(files::readWhole(path).data, "new");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    // symlink_status looks at the name itself; is_regular_file on the bare path would follow a
    // link and accept its target.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
    // In the dangling case, writing through the link would have created the victim, so it must
    // still not exist.
    if (c.victimExists)
      EXPECT_EQ(files::readWhole(victim).data, "not yours");
    else
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(victim)));
    // A plain exists follows links and would call a leftover dangling link absent.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(files::tempPathFor(path))));
  }
}

TEST(Files, AtomicWriteMakesAFileForItsOwnerOnly) {
  TempDir d;
  const std::string path = d.file("save");
  ASSERT_TRUE(files::writeWholeAtomic(path, "x"));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask keeps the group and other bits: mode 0600 gives 0, while 0644 would give 044 and
  // fail.
  EXPECT_EQ(st.st_mode & 077, 0u) << "neither group nor others may read or write it";
}

TEST(Files, MoveAsideKeepsOneCopyTheNewest) {
  TempDir d;
  const std::string path = d.file("save"), aside = d.file("save.bak");
  writePlain(path, "first");
  std::string err;
  ASSERT_TRUE(files::moveAside(path, aside, &err)) << err;
  EXPECT_FALSE(files::exists(path));
  EXPECT_EQ(files::readWhole(aside).data, "first");
  writePlain(path, "second");
  // The backup name is already taken by "first" here, so the move has to replace it.
  ASSERT_TRUE(files::moveAside(path, aside, &err)) << err;
  EXPECT_EQ(files::readWhole(aside).data, "second");
  // A link standing at the backup name is replaced, and what it pointed at is left alone.
  writePlain(d.file("victim"), "not yours");
  // create_symlink fails on a name that exists, so the backup holding "second" has to go first.
  ASSERT_TRUE(files::remove(aside));
  std::filesystem::create_symlink(d.file("victim"), aside);
  writePlain(path, "third");
  ASSERT_TRUE(files::moveAside(path, aside, &err)) << err;
  EXPECT_FALSE(std::filesystem::is_symlink(aside));
  EXPECT_EQ(files::readWhole(aside).data, "third");
  EXPECT_EQ(files::readWhole(d.file("victim")).data, "not yours");
  // Nothing to move, or a folder in the way: false and why, and the file stays.
  err.clear();
  // The previous move took the file away, so there is no source left.
  EXPECT_FALSE(files::moveAside(path, aside, &err));
  EXPECT_FALSE(err.empty());
  writePlain(path, "fourth");
  ASSERT_TRUE(files::remove(aside));
  // The inner folder makes the one at the backup name non-empty, so it can't simply be removed or
  // replaced by the file.
  std::filesystem::create_directories(aside + "/full");
  err.clear();
  EXPECT_FALSE(files::moveAside(path, aside, &err));
  EXPECT_FALSE(err.empty());
  EXPECT_EQ(files::readWhole(path).data, "fourth");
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
  // Missing parent folders are not created on the way; the write fails instead.
  EXPECT_FALSE(files::writeWholeAtomic(d.file("no/such/folder/save"), "x", &err));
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
  // Even an empty folder is refused, unlike std::filesystem::remove, which would delete it.
  EXPECT_FALSE(files::remove(d.file("folder"), &err));
  EXPECT_FALSE(err.empty());

  // An empty folder name must add no slash, since "/a" would point at the root; a slash already
  // there is not doubled.
  EXPECT_EQ(files::join("", "a"), "a");
  EXPECT_EQ(files::join("dir", "a"), "dir/a");
  EXPECT_EQ(files::join("dir/", "a"), "dir/a");
}
