// The game names the keys of its save table through the typed keys (Key::Sys_MusicVol,
// levelRecord(...)), so a misspelt key fails to compile instead of reading a default. A text that
// is a key of the table (or a per-level record's "SP_" prefix) in the game's code is listed here,
// file and line, every one at once. The older save format's table keeps its texts: that layout is
// read from files already written, and the key table itself composes the per-level names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/core/save_keys.h"
#include "save_fixture.h"

namespace fs = std::filesystem;
using engine::services::PlatformKind;

namespace {

struct Literal {
  std::string text;
  int line = 0;
};

// The string literals of a C++ source, comments left out. Enough for the game's own code: no raw
// strings, and escapes are kept as written.
std::vector<Literal> stringLiterals(const std::string& src) {
  std::vector<Literal> out;
  int line = 1;
  for (std::size_t i = 0; i < src.size(); ++i) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      while (i < src.size() && src[i] != '\n') ++i;
      --i;
    } else if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      for (i += 2; i + 1 < src.size() && !(src[i] == '*' && src[i + 1] == '/'); ++i)
        if (src[i] == '\n') ++line;
      ++i;
    } else if (c == '\'') {
      for (++i; i < src.size() && src[i] != '\''; ++i)
        if (src[i] == '\\') ++i;
    } else if (c == '"') {
      Literal lit{"", line};
      for (++i; i < src.size() && src[i] != '"'; ++i) {
        if (src[i] == '\\' && i + 1 < src.size()) lit.text += src[i++];
        lit.text += src[i];
      }
      out.push_back(std::move(lit));
    }
  }
  return out;
}

// Every text in the game's sources that names a key of the table, as "file:line: text".
std::vector<std::string> untypedKeys(const fs::path& game, const std::set<std::string>& keys,
                                     const std::set<std::string>& allowedFiles) {
  std::vector<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(game)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string rel = fs::relative(entry.path(), game.parent_path()).generic_string();
    if (allowedFiles.count(rel)) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    for (const Literal& lit : stringLiterals(text.str()))
      if (keys.count(lit.text) || lit.text.rfind("SP_", 0) == 0)
        found.push_back(rel + ":" + std::to_string(lit.line) + ": \"" + lit.text + "\"");
  }
  return found;
}

TEST(SaveKeyLiterals, TheScannerFindsKeysInCodeAndNotInComments) {
  const std::vector<Literal> lits = stringLiterals(
      "// \"Sys_Lang\" in a comment\n"
      "x = saveNumber(w, \"Sys_SFXVol\"); /* \"Sys_ShowFPS\"\n"
      " still a comment */ c = '\"'; s = \"a \\\" b\";\n"
      "t = \"SP_\" + mode;\n");
  std::vector<std::string> texts;
  for (const Literal& l : lits) texts.push_back(l.text + "@" + std::to_string(l.line));
  EXPECT_EQ(texts, (std::vector<std::string>{"Sys_SFXVol@2", "a \\\" b@3", "SP_@4"}));
}

TEST(SaveKeyLiterals, GameCodeNamesTableKeysThroughTheTypedKeys) {
  std::set<std::string> keys;
  for (PlatformKind platform : {PlatformKind::Desktop, PlatformKind::Android, PlatformKind::IOS}) {
    testing_support::SaveWorld w(platform);
    for (const auto& d : quorvel::saveKeyDefaults(w)) keys.insert(d.key);
  }
  ASSERT_GT(keys.size(), 1000u);
  const std::vector<std::string> found =
      untypedKeys(fs::path(QUORVEL_SOURCE_DIR) / "game", keys,
                  {"game/core/save_keys.cpp", "game/core/save_keys.h", "game/core/legacy_save.cpp"});
  std::string list;
  for (const std::string& f : found) list += f + "\n";
  EXPECT_TRUE(found.empty()) << "keys named as text; use Key:: or levelRecord:\n" << list;
}

}  // namespace
