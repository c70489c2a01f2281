// The pause menu in the real game, in a window under Xvfb, driven by the keyboard: a new player
// starts challenge 1, pauses it with Escape, opens the settings from the pause menu and comes
// back to the same paused level, resumes, restarts the level and leaves for the challenge
// selector. The game's screen marks say which room and which screen (its first button's label)
// it shows after each key.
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

TEST(EndToEnd, APlayerPausesOpensTheSettingsComesBackResumesRestartsAndLeaves) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool");
  const fs::path dir = testing_support::freshRunDir("e2e_pause");
  const fs::path log = dir / "log";
  {
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; save=\"$dir/data/Quorvel/quorvel.hvn\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 100 \"$exe\" --quit-after 3000 "
              "--screen-marks \"$dir/marks\" &\n"
              "pid=$!\n"
           << testing_support::kGameScriptHelpers << testing_support::kGameScriptWindow
           // The screen shown last: its mark stays the last screen line however many frames follow.
           << "lastscreen() { grep ' screen ' \"$dir/marks\" | tail -n 1; }\n"
           // A room entered: waits for its mark ("frame N room NAME") past the count given.
           << "rooms() { c=$(grep -c \" room $1\\$\" \"$dir/marks\" 2>/dev/null); echo \"${c:-0}\"; }\n"
              "entered() { waitfor \"[ \\$(rooms $1) -gt $2 ]\"; }\n"
              // Escape opens the pause menu: a new screen whose first button resumes.
              "pauses() { c0=$(screens); key Escape; shown $c0 || { step no pause menu $1; exit $2; }; "
              "lastscreen | grep -q 'RESUME THE CHALLENGE' || { step not the pause menu $1; exit $2; }; }\n"
           << testing_support::kGameScriptFirstStart
           << "step to the level; opens single-player 10; opens story 11; opens chapter 12\n"
              "key Return; entered Room_C1_Lvl1 0 || { step no level; exit 13; }\n"
              "frames 20; key Right; frames 10\n"
              "step pause; pauses first 14\n"
              "echo \"paused at $(shownframe)\"\n"
              "step settings; key Up; key Up; opens settings 15\n"
              "step back; key Up; c0=$(screens); key Return; shown $c0 || { step no way back; exit 17; }\n"
              "lastscreen | grep -q 'RESUME THE CHALLENGE' || { step not back in the pause menu; exit 18; }\n"
              "step resume; key Escape; frames 15\n"
              "step pause again; pauses after-resume 19\n"
              "step restart; key Down; key Return; frames 20\n"
              "step pause after restart; pauses after-restart 20\n"
              "step leave; key Down; key Down; key Down; key Return; entered Room_Menu 0 || { step not back in the menu; exit 21; }\n"
              "frames 10\n"
           << testing_support::kGameScriptEnd;
  }
  const std::string server = std::to_string(700 + ::getpid() % 500);
  const std::string cmd = "timeout -k 5 140 xvfb-run -a -n " + server +
                          " -s '-screen 0 1280x720x24 -nolisten tcp' sh '" + (dir / "run.sh").string() + "' '" +
                          QUORVEL_EXE + "' '" + dir.string() + "' > '" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << readAll(log) << "\nmarks:\n" << readAll(dir / "marks");
  EXPECT_EQ(readAll(dir / "exit"), "0\n") << readAll(log);

  // The rooms, in the order the marks give them: the level entered from the menu, the settings
  // (the menu's room, the level kept alive meanwhile), the same level again, and the menu at the
  // end.
  std::vector<std::string> rooms;
  std::istringstream marks(readAll(dir / "marks"));
  for (std::string line; std::getline(marks, line);) {
    const auto at = line.find(" room ");
    if (at != std::string::npos) rooms.push_back(line.substr(at + 6));
  }
  const std::vector<std::string> expected = {"Room_LangPick", "Room_Menu", "Room_C1_Lvl1", "Room_Menu",
                                             "Room_C1_Lvl1", "Room_Menu"};
  EXPECT_EQ(rooms, expected) << readAll(dir / "marks");
  fs::remove_all(dir);
}

}  // namespace
#endif
