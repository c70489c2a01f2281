// The build-to-kill mode in the real game, in a window under Xvfb: from the main menu into the
// multiplayer menu, its BUILD TO KILL button, the device set-up with slot 1 on the A/W/D group and
// slot 2 stepped back past the four pads onto the arrow keys, NEXT, and the mode's room: after
// the intro each player takes one build turn (the first places at the room's centre, the second
// moves clear of that block first), the play phase starts, player 1 runs right on its A/W/D
// device into the spike pit in the middle of the floor and is out, and Escape goes back to the
// menu. The log says who built, when play began and who is out; pictures of each screen are kept
// for looking at.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/e2e_shell.h"
#include "support/tools.h"

namespace {

namespace fs = std::filesystem;
using testing_support::countOf;
using testing_support::readAll;

TEST(EndToEnd, TwoPlayersPickDevicesAndEachBuildsOnceInBuildToKill) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool", "import");
  const fs::path dir = testing_support::freshRunDir("e2e_build");
  const fs::path log = dir / "log";
  {
    // The menu rooms are 640 x 360 seen whole in the 1280 x 720 window: a room point (x, y) is
    // clicked at (2x, 2y). A build turn is the 60-frame intro or the last placing, then at most
    // 130 frames of roulette.
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; save=\"$dir/data/Quorvel/quorvel.hvn\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 110 \"$exe\" --quit-after 3000 "
              "--screen-marks \"$dir/marks\" &\n"
              "pid=$!\n"
           << testing_support::kGameScriptHelpers << testing_support::kGameScriptWindow
           << testing_support::kPartyScriptHelpers
           << testing_support::kGameScriptFirstStart
           << "step multiplayer; key Down; key Return; entered Room_Multiplayer 0 10\n"
              "frames 5; import -window root \"$dir/multiplayer.png\"\n"
              "step devices; click 320 260; entered Room_Multiplayer_PartyGame_PlayersSetup 0 11\n"
              "click 138 215\n"
              "for i in 1 2 3 4 5; do click 182 215; done\n"
              "click 298 265; frames 5\n"
              "import -window root \"$dir/devices.png\"\n"
              "step next; click 580 335; entered Room_Multiplayer_PartyGame_BuildToKill 0 12\n"
              "frames 20; import -window root \"$dir/intro.png\"\n"
              "step first turn; frames 200; import -window root \"$dir/turn1.png\"; key z; key Return\n"
              "step second turn; frames 150\n"
              "for i in 1 2 3 4; do key d; key Right; done\n"
              "import -window root \"$dir/turn2.png\"; key z; key Return; frames 10\n"
              "import -window root \"$dir/play.png\"\n"
              "step run; xdotool keydown d; frames 30; import -window root \"$dir/running.png\"; frames 90; "
              "xdotool keyup d; frames 10\n"
              "import -window root \"$dir/out.png\"\n"
              "step leave; key Escape; entered Room_Multiplayer 1 13\n"
              "frames 5\n"
           << testing_support::kGameScriptEnd;
  }
  const std::string server = std::to_string(1300 + (::getpid() + 250) % 500);
  const std::string cmd = "timeout -k 5 150 xvfb-run -a -n " + server +
                          " -s '-screen 0 1280x720x24 -nolisten tcp' sh '" + (dir / "run.sh").string() + "' '" +
                          QUORVEL_EXE + "' '" + dir.string() + "' > '" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << readAll(log) << "\nmarks:\n" << readAll(dir / "marks");
  EXPECT_EQ(readAll(dir / "exit"), "0\n") << readAll(log);

  const std::vector<std::string> rooms = testing_support::roomsOfMarks(readAll(dir / "marks"));
  EXPECT_EQ(rooms, (std::vector<std::string>{"Room_LangPick", "Room_Menu", "Room_Multiplayer",
                                             "Room_Multiplayer_PartyGame_PlayersSetup",
                                             "Room_Multiplayer_PartyGame_BuildToKill", "Room_Multiplayer"}))
      << readAll(dir / "marks");
  const std::string out = readAll(log);
  EXPECT_EQ(countOf(out, "Player1 builds"), 1) << out;
  EXPECT_EQ(countOf(out, "Player2 builds"), 1) << out;
  EXPECT_EQ(countOf(out, "every player has built: the play phase starts"), 1) << out;
  EXPECT_EQ(countOf(out, "Player1 is out"), 1) << "player 1 never ran into the spikes:\n" << out;
  EXPECT_EQ(countOf(out, "Player2 is out"), 0) << out;
  EXPECT_LT(out.find("the play phase starts"), out.find("Player1 is out")) << out;
  if (::testing::Test::HasFailure()) {
    std::printf("pictures kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
