// Writes docs/levels.md: the level rooms' parameter blocks against the level manifest and their
// recordings' times against the gold times, each recording replayed headless.
// Usage: level_table [FILE]   (default: the source tree's docs/levels.md; "-" prints it)
// Run it after changing a level room or its recording, and commit the file: the test suite
// compares them.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/lib/level_table.h"

int main(int argc, char** argv) {
  const std::string source = QUORVEL_SOURCE_DIR;
  const std::string path = argc > 1 ? argv[1] : source + "/docs/levels.md";
  char scratch[] = "/tmp/quorvel-level-table-XXXXXX";
  if (!mkdtemp(scratch)) {
    std::fprintf(stderr, "level_table: no scratch folder\n");
    return 1;
  }
  std::vector<quorvel::LevelReplayResult> replays;
  for (const std::string& room : quorvel::levelRooms(source + "/content"))
    replays.push_back(quorvel::replayLevel(source + "/content", scratch, room));
  const std::string text = quorvel::levelTableText(source + "/content", replays);
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
  if (path == "-") {
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  std::ofstream out(path, std::ios::binary);
  if (!(out << text) || !out.flush()) {
    std::fprintf(stderr, "level_table: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s: written\n", path.c_str());
  return 0;
}
