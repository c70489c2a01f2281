// End to end: the real game under a virtual X display walks the main menu with the keyboard, from
// a first start (English, the welcome confirmed) to the main menu, the settings and the challenge
// selector of chapter 1, taking a picture of each. Each picture must show the texts the screen
// draws, found as reference crops of pictures that were checked by eye (tests/e2e/golden/), so a
// wrong glyph, a cut label or a renamed button fails. Bounded in time; skipped without Xvfb,
// xdotool or ImageMagick.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>


#include "support/e2e.h"
#include "support/e2e_shell.h"
#include "support/e2e_picture.h"

namespace {

using testing_support::readAll;

namespace fs = std::filesystem;

TEST(EndToEnd, TheMainMenuTheSettingsAndTheChallengeSelectorShowTheirTexts) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool", "import");
  const fs::path dir = testing_support::freshRunDir("e2e_menu");
  const fs::path log = dir / "log";
  {
    // Each step waits for what the game writes, never for a fixed time: the defaults before the
    // picker, the language, the welcome's OK, leaving the settings, and after each key that opens
    // a screen the game's mark that the screen is built and shown. A key is held for three frames
    // the game has shown and let go for three, whatever its pace; Enter acts when it is let go.
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; save=\"$dir/data/Quorvel/quorvel.hvn\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 90 \"$exe\" --quit-after 2700 "
              "--screen-marks \"$dir/marks\" &\n"
              "pid=$!\n"
           << testing_support::kGameScriptHelpers << testing_support::kGameScriptWindow
           << "waitfor '[ -f \"$save\" ]' || { step no save; exit 4; }\n"
              "shown 0 || { step no picker screen; exit 8; }\n"
              "n=$(screens); step English; saved language 5\n"
              "shown $n || { step no welcome screen; exit 9; }\n"
              "n=$(screens); step welcome; saved welcome 6\n"
              "shown $n || { step no menu screen; exit 10; }\n"
              "import -window root \"$dir/menu.png\"\n"
              "step settings; key Down; key Down; key Down; key Down; opens settings 11\n"
              "import -window root \"$dir/settings.png\"\n"
              "n=$(screens); step back; key Up; saved settings 7\n"
              "shown $n || { step no menu screen again; exit 12; }\n"
              "step challenges; opens single-player 13; opens story-mode 14; opens chapter-1 15\n"
              "import -window root \"$dir/challenges.png\"\n"
           << testing_support::kGameScriptEnd;
  }
  // Its own range of display numbers, so that it does not race the other window tests for one.
  const std::string server = std::to_string(200 + ::getpid() % 500);
  const std::string cmd = "timeout -k 5 120 xvfb-run -a -n " + server +
                          " -s '-screen 0 1280x720x24 -nolisten tcp' sh '" +
                          (dir / "run.sh").string() + "' '" + QUORVEL_EXE + "' '" + dir.string() + "' > '" +
                          log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << readAll(log);
  EXPECT_EQ(readAll(dir / "exit"), "0\n") << readAll(log);

  // Crops of pictures of this walk that were looked at and found right (tests/e2e/golden/README.md):
  // the header and the path line, and a button label of each screen.
  using testing_support::Golden;
  const struct {
    const char* picture;
    std::vector<Golden> shown, notShown;
  } screens[] = {
      {"menu.png",
       {{"menu_header.png", 17, 21}, {"menu_path.png", 17, 71}, {"menu_button_single_player.png", 224, 119}},
       {{"settings_path.png", 17, 71}}},
      {"settings.png",
       {{"settings_path.png", 17, 71}, {"settings_name_music_volume.png", 145, 119},
        {"settings_button_go_back.png", 152, 649}},
       {{"menu_button_single_player.png", 224, 119}}},
      {"challenges.png",
       {{"menu_header.png", 17, 21}, {"challenges_path.png", 17, 71}, {"challenges_button_challenge_1.png", 239, 119}},
       {}},
  };
  for (const auto& screen : screens) {
    EXPECT_EQ(testing_support::checkGoldens(dir / screen.picture, screen.shown), "");
    EXPECT_EQ(testing_support::checkGoldens(dir / screen.picture, screen.notShown, false), "");
  }
  if (::testing::Test::HasFailure()) {
    std::printf("pictures kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
