#pragma once
// The shell pieces the end-to-end scripts share. A script runs under xvfb-run as
// `sh run.sh EXE DIR`, starts the game in the background (its pid in $pid, its screen marks in
// $dir/marks, its save at $save), and then drives it with these functions:
//   step TEXT        says where the script is (the test prints the log when it fails)
//   gone             when the game has ended already, how (its status, or 128 + the signal)
//   waitfor COND     waits up to 30 s, while the game runs, for a shell condition
//   sum              the save file's checksum
//   frames N         waits until the game has shown N more frames
//   key KEY          holds a key for three shown frames and lets it go for three
//   saved WHAT CODE  presses Enter and waits for the save to change, or exits with CODE
//   screens          how many screens the game has built so far
//   shown N          waits for a screen past the Nth
//   opens WHAT CODE  presses Enter and waits for a new screen, or exits with CODE
// A key is held for a count of frames the game has shown, not for a time, so a slow or stalling
// machine neither misses it nor repeats it; Enter acts when it is let go.
#include <sstream>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr const char* kGameScriptHelpers =
    "step() { echo \"step: $*\"; }\n"
    "gone() { kill -0 $pid 2>/dev/null || { wait $pid; echo \"the game ended with status $?\"; }; }\n"
    "waitfor() { i=0; while ! eval \"$1\" && [ $i -lt 300 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; "
    "i=$((i+1)); done; eval \"$1\"; }\n"
    "sum() { md5sum \"$save\" 2>/dev/null | cut -d' ' -f1; }\n"
    "screens() { c=$(grep -c ' screen ' \"$dir/marks\" 2>/dev/null); echo \"${c:-0}\"; }\n"
    "shown() { waitfor \"[ \\$(screens) -gt $1 ]\"; }\n"
    "shownframe() { f=$(tail -n 1 \"$dir/marks\" 2>/dev/null | cut -d' ' -f2); "
    "case \"$f\" in ''|*[!0-9]*) f=0 ;; esac; echo \"$f\"; }\n"
    "frames() { t=$(($(shownframe) + $1)); j=0; "
    "while [ $(shownframe) -lt $t ] && [ $j -lt 1500 ] && kill -0 $pid 2>/dev/null; do sleep 0.02; j=$((j+1)); done; }\n"
    "key() { xdotool keydown $1; frames 3; xdotool keyup $1; frames 3; }\n"
    "saved() { before=$(sum); key Return; waitfor '[ \"$(sum)\" != \"$before\" ]' || { step $1 not saved; exit $2; }; }\n"
    "opens() { c0=$(screens); key Return; shown $c0 || { step no $1 screen; exit $2; }; }\n";

// Waits for the game's window (exit 3 when none comes) and gives it the keyboard.
inline constexpr const char* kGameScriptWindow =
    "waitfor '[ -n \"$(xdotool search --name Quorvel 2>/dev/null | head -1)\" ]' || { step no window; gone; exit 3; }\n"
    "wid=$(xdotool search --name Quorvel | head -1)\n"
    "xdotool windowactivate --sync $wid 2>/dev/null || xdotool windowfocus --sync $wid\n";

// A first start, after the window's helpers: waits for the save the game writes at once (exit 4),
// then the language picker (5), picks English (6, 7) and takes the welcome (8, 9), so the main
// menu is on the screen.
inline constexpr const char* kGameScriptFirstStart =
    "waitfor '[ -f \"$save\" ]' || { step no save; exit 4; }\n"
    "shown 0 || { step no picker; exit 5; }\n"
    "n=$(screens); step English; saved language 6; shown $n || exit 7\n"
    "n=$(screens); step welcome; saved welcome 8; shown $n || exit 9\n";

// The party scripts' helpers, after the window's (the party rooms are 640 x 360 seen whole in
// the 1280 x 720 window, so a room point (x, y) is clicked at (2x, 2y)):
//   rooms NAME               how many times the marks say the game entered room NAME
//   entered NAME N CODE      waits until NAME has been entered more than N times, or exits with CODE
//   click X Y                moves the pointer to room point (X, Y) and clicks the left button
inline constexpr const char* kPartyScriptHelpers =
    "rooms() { c=$(grep -c \" room $1\\$\" \"$dir/marks\" 2>/dev/null); echo \"${c:-0}\"; }\n"
    "entered() { waitfor \"[ \\$(rooms $1) -gt $2 ]\" || { step not in $1; exit $3; }; }\n"
    "click() { xdotool mousemove --window $wid $(($1 * 2)) $(($2 * 2)); frames 3; xdotool mousedown 1; "
    "frames 3; xdotool mouseup 1; frames 3; }\n";

// The rooms the screen marks say the game entered, in order.
inline std::vector<std::string> roomsOfMarks(const std::string& marks) {
  std::vector<std::string> rooms;
  std::istringstream in(marks);
  for (std::string line; std::getline(in, line);) {
    const auto at = line.find(" room ");
    if (at != std::string::npos) rooms.push_back(line.substr(at + 6));
  }
  return rooms;
}

// Ends the game (politely, then for good) and writes its exit status to $dir/exit.
inline constexpr const char* kGameScriptEnd =
    "kill -TERM $pid 2>/dev/null\n"
    "i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
    "kill -KILL $pid 2>/dev/null\n"
    "wait $pid\n"
    "echo $? > \"$dir/exit\"\n";

}  // namespace testing_support
