// End to end: a new player in the real game under a virtual X display picks Story, chapter 1 and
// challenge 1 with the keyboard, plays the level to its door with timed keys (right held, the
// jump at the frames the headless test checks against every lag), and arrives in challenge 2
// with the record in the save file. Bounded in time; skipped without Xvfb or xdotool.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/files.h"
#include "game/core/save_file.h"
#include "support/e2e.h"

namespace {

using testing_support::readAll;
namespace fs = std::filesystem;

TEST(EndToEnd, ANewPlayerPlaysTheFirstChallengeToItsDoorAndArrivesInTheSecond) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool", "import");
  const fs::path dir = testing_support::freshRunDir("e2e_level");
  const fs::path log = dir / "log";
  {
    // As the menu walk does, every step waits for what the game writes: its screen marks, the
    // frame count, the save file. The level's keys go by the frames shown since right went down
    // at the level's start: the jump held for 20 frames from frames 33, 120, 166 and 220.
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; save=\"$dir/data/Quorvel/quorvel.hvn\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 100 \"$exe\" --quit-after 3600 "
              "--screen-marks \"$dir/marks\" &\n"
              "pid=$!\n"
              "step() { echo \"step: $*\"; }\n"
              "gone() { kill -0 $pid 2>/dev/null || { wait $pid; echo \"the game ended with status $?\"; }; }\n"
              "waitfor() { i=0; while ! eval \"$1\" && [ $i -lt 300 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; "
              "i=$((i+1)); done; eval \"$1\"; }\n"
              "sum() { md5sum \"$save\" 2>/dev/null | cut -d' ' -f1; }\n"
              "shownframe() { f=$(tail -n 1 \"$dir/marks\" 2>/dev/null | cut -d' ' -f2); "
              "case \"$f\" in ''|*[!0-9]*) f=0 ;; esac; echo \"$f\"; }\n"
              "at() { k=0; while [ $(shownframe) -lt $1 ] && [ $k -lt 3000 ] && kill -0 $pid 2>/dev/null; do "
              "sleep 0.01; k=$((k+1)); done; }\n"
              "frames() { at $(($(shownframe) + $1)); }\n"
              "key() { xdotool keydown $1; frames 3; xdotool keyup $1; frames 3; }\n"
              "saved() { before=$(sum); key Return; waitfor '[ \"$(sum)\" != \"$before\" ]' || { step $1 not saved; exit $2; }; }\n"
              "screens() { c=$(grep -c ' screen ' \"$dir/marks\" 2>/dev/null); echo \"${c:-0}\"; }\n"
              "shown() { waitfor \"[ \\$(screens) -gt $1 ]\"; }\n"
              "opens() { c0=$(screens); key Return; shown $c0 || { step no $1 screen; exit $2; }; }\n"
              "roomframe() { grep \" room $1\\$\" \"$dir/marks\" 2>/dev/null | head -n 1 | cut -d' ' -f2; }\n"
              "waitfor '[ -n \"$(xdotool search --name Quorvel 2>/dev/null | head -1)\" ]' || { step no window; gone; exit 3; }\n"
              "wid=$(xdotool search --name Quorvel | head -1)\n"
              "xdotool windowactivate --sync $wid 2>/dev/null || xdotool windowfocus --sync $wid\n"
              "waitfor '[ -f \"$save\" ]' || { step no save; exit 4; }\n"
              "shown 0 || { step no picker screen; exit 8; }\n"
              "n=$(screens); step English; saved language 5\n"
              "shown $n || { step no welcome screen; exit 9; }\n"
              "n=$(screens); step welcome; saved welcome 6\n"
              "shown $n || { step no menu screen; exit 10; }\n"
              "step challenges; opens single-player 13; opens story-mode 14; opens chapter-1 15\n"
              "step challenge 1; key Return\n"
              "waitfor '[ -n \"$(roomframe Room_C1_Lvl1)\" ]' || { step the level did not start; exit 16; }\n"
              // The clock of the keys starts when right goes down, so they keep their spacing.
              "xdotool keydown Right; s=$(shownframe)\n"
              "for jump in 33 120 166 220; do at $((s + jump)); xdotool keydown Up; at $((s + jump + 20)); "
              "xdotool keyup Up; [ $jump = 120 ] && import -window root \"$dir/level1.png\"; done\n"
              "waitfor '[ -n \"$(roomframe Room_C1_Lvl2)\" ]' || { xdotool keyup Right; import -window root "
              "\"$dir/stuck.png\"; step the door was not reached; exit 17; }\n"
              "xdotool keyup Right\n"
              "frames 30; import -window root \"$dir/level2.png\"\n"
              "kill -TERM $pid 2>/dev/null\n"
              "i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
              "kill -KILL $pid 2>/dev/null\n"
              "wait $pid\n"
              "echo $? > \"$dir/exit\"\n";
  }
  const std::string server = std::to_string(700 + ::getpid() % 200);
  const std::string cmd = "timeout -k 5 150 xvfb-run -a -n " + server +
                          " -s '-screen 0 1280x720x24 -nolisten tcp' sh '" + (dir / "run.sh").string() + "' '" +
                          QUORVEL_EXE + "' '" + dir.string() + "' > '" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << readAll(log) << "\npictures in " << dir;
  EXPECT_EQ(readAll(dir / "exit"), "0\n") << readAll(log);

  // The record of challenge 1, written by the door's save before challenge 2 began.
  const auto file = engine::files::readWhole((dir / "data" / "Quorvel" / "quorvel.hvn").string());
  ASSERT_TRUE(file.ok()) << file.error;
  const auto save = quorvel::readSaveText(file.data);
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ(save->numberOr("SP_Story_Completed_C1_Lvl1", 0), 1);
  const double best = save->numberOr("SP_Story_BestTime_C1_Lvl1", -1);
  EXPECT_GT(best, 5);
  EXPECT_LT(best, 12);
  EXPECT_EQ(save->numberOr("SP_Story_BestDeaths_C1_Lvl1", -1), 0);
  EXPECT_EQ(save->numberOr("SP_Story_Completed_C1_Lvl2", 0), 0);
  if (::testing::Test::HasFailure()) {
    std::printf("pictures kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
