// LAN play in the real game: a host and two clients, three processes on this machine's loopback.
// Under one virtual display twice the window's width, the host's window stands on the left and
// the first client's on the right; the second client runs headless. The clients join the host's
// lobby (its log says so twice: three rows), the host's NEXT is clicked, both clients follow it to
// the game settings, the host picks TheBoulder and starts, both clients follow it into the round,
// and the first client holds its run-left key (A): on the host its avatar, slot 2, leaves its
// starting place, which the host's log shows where Player2 goes out. The lobby's announcements stay
// on the loopback (--lan-broadcast 127.0.0.1). Every wait is bounded by frames or seconds, and
// every process is ended at the close.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/e2e.h"
#include "support/e2e_shell.h"
#include "support/tools.h"

namespace {

namespace fs = std::filesystem;
using testing_support::countOf;
using testing_support::readAll;
using testing_support::roomsOfMarks;

// A TCP port free on the loopback a moment ago (the system's choice); the host moves up from it
// should another program take it in between, and the script reads the one it bound from its log.
int freeLoopbackPort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

TEST(EndToEnd, LanHostAndTwoClientsMeetInTheLobbyFollowTheHostAndAClientSteersItsAvatar) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool", "import");
  const fs::path dir = testing_support::freshRunDir("e2e_lan");
  const int port = freeLoopbackPort();
  ASSERT_GT(port, 0) << "no free port on the loopback";
  const fs::path log = dir / "log";
  {
    // The host is "the game" of the shared helpers ($pid, $dir/marks); the clients have their own
    // marks and logs. A client's frames are counted on its own marks, as the host's are.
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; port=\"$3\"; save=\"$dir/host/Quorvel/quorvel.hvn\"\n"
              "game() { name=$1; shift; XDG_DATA_HOME=\"$dir/$name\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 150 "
              "\"$exe\" --quit-after 5000 --lan-broadcast 127.0.0.1 --screen-marks \"$dir/$name.marks\" \"$@\" "
              "> \"$dir/$name.log\" 2>&1; }\n"
              "ln -sf host.marks \"$dir/marks\"\n"
              "game host --lan-host $port &\n"
              "pid=$!\n"
           << testing_support::kGameScriptHelpers << testing_support::kGameScriptWindow
           << testing_support::kPartyScriptHelpers
           << "hwid=$wid; xdotool windowmove $hwid 0 0\n"
              "croom() { grep -c \" room $2\\$\" \"$dir/$1.marks\" 2>/dev/null; }\n"
              "cframe() { f=$(tail -n 1 \"$dir/$1.marks\" 2>/dev/null | cut -d' ' -f2); "
              "case \"$f\" in ''|*[!0-9]*) f=0 ;; esac; echo \"$f\"; }\n"
              "cframes() { t=$(($(cframe $1) + $2)); j=0; "
              "while [ $(cframe $1) -lt $t ] && [ $j -lt 1500 ] && kill -0 $pid 2>/dev/null; do sleep 0.02; j=$((j+1)); done; }\n"
              "follows() { waitfor \"[ \\$(croom c1 $1) -gt 0 ] && [ \\$(croom c2 $1) -gt 0 ]\" || "
              "{ step the clients are not in $1; exit $2; }; }\n"
              "step host; waitfor 'grep -q \"hosting on TCP port\" \"$dir/host.log\"' || { step no host; exit 4; }\n"
              "bound=$(grep -o 'hosting on TCP port [0-9]*' \"$dir/host.log\" | head -1 | grep -o '[0-9]*$')\n"
              "step clients on port $bound\n"
              // The first to join is row 1, slot 2: the windowed client joins first.
              "game c1 --lan-join 127.0.0.1:$bound & c1pid=$!\n"
              "waitfor '[ $(grep -c \" joined\" \"$dir/host.log\") -ge 1 ]' || { step no first join; exit 6; }\n"
              "game c2 --lan-join 127.0.0.1:$bound --headless & c2pid=$!\n"
              "waitfor '[ -n \"$(xdotool search --name Quorvel | grep -v \"^$hwid\\$\" | head -1)\" ]' || "
              "{ step no client window; exit 5; }\n"
              "cwid=$(xdotool search --name Quorvel | grep -v \"^$hwid\\$\" | head -1)\n"
              "xdotool windowmove $cwid 1280 0\n"
              "step lobby; waitfor '[ $(grep -c \" joined\" \"$dir/host.log\") -ge 2 ]' || { step no second join; exit 6; }\n"
              "frames 10; import -window $hwid \"$dir/lobby.png\"\n"
              // The lobby is seen at its own size: NEXT stands at (1130, 660) of the window.
              "step next; xdotool mousemove --window $hwid 1130 660; frames 3; xdotool mousedown 1; frames 3; "
              "xdotool mouseup 1; frames 3\n"
              "entered Room_Multiplayer_Minigames_GamesSetup 0 7\n"
              "follows Room_Multiplayer_LAN_GameSettings 8\n"
              "step boulder; click 210 135\n"
              "step start; click 580 335\n"
              "entered Room_Multiplayer_Minigames_TheBoulder 0 9\n"
              "follows Room_Multiplayer_Minigames_TheBoulder 10\n"
              // The avatars may move from the round's frame 174: the key is held from before then
              // until slot 2 has had time to run into the left pit.
              "step hold; xdotool windowfocus --sync $cwid; cframes c1 150; xdotool keydown a\n"
              "waitfor 'grep -q \"Player2 is out\" \"$dir/host.log\"'; xdotool keyup a\n"
              "import -window $hwid \"$dir/round.png\"\n"
              "frames 5\n"
              "for p in $c1pid $c2pid; do kill -TERM $p 2>/dev/null; done\n"
           << testing_support::kGameScriptEnd
           << "for p in $c1pid $c2pid; do i=0; while kill -0 $p 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; "
              "i=$((i+1)); done; kill -KILL $p 2>/dev/null; done\n"
              "wait\n";
  }
  const std::string server = std::to_string(1300 + ::getpid() % 500);
  const std::string cmd = "timeout -k 5 200 xvfb-run -a -n " + server +
                          " -s '-screen 0 2560x720x24 -nolisten tcp' sh '" + (dir / "run.sh").string() + "' '" +
                          QUORVEL_EXE + "' '" + dir.string() + "' " + std::to_string(port) + " > '" + log.string() +
                          "' 2>&1";
  const int rc = std::system(cmd.c_str());
  const std::string host = readAll(dir / "host.log");
  const std::string all = "script:\n" + readAll(log) + "\nhost log:\n" + host + "\nhost marks:\n" +
                          readAll(dir / "host.marks");
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << all;

  // Two clients joined the host: three rows in its lobby.
  EXPECT_EQ(countOf(host, " joined"), 2) << all;
  // The host went from the lobby through the set-up into the round; each client followed it from
  // the lobby to the game settings and into the round.
  const std::vector<std::string> hostRooms = roomsOfMarks(readAll(dir / "host.marks"));
  const std::vector<std::string> hostExpected = {"Room_Multiplayer_LAN_Lobby", "Room_Multiplayer_Minigames_GamesSetup",
                                                 "Room_Multiplayer_Minigames_TheBoulder"};
  ASSERT_GE(hostRooms.size(), hostExpected.size()) << all;
  EXPECT_EQ(std::vector<std::string>(hostRooms.begin(), hostRooms.begin() + 3), hostExpected) << all;
  for (const char* client : {"c1", "c2"}) {
    SCOPED_TRACE(client);
    const std::vector<std::string> rooms = roomsOfMarks(readAll(dir / (std::string(client) + ".marks")));
    const std::vector<std::string> expected = {"Room_Multiplayer_LAN_Lobby", "Room_Multiplayer_LAN_GameSettings",
                                               "Room_Multiplayer_Minigames_TheBoulder"};
    ASSERT_GE(rooms.size(), expected.size()) << readAll(dir / (std::string(client) + ".log"));
    EXPECT_EQ(std::vector<std::string>(rooms.begin(), rooms.begin() + 3), expected);
  }
  // Slot 2 stood at x 315 (three players spread over the floor); held left it went out far from there.
  std::smatch m;
  ASSERT_TRUE(std::regex_search(host, m, std::regex("Player2 is out \\((\\w+)\\) at x (-?[0-9]+)"))) << all;
  EXPECT_LT(std::stoi(m[2].str()), 250) << m[0].str() << "\n" << all;
  std::printf("the host says: %s\n", m[0].str().c_str());
  if (::testing::Test::HasFailure()) {
    std::printf("logs, marks and pictures kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
