// End to end: how the real executable starts, or refuses to. Without a display, with its content
// missing or broken, or asked for a room it does not have, it must stop at once with a non-zero
// exit and say why; asked for a room that exists, it must open there. Every run is bounded by
// `timeout`; a run that hangs fails as "timed out".
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/e2e.h"
#include "support/e2e_picture.h"
#include "support/temp_dir.h"
#include "support/tiled_cli.h"
#include "support/tools.h"

namespace {

namespace fs = std::filesystem;
using testing_support::have;
using testing_support::readAll;
using testing_support::shellQuoted;
using testing_support::TempDir;

const std::string kContent = std::string(QUORVEL_SOURCE_DIR) + "/content";

struct GameRun {
  int exit = -1;  // the game's exit status; 124 when the time limit ended it
  std::string output;
  double seconds = 0;
};

// Runs the game with `args` and no display of any kind (no X, no Wayland, no forced SDL driver),
// its save area in `dir`, for at most `limit` seconds.
GameRun runWithoutDisplay(const TempDir& dir, const std::string& args, int limit = 20) {
  const std::string out = dir.file("out.txt"), rc = dir.file("rc");
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=" +
                          shellQuoted(dir.file("data")) + " ASAN_OPTIONS=detect_leaks=0 timeout -k 2 " +
                          std::to_string(limit) + " " + shellQuoted(QUORVEL_EXE) + " " + args + " >" + shellQuoted(out) +
                          " 2>&1; echo $? >" + shellQuoted(rc);
  const auto start = std::chrono::steady_clock::now();
  std::system(cmd.c_str());
  GameRun r;
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  r.output = readAll(out);
  r.exit = std::atoi(readAll(rc).c_str());
  return r;
}

TEST(Launch, WithoutADisplayTheGameStopsAtOnceAndSaysWhy) {
  TempDir dir;
  GameRun r = runWithoutDisplay(dir, "");
  ASSERT_NE(r.exit, 124) << "the game ran on without a window:\n" << r.output;
  EXPECT_NE(r.exit, 0) << r.output;
  EXPECT_LT(r.seconds, 10) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("drawing with"), std::string::npos) << "it drew somewhere:\n" << r.output;
  EXPECT_FALSE(fs::exists(dir.file("data"))) << "it started the game (made a save area)";
}

TEST(Launch, HeadlessRunsWithoutADisplayWhenAskedAndEndsByItself) {
  TempDir dir;
  GameRun r = runWithoutDisplay(dir, "--headless --quit-after 5");
  EXPECT_EQ(r.exit, 0) << r.output;
}

// Content that cannot start the game: every problem is listed, then the game stops.
// Screen marks that cannot be written are a warning with its code, said once however many frames
// run, and the game plays on to its end.
TEST(Launch, ScreenMarksThatCannotBeWrittenAreWarnedOfOnce) {
  TempDir dir;
  GameRun r = runWithoutDisplay(dir, "--headless --quit-after 8 --screen-marks " +
                                         shellQuoted(dir.file("no_such_folder/marks")));
  EXPECT_EQ(r.exit, 0) << r.output;
  const std::string line = "warning [window.screen_marks_unwritten]: ENGINE: screen marks not written to";
  const auto first = r.output.find(line);
  EXPECT_NE(first, std::string::npos) << r.output;
  EXPECT_EQ(r.output.find(line, first + 1), std::string::npos) << "said more than once:\n" << r.output;
}

TEST(Launch, ContentThatCannotStartTheGameIsReportedWholeAndStopsIt) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;  // the content folder's files; none: no folder
    bool folder;
    std::vector<std::string> expected;  // texts the output must hold
  };
  const std::string sprites = R"({"sprites":[]})", sounds = R"({"sounds":[]})";
  const std::vector<Case> cases = {
      {"no folder", {}, false, {"sprites.json: cannot be read", "order.txt: cannot read the file"}},
      {"an empty folder", {}, true, {"sprites.json: cannot be read", "sounds.json: cannot be read", "order.txt"}},
      {"an order naming no room",
       {{"sprites/sprites.json", sprites}, {"sounds/sounds.json", sounds}, {"rooms/order.txt", "# nothing yet\n"}},
       true,
       {"order.txt: names no room"}},
      {"a start room that does not load",
       {{"sprites/sprites.json", sprites},
        {"sounds/sounds.json", sounds},
        {"rooms/order.txt", "Room_Start\nRoom_Other\n"},
        {"rooms/Room_Start.tmj", "{ not json"},
        {"rooms/Room_Other.tmj", "{}"}},
       true,
       {"Room_Start.tmj", "Room_Other.tmj"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string content = dir.file("content");
    if (c.folder) fs::create_directories(content);
    for (const auto& [name, text] : c.files) dir.write("content/" + name, text);
    GameRun r = runWithoutDisplay(dir, "--content " + shellQuoted(content));
    ASSERT_NE(r.exit, 124) << r.output;
    EXPECT_EQ(r.exit, 1) << r.output;
    EXPECT_NE(r.output.find("cannot start"), std::string::npos) << r.output;
    for (const std::string& e : c.expected) EXPECT_NE(r.output.find(e), std::string::npos) << e << "\n" << r.output;
    // The content is checked before any window: no display is needed to hear about it.
    EXPECT_EQ(r.output.find("no display"), std::string::npos) << r.output;
  }
}

TEST(Launch, AskedForARoomItDoesNotHaveTheGameStopsAndSaysWhy) {
  struct Case {
    std::string args;
    int exit;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"--room Room_Nowhere", 1, "no room \"Room_Nowhere\""},
      {"--room ../rooms/Room_Demo", 2, "not a room name"},
      {"--room 'Room Demo'", 2, "not a room name"},
      {"--room ''", 2, "not a room name"},
      {"--room", 2, "--room needs a value"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir dir;
    GameRun r = runWithoutDisplay(dir, c.args);
    ASSERT_NE(r.exit, 124) << r.output;
    EXPECT_EQ(r.exit, c.exit) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

TEST(Launch, AskedForARoomTheGameOpensInIt) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  TempDir dir;
  const std::string shot = dir.file("shot.png"), out = dir.file("out.txt");
  const std::string cmd = "timeout -k 5 60 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' env XDG_DATA_HOME=" +
                          shellQuoted(dir.file("data")) + " ASAN_OPTIONS=detect_leaks=0 timeout -k 5 45 " +
                          shellQuoted(QUORVEL_EXE) + " --room Room_Demo --screenshot " + shellQuoted(shot) +
                          " --screenshot-frame 20 --quit-after 25 >" + shellQuoted(out) + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << readAll(out);
  testing_support::Picture pic{fs::path(shot)};
  ASSERT_TRUE(pic.ok()) << "no screenshot:\n" << readAll(out);
  // Room_Demo is the one room with a blue-grey background; its blocks run along the bottom.
  const int background = engine::gfx::rgb(0x1a, 0x23, 0x33);
  std::map<int, long> counts;
  for (int y = 0; y < pic.h(); ++y)
    for (int x = 0; x < pic.w(); ++x) ++counts[pic.at(x, y)];
  long most = 0;
  int common = -1;
  for (const auto& [c, n] : counts)
    if (n > most) most = n, common = c;
  EXPECT_TRUE(testing_support::nearColour(common, background)) << std::hex << common;
  EXPECT_GE(counts.size(), 3u);
}

}  // namespace
#endif

// A level tried on its own never loads the player's save, so its exit must not write one: a room
// whose door stands on the robot's start reaches the exit at once, and the save on disk stays
// byte for byte what it was.
TEST(Launch, ARoomTriedOnItsOwnLeavesThePlayersSaveAlone) {
  TempDir dir;
  const fs::path content = dir.file("content");
  fs::copy(QUORVEL_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  const fs::path room = content / "rooms" / "Room_C1_Lvl1.tmj";
  nlohmann::json map = nlohmann::json::parse(readAll(room));
  int doors = 0;
  for (auto& layer : map["layers"])
    if (layer.value("type", "") == "objectgroup")
      for (auto& o : layer["objects"])
        if (o.value("type", "") == "Obj_Door") {
          o["x"] = 112;  // on the robot's start (its feet at 320)
          o["y"] = 320;
          ++doors;
        }
  ASSERT_EQ(doors, 1);
  std::ofstream(room) << map.dump();
  const fs::path save = dir.file("data") + "/Quorvel/quorvel.hvn";
  fs::create_directories(save.parent_path());
  const std::string before = "the player's own save, whatever it holds\n";
  std::ofstream(save) << before;

  GameRun r = runWithoutDisplay(dir, "--headless --content " + shellQuoted(content.string()) +
                                         " --room Room_C1_Lvl1 --quit-after 90");
  EXPECT_EQ(r.exit, 0) << r.output;
  EXPECT_NE(r.output.find("[save.held]"), std::string::npos) << "the exit did not try to save:\n" << r.output;
  EXPECT_EQ(readAll(save), before) << r.output;
}
