// End to end: a first start of the real game under a virtual X display, on a fresh save area.
// The player picks Spanish with the keyboard, confirms the welcome message and reaches the main
// menu; the save file and the screen show each step. Bounded in time; skipped without Xvfb,
// xdotool or ImageMagick.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/value.h"
#include "game/core/save_file.h"

#include "support/e2e.h"
#include "support/e2e_shell.h"

namespace {

using testing_support::readAll;

namespace fs = std::filesystem;

// The pixels of a picture as 0xRRGGBB, row by row.
std::vector<std::uint32_t> pixels(const fs::path& png) {
  std::vector<std::uint32_t> out;
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) {
    ADD_FAILURE() << png << ": " << IMG_GetError();
    return out;
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) out.push_back(row[x] & 0xFFFFFFu);
  }
  SDL_FreeSurface(s);
  return out;
}

std::map<std::uint32_t, long> colours(const std::vector<std::uint32_t>& px) {
  std::map<std::uint32_t, long> counts;
  for (std::uint32_t p : px) ++counts[p];
  return counts;
}

long differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  if (a.size() != b.size()) return static_cast<long>(std::max(a.size(), b.size()));
  long n = 0;
  for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
  return n;
}

long count(const std::map<std::uint32_t, long>& c, std::uint32_t rgb) {
  auto it = c.find(rgb);
  return it == c.end() ? 0 : it->second;
}

std::optional<engine::ValueMap> saveIn(const fs::path& file) {
  auto r = engine::files::readWhole(file.string());
  if (!r.ok()) return std::nullopt;
  return quorvel::readSaveText(r.data);
}

TEST(EndToEnd, AFirstStartPicksALanguageWelcomesAndReachesTheMainMenu) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool", "import");
  const fs::path dir = testing_support::freshRunDir("e2e_start");
  const fs::path save = dir / "data" / "Quorvel" / "quorvel.hvn", log = dir / "log";
  {
    // Each step waits for what the game shows or writes, never for a fixed time: the window, the
    // defaults written before the picker, the save of the language, the save of the welcome's OK,
    // and before each picture the game's mark that the screen is built and shown. A key is held
    // for three frames the game has shown, whatever its pace (the widget moves on a held key, and
    // repeats only after six); Enter acts when it is let go.
    std::ofstream script(dir / "run.sh");
    script << "exe=\"$1\"; dir=\"$2\"; save=\"$dir/data/Quorvel/quorvel.hvn\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 90 \"$exe\" --quit-after 2400 "
              "--screen-marks \"$dir/marks\" &\n"
              "pid=$!\n"
           << testing_support::kGameScriptHelpers << testing_support::kGameScriptWindow
           << "waitfor '[ -f \"$save\" ]' || { step no save; exit 4; }\n"
              "shown 0 || { step no picker; exit 7; }\n"
              "import -window root \"$dir/picker.png\"\n"
              "before=$(sum); n=$(screens)\n"
              "step picking\n"
              "xdotool keydown Down; frames 3; xdotool keyup Down; frames 3\n"
              "xdotool keydown Return; frames 3; xdotool keyup Return\n"
              "waitfor '[ \"$(sum)\" != \"$before\" ]' || { step language not saved; exit 5; }\n"
              "shown $n || { step no welcome; exit 8; }\n"
              "import -window root \"$dir/welcome.png\"\n"
              "before=$(sum); n=$(screens)\n"
              "step welcome\n"
              "xdotool keydown Return; frames 3; xdotool keyup Return\n"
              "waitfor '[ \"$(sum)\" != \"$before\" ]' || { step welcome not saved; exit 6; }\n"
              "shown $n || { step no menu; exit 9; }\n"
              "import -window root \"$dir/menu.png\"\n"
           << testing_support::kGameScriptEnd;
  }
  const std::string cmd = "timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh '" +
                          (dir / "run.sh").string() + "' '" + QUORVEL_EXE + "' '" + dir.string() + "' > '" +
                          log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << readAll(log);

  // The save: Spanish, the welcome confirmed, every key of the table.
  auto m = saveIn(save);
  ASSERT_TRUE(m) << readAll(log);
  EXPECT_EQ(m->numberOr("Sys_Lang", -1), 1);
  EXPECT_EQ(m->numberOr("Sys_WelcomeMessageFull", -1), 0);
  EXPECT_EQ(m->size(), 1230u);

  // The screens: the picker's green labels with the selected button's red frame; the welcome's
  // white text; then the menu, which is another picture.
  const auto pickerPx = pixels(dir / "picker.png"), welcomePx = pixels(dir / "welcome.png"),
             menuPx = pixels(dir / "menu.png");
  const auto picker = colours(pickerPx), welcome = colours(welcomePx);
  EXPECT_GT(count(picker, 0x00FF00), 500) << "green labels and frames";
  EXPECT_GT(count(picker, 0xFF0000), 100) << "the selected button's red frame";
  EXPECT_EQ(count(picker, 0xFFFFFF), 0);
  EXPECT_GT(count(welcome, 0xFFFFFF), 2000) << "the welcome text";
  EXPECT_GT(count(welcome, 0x00FF00), 100) << "its OK button";
  EXPECT_GT(differing(welcomePx, menuPx), 2000) << "the welcome has gone";
  EXPECT_EQ(readAll(dir / "exit"), "0\n") << readAll(log);
  EXPECT_EQ(readAll(log).find("ENGINE: no room"), std::string::npos) << readAll(log);
  fs::remove_all(dir);
}

}  // namespace
#endif
