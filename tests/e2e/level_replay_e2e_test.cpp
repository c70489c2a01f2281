// End to end: the real game in a window under a virtual X display, started in a level room with
// --replay on the source tree's recordings and --fast: from chapter 1's eighth level through the
// door of the tenth and on through the first level of the second chapter, and the story's last
// level to its door and back to the menu, where the replay ends the game (kept short: the debug
// build draws slowly). The rooms entered are read from the screen marks; a screenshot mid-level
// shows the robot in the first room. And a level tried on its own whose door leads to the menu
// shows the menu drawn. Bounded in time; skipped without Xvfb.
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

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/gfx/colour.h"
#include "game/app/level_replay.h"
#include "support/e2e.h"
#include "support/e2e_picture.h"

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
  int exit = -1;  // the game's exit status; 143 when the script ended it
};

// Runs the game from `start` with the source tree's recordings until `until` is entered (or
// `maxFrames` pass; with `until` empty, until the game ends by itself), with a screenshot at
// frame 150.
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
              "i=0; while kill -0 $pid 2>/dev/null && "
           << (until.empty() ? std::string() : "! grep -q ' room " + until + "$' \"$dir/marks\" 2>/dev/null && ")
           << "[ $i -lt 2400 ]; do sleep 0.1; i=$((i+1)); done\n"
              "sleep 0.5; kill $pid 2>/dev/null; wait $pid; echo $? > \"$dir/exit\"; exit 0\n";
  }
  const std::string cmd = "timeout -k 5 280 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh '" +
                          (r.dir / "run.sh").string() + "' '" + QUORVEL_EXE + "' '" + r.dir.string() + "' '" +
                          QUORVEL_SOURCE_DIR + "/content/levels/recordings' > '" + log.string() + "' 2>&1";
  const int code = std::system(cmd.c_str());
  r.log = readAll(log);
  EXPECT_EQ(code, 0) << "the run failed or timed out:\n" << r.log;
  r.rooms = roomsEntered(marks);
  r.exit = fs::exists(r.dir / "exit") ? std::atoi(readAll(r.dir / "exit").c_str()) : -1;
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

// The level time docs/levels.md gives a room's recording ("" when the table has no such row).
std::string tableTime(const std::string& room) {
  std::istringstream all(readAll(fs::path(QUORVEL_SOURCE_DIR) / "docs/levels.md"));
  std::string line;
  const std::string row = "| `" + room + "` | ";
  std::string found;
  while (std::getline(all, line))
    if (line.rfind(row, 0) == 0) found = line.substr(row.size(), line.find(' ', row.size()) - row.size());
  return found;  // the second table's row comes last
}

// The story's last level: its recording reaches the door, the door leads back to the menu's
// challenge selector, and with no recording left the game ends by itself, exit 0, saying what
// was played in the numbers the level table gives.
TEST(EndToEnd, TheStorysLastLevelIsPlayedToItsDoorAndBackToTheMenuInTheWindow) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const WindowRun r = playRecordings("Room_C8_Lvl8", "", 6000);
  expectPlayed(r, {"Room_C8_Lvl8", "Room_Menu"});
  EXPECT_EQ(r.rooms.size(), 2u) << r.log;
  EXPECT_EQ(r.exit, 0) << r.log;
  engine::Log log;
  log.setEcho(false);
  const auto rec = quorvel::readRecording(
      quorvel::recordingPath(std::string(QUORVEL_SOURCE_DIR) + "/content/levels/recordings", "Room_C8_Lvl8"), log);
  ASSERT_TRUE(rec);
  const std::string time = tableTime("Room_C8_Lvl8");
  ASSERT_FALSE(time.empty());
  const std::string line = "REPLAY: done: 1 level (Room_C8_Lvl8), " + std::to_string(rec->frameCount()) + " frames, " +
                           time + " s of level time, 0 deaths";
  EXPECT_NE(r.log.find(line), std::string::npos) << "no line \"" << line << "\" in:\n" << r.log;
  fs::remove_all(r.dir);
}

// A level tried on its own with --room whose door leads to the menu: the door stands on the
// robot's start, and the menu that follows is drawn as after a normal start (its green frame
// and white texts), not a black window.
TEST(EndToEnd, ALevelTriedOnItsOwnLeadsToADrawnMenu) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = fs::temp_directory_path() / ("quorvel_e2e_room_menu_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path content = dir / "content";
  fs::copy(fs::path(QUORVEL_SOURCE_DIR) / "content", content, fs::copy_options::recursive);
  const fs::path room = content / "rooms" / "Room_C8_Lvl8.tmj";
  nlohmann::json map = nlohmann::json::parse(readAll(room));
  double startX = -1, startY = -1;
  for (const auto& layer : map["layers"])
    if (layer.value("type", "") == "objectgroup")
      for (const auto& o : layer["objects"])
        if (o.value("type", "") == "oPlayer") startX = o["x"], startY = o["y"];
  ASSERT_GE(startX, 0);
  int doors = 0;
  for (auto& layer : map["layers"])
    if (layer.value("type", "") == "objectgroup")
      for (auto& o : layer["objects"])
        if (o.value("type", "") == "Obj_Door") o["x"] = startX, o["y"] = startY + 8, ++doors;
  ASSERT_EQ(doors, 1);
  std::ofstream(room) << map.dump();
  const fs::path shot = dir / "menu.png", log = dir / "log", marks = dir / "marks";
  const std::string cmd = "timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' env XDG_DATA_HOME='" +
                          (dir / "data").string() + "' ASAN_OPTIONS=detect_leaks=0 '" + QUORVEL_EXE + "' --content '" +
                          content.string() + "' --room Room_C8_Lvl8 --screen-marks '" + marks.string() +
                          "' --screenshot '" + shot.string() + "' --screenshot-frame 40 --quit-after 45 > '" +
                          log.string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(log);
  // The door is reached in the level's first frame, so the marks may see only the menu.
  const std::vector<std::string> rooms = roomsEntered(marks);
  ASSERT_FALSE(rooms.empty()) << readAll(log);
  EXPECT_EQ(rooms.back(), "Room_Menu") << readAll(log);
  EXPECT_NE(readAll(log).find("C8_Lvl8: "), std::string::npos) << "the level's exit:\n" << readAll(log);
  testing_support::Picture pic{shot};
  ASSERT_TRUE(pic.ok()) << readAll(log);
  long white = 0, green = 0;
  for (int y = 0; y < pic.h(); ++y)
    for (int x = 0; x < pic.w(); ++x) {
      const int c = pic.at(x, y);
      const int red = engine::gfx::colourRed(c), gr = engine::gfx::colourGreen(c), blue = engine::gfx::colourBlue(c);
      if (red > 200 && gr > 200 && blue > 200) ++white;
      if (gr > 150 && red < 100 && blue < 100) ++green;
    }
  EXPECT_GT(white, 2000) << "the menu's texts";
  EXPECT_GT(green, 1000) << "the menu's frame and buttons";
  fs::remove_all(dir);
}

}  // namespace
#endif
