// The party in the real game, in a window under Xvfb: from the main menu's MULTIPLAYER row into
// the multiplayer menu, the party's entry button, two players picking characters with their key
// groups (A/D and T/F/H), the minigames' set-up with TheBoulder switched on and the rounds taken
// down to three with the mouse, and NEXT. Then three rounds of TheBoulder: after each title card
// and countdown the second player walks left into the pit beside its starting place (the first
// wins the round), each round is followed by its score table, and the party comes back to the
// character pick. The game's screen marks say which room it shows after each step; pictures
// of each screen are kept for looking at.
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
using testing_support::readAll;

TEST(EndToEnd, TwoPlayersPickCharactersAndAMinigameAndPlayThreeRounds) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool", "import");
  const fs::path dir = testing_support::freshRunDir("e2e_party");
  const fs::path log = dir / "log";
  {
    // The party rooms are 640 x 360 seen whole in the 1280 x 720 window: a room point (x, y) is
    // clicked at (2x, 2y).
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; save=\"$dir/data/Quorvel/quorvel.hvn\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 110 \"$exe\" --quit-after 4000 "
              "--screen-marks \"$dir/marks\" &\n"
              "pid=$!\n"
           << testing_support::kGameScriptHelpers << testing_support::kGameScriptWindow
           << testing_support::kPartyScriptHelpers
           << testing_support::kGameScriptFirstStart
           << "step multiplayer; key Down; key Return; entered Room_Multiplayer 0 10\n"
              "frames 5; import -window root \"$dir/multiplayer.png\"\n"
              "step party; click 320 180; entered Room_Multiplayer_PlayersSetup 0 11\n"
              "step pick; key t; key d; key h; key h; frames 5\n"
              "import -window root \"$dir/pick.png\"\n"
              "step next; click 560 330; entered Room_Multiplayer_Minigames_GamesSetup 0 12\n"
              "step boulder; click 210 135\n"
              "step rounds; for i in 1 2 3 4 5; do click 400 300; done; frames 5\n"
              "import -window root \"$dir/setup.png\"\n"
              "round() { entered Room_Multiplayer_Minigames_TheBoulder $1 $2; frames 100; "
              "import -window root \"$dir/card$1.png\"; frames 80; "
              "xdotool keydown f; frames 30; xdotool keyup f; "
              "import -window root \"$dir/round$1.png\"; "
              "entered Room_Multiplayer_Minigames_ScoreTable $1 $(($2 + 1)); frames 5; "
              "import -window root \"$dir/scores$1.png\"; }\n"
              "step start; click 580 335\n"
              "step round 1; round 0 13\n"
              "step round 2; round 1 15\n"
              "step round 3; round 2 17\n"
              "step to the end; entered Room_Multiplayer_PlayersSetup 1 19\n"
              "frames 5\n"
           << testing_support::kGameScriptEnd;
  }
  const std::string server = std::to_string(1300 + ::getpid() % 500);
  const std::string cmd = "timeout -k 5 150 xvfb-run -a -n " + server +
                          " -s '-screen 0 1280x720x24 -nolisten tcp' sh '" + (dir / "run.sh").string() + "' '" +
                          QUORVEL_EXE + "' '" + dir.string() + "' > '" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << readAll(log) << "\nmarks:\n" << readAll(dir / "marks");
  EXPECT_EQ(readAll(dir / "exit"), "0\n") << readAll(log);

  // Three rounds of TheBoulder, each followed by its score table, and back to the pick.
  const std::vector<std::string> rooms = testing_support::roomsOfMarks(readAll(dir / "marks"));
  std::vector<std::string> expected = {"Room_LangPick", "Room_Menu", "Room_Multiplayer",
                                       "Room_Multiplayer_PlayersSetup", "Room_Multiplayer_Minigames_GamesSetup"};
  for (int round = 0; round < 3; ++round) {
    expected.push_back("Room_Multiplayer_Minigames_TheBoulder");
    expected.push_back("Room_Multiplayer_Minigames_ScoreTable");
  }
  expected.push_back("Room_Multiplayer_PlayersSetup");
  EXPECT_EQ(rooms, expected) << readAll(dir / "marks");
  if (::testing::Test::HasFailure()) {
    std::printf("pictures kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
