// End to end: the real game in a window under a virtual X display, started in a level room with
// --replay on the source tree's recordings and --fast: from chapter 1's eighth level through the
// door of the tenth and on through the first level of the second chapter, and the story's last
// level to its door and back to the menu (kept short: the debug build draws slowly). The rooms
// entered are read from the screen marks; a screenshot mid-level shows the robot in the first
// room. Bounded in time; skipped without Xvfb.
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

// What a windowed run of the recordings left behind.
struct WindowRun {
  std::vector<std::string> rooms;  // entered, in order
  std::string log;
  fs::path dir, shot;
};

// Runs the game from `start` with the source tree's recordings until `until` is entered (or
// `maxFrames` pass), with a screenshot at frame 150.
WindowRun playRecordings(const std::string& start, const std::string& until, int maxFrames) {
  WindowRun r;
  r.dir = fs::temp_directory_path() / ("quorvel_e2e_replay_" + std::to_string(::getpid()) + "_" + start);
  fs::remove_all(r.dir);
  fs::create_directories(r.dir);
  r.shot = r.dir / "level1.png";
  const fs::path log = r.dir / "log", marks = r.dir / "marks";
  {
    std::ofstream script(r.dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; recs=\"$3\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 \"$exe\" --room " << start
           << " --replay \"$recs\" --fast --quit-after " << maxFrames
           << " --screen-marks \"$dir/marks\" --screenshot \"$dir/level1.png\" --screenshot-frame 150 &\n"
              "pid=$!\n"
              "i=0; while kill -0 $pid 2>/dev/null && ! grep -q ' room " << until << "$' \"$dir/marks\" 2>/dev/null && "
              "[ $i -lt 2400 ]; do sleep 0.1; i=$((i+1)); done\n"
              "sleep 0.5; kill $pid 2>/dev/null; wait $pid; exit 0\n";
  }
  const std::string cmd = "timeout -k 5 280 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh '" +
                          (r.dir / "run.sh").string() + "' '" + QUORVEL_EXE + "' '" + r.dir.string() + "' '" +
                          QUORVEL_SOURCE_DIR + "/content/levels/recordings' > '" + log.string() + "' 2>&1";
  const int code = std::system(cmd.c_str());
  r.log = readAll(log);
  EXPECT_EQ(code, 0) << "the run failed or timed out:\n" << r.log;
  r.rooms = roomsEntered(marks);
  return r;
}

// The rooms entered begin with `want`; no recording ran out and none was missing.
void expectPlayed(const WindowRun& r, const std::vector<std::string>& want) {
  ASSERT_GE(r.rooms.size(), want.size()) << r.log;
  EXPECT_EQ(std::vector<std::string>(r.rooms.begin(), r.rooms.begin() + static_cast<long>(want.size())), want) << r.log;
  EXPECT_EQ(r.log.find("played from the keyboard"), std::string::npos) << r.log;
  EXPECT_EQ(r.log.find("ended before its door"), std::string::npos) << r.log;
}

TEST(EndToEnd, TheRecordingsPlayLevelAfterLevelIntoTheNextChapterInTheWindow) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const WindowRun r = playRecordings("Room_C1_Lvl8", "Room_C2_Lvl2", 12000);
  std::vector<std::string> want;
  for (int l = 8; l <= 10; ++l) want.push_back("Room_C1_Lvl" + std::to_string(l));
  want.push_back("Room_C2_Lvl1");
  want.push_back("Room_C2_Lvl2");
  expectPlayed(r, want);

  // Mid-level in the first room: the picture is drawn (not a single colour).
  SDL_Surface* s = IMG_Load(r.shot.string().c_str());
  ASSERT_TRUE(s) << "no screenshot: " << r.log;
  SDL_Surface* px = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  ASSERT_TRUE(px);
  std::set<std::uint32_t> colours;
  for (int y = 0; y < px->h; y += 4)
    for (int x = 0; x < px->w; x += 4)
      colours.insert(static_cast<const std::uint32_t*>(px->pixels)[y * (px->pitch / 4) + x] & 0xFFFFFFu);
  SDL_FreeSurface(px);
  EXPECT_GT(colours.size(), 8u) << "the level is drawn";
  fs::remove_all(r.dir);
}

// The story's last level: its recording reaches the door, and the door leads back to the menu's
// challenge selector.
TEST(EndToEnd, TheStorysLastLevelIsPlayedToItsDoorAndBackToTheMenuInTheWindow) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const WindowRun r = playRecordings("Room_C8_Lvl8", "Room_Menu", 4000);
  expectPlayed(r, {"Room_C8_Lvl8", "Room_Menu"});
  fs::remove_all(r.dir);
}

}  // namespace
#endif
