// End to end: the real game in a window under a virtual X display, started in chapter 1's eighth
// level with --replay on the source tree's recordings and --fast, plays level after level through
// the door of the tenth and on through the first level of the second chapter (kept short: the
// debug build draws slowly). The rooms entered are read from the screen marks; a
// screenshot mid-level shows the robot in the first room. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"

namespace {

using testing_support::readAll;
namespace fs = std::filesystem;

// The rooms of the marks' "frame N room NAME" lines, in order.
std::vector<std::string> roomsEntered(const fs::path& marks) {
  std::vector<std::string> out;
  std::istringstream all(readAll(marks));
  std::string line;
  while (std::getline(all, line)) {
    std::istringstream ls(line);
    std::string frame, n, room, name;
    if (ls >> frame >> n >> room >> name && room == "room") out.push_back(name);
  }
  return out;
}

TEST(EndToEnd, TheRecordingsPlayLevelAfterLevelIntoTheNextChapterInTheWindow) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = fs::temp_directory_path() / ("quorvel_e2e_replay_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path log = dir / "log", marks = dir / "marks", shot = dir / "level1.png";
  {
    // The game runs until the second chapter's second level is marked (or its frame bound ends it).
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; recs=\"$3\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 \"$exe\" --room Room_C1_Lvl8 --replay \"$recs\" "
              "--fast --quit-after 12000 --screen-marks \"$dir/marks\" --screenshot \"$dir/level1.png\" "
              "--screenshot-frame 150 &\n"
              "pid=$!\n"
              "i=0; while kill -0 $pid 2>/dev/null && ! grep -q ' room Room_C2_Lvl2$' \"$dir/marks\" 2>/dev/null && "
              "[ $i -lt 2400 ]; do sleep 0.1; i=$((i+1)); done\n"
              "sleep 0.5; kill $pid 2>/dev/null; wait $pid; exit 0\n";
  }
  const std::string cmd = "timeout -k 5 280 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh '" +
                          (dir / "run.sh").string() + "' '" + QUORVEL_EXE + "' '" + dir.string() + "' '" +
                          QUORVEL_SOURCE_DIR + "/content/levels/recordings' > '" + log.string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << "the run failed or timed out:\n" << readAll(log);

  const std::vector<std::string> rooms = roomsEntered(marks);
  std::vector<std::string> want;
  for (int l = 8; l <= 10; ++l) want.push_back("Room_C1_Lvl" + std::to_string(l));
  want.push_back("Room_C2_Lvl1");
  want.push_back("Room_C2_Lvl2");
  ASSERT_GE(rooms.size(), want.size()) << readAll(log);
  EXPECT_EQ(std::vector<std::string>(rooms.begin(), rooms.begin() + static_cast<long>(want.size())), want)
      << readAll(log);
  const std::string text = readAll(log);
  EXPECT_EQ(text.find("played from the keyboard"), std::string::npos) << text;
  EXPECT_EQ(text.find("ended before its door"), std::string::npos) << text;

  // Mid-level in the first room: the picture is drawn (not a single colour).
  SDL_Surface* s = IMG_Load(shot.string().c_str());
  ASSERT_TRUE(s) << "no screenshot: " << text;
  SDL_Surface* px = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  ASSERT_TRUE(px);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < px->h; y += 4)
    for (int x = 0; x < px->w; x += 4)
      colours.insert(static_cast<const std::uint32_t*>(px->pixels)[y * (px->pitch / 4) + x] & 0xFFFFFFu);
  SDL_FreeSurface(px);
  EXPECT_GT(colours.size(), 8u) << "the level is drawn";
  fs::remove_all(dir / "data");
}

}  // namespace
#endif
