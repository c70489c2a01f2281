// End to end: the real executable under a virtual X display. It must open its window, draw a
// frame that is not blank, show the language picker of a first start in it, and quit cleanly
// when asked to. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "support/e2e.h"
#include "support/e2e_picture.h"

namespace {

using testing_support::readAll;

namespace fs = std::filesystem;

// Not blank: several colours, and some pixels away from the most common one. (The game's first
// frame is the language picker: thin green labels and frames on black, about half a percent of
// the picture, so the share asked for is well below that.)
void expectNotBlank(const fs::path& png) {
  SDL_Surface* raw = IMG_Load(png.c_str());
  ASSERT_NE(raw, nullptr) << png << ": " << IMG_GetError();
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  ASSERT_NE(s, nullptr);
  std::map<std::uint32_t, long> counts;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) ++counts[row[x] | 0xFF000000u];
  }
  long most = 0;
  for (const auto& [c, n] : counts) most = std::max(most, n);
  const long total = static_cast<long>(s->w) * s->h;
  SDL_FreeSurface(s);
  EXPECT_GE(counts.size(), 3u) << png << " shows " << counts.size() << " colours";
  EXPECT_GT(total - most, total / 1000) << png << " is nearly one colour";
}

TEST(EndToEnd, TheGameOpensAWindowDrawsAFrameAndQuitsCleanly) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("e2e");
  const fs::path shot = dir / "shot.png", root = dir / "root.png", exitFile = dir / "exit", log = dir / "log";
  {
    // The game writes its own screenshot after about a second (frame 30); the display's picture
    // is taken too when ImageMagick is there. Then the game is asked to quit, as a window
    // manager would, and must leave with status 0. It quits by itself after 30 s at the latest.
    std::ofstream script(dir / "run.sh");
    // The game runs under its own time limit, so nothing outlives the test whatever happens;
    // a game that does not quit when asked is killed after 10 s (and fails the exit check).
    // The display and graphics-driver libraries keep allocations until exit, which the leak
    // checker of a sanitizer build would report as the game's: it is off for this process.
    // The game's save area is a folder of the test's own, never the user's.
    script << "exe=\"$1\"; dir=\"$2\"\n"
              "XDG_DATA_HOME=\"$dir/data\" ASAN_OPTIONS=detect_leaks=0 timeout -k 5 45 \"$exe\" --screenshot \"$dir/shot.png\" "
              "--screenshot-frame 30 --quit-after 900 &\n"
              "pid=$!\n"
              "i=0\n"
              "while [ ! -f \"$dir/shot.png\" ] && [ $i -lt 300 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; i=$((i+1)); done\n"
              "if command -v import >/dev/null 2>&1; then import -window root \"$dir/root.png\" || true; fi\n"
              "kill -TERM $pid 2>/dev/null\n"
              "i=0\n"
              "while kill -0 $pid 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
              "kill -KILL $pid 2>/dev/null\n"
              "wait $pid\n"
              "echo $? > \"$dir/exit\"\n";
  }
  const std::string cmd = "timeout -k 5 60 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh '" +
                          (dir / "run.sh").string() + "' '" + QUORVEL_EXE + "' '" + dir.string() + "' > '" +
                          log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  ASSERT_EQ(rc, 0) << "the run failed or timed out:\n" << readAll(log);
  ASSERT_TRUE(fs::exists(shot)) << "no screenshot was written:\n" << readAll(log);
  expectNotBlank(shot);
  if (fs::exists(root)) expectNotBlank(root);
  // A first start opens on the language picker: its three labels, as verified crops, where the
  // picker puts them (tests/e2e/golden/).
  EXPECT_EQ(testing_support::checkGoldens(shot, {{"picker_english.png", 572, 247},
                                                 {"picker_espanol.png", 574, 343},
                                                 {"picker_francais.png", 568, 448}}),
            "");
  EXPECT_EQ(readAll(exitFile), "0\n") << readAll(log);
  if (::testing::Test::HasFailure()) {
    std::printf("pictures kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
