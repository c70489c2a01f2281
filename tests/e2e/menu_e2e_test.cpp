// End to end: the real game under a virtual X display walks the main menu with the keyboard, from
// a first start (English, the welcome confirmed) to the main menu, the settings and the challenge
// selector of chapter 1, taking a picture of each. Each picture must show the texts the screen
// draws: they are drawn again here with the same font by the software renderer, and found in the
// picture. Bounded in time; skipped without Xvfb, xdotool or ImageMagick.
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

#include "engine/gfx/manifest.h"
#include "engine/gfx/renderer.h"
#include "engine/sdl/sdl_renderer.h"
#include "game/core/font_glyphs.h"
#include "game/core/startup.h"
#include "support/test_world.h"

#include "support/e2e.h"

namespace {

using testing_support::readAll;

namespace fs = std::filesystem;
using engine::gfx::kPortHeight;
using engine::gfx::kPortWidth;

// A picture as a mask of its bright pixels (every channel at least 160: the white texts).
struct Mask {
  int w = 0, h = 0;
  std::vector<char> on;
  bool at(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[static_cast<std::size_t>(y) * w + x]; }
};

Mask brightOf(const std::uint32_t* px, int w, int h, int pitchPixels) {
  Mask m;
  m.w = w;
  m.h = h;
  m.on.resize(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = px[static_cast<std::size_t>(y) * pitchPixels + x];
      m.on[static_cast<std::size_t>(y) * w + x] = ((p >> 16) & 255) >= 160 && ((p >> 8) & 255) >= 160 && (p & 255) >= 160;
    }
  return m;
}

Mask loadMask(const fs::path& png) {
  SDL_Surface* raw = IMG_Load(png.c_str());
  if (!raw) {
    ADD_FAILURE() << png << ": " << IMG_GetError();
    return {};
  }
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(raw);
  Mask m = brightOf(static_cast<const std::uint32_t*>(s->pixels), s->w, s->h, s->pitch / 4);
  SDL_FreeSurface(s);
  return m;
}

// The menu's texts drawn as the game draws them (the menu font from its glyph sprite, the menu
// room's 640 x 360 view on the 1280 x 720 port), one at a time, by the software renderer.
class Reference {
 public:
  Reference() {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, kPortWidth, kPortHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(target_);
    auto r = std::make_unique<engine::sdl::SdlRenderer>(sdl_);
    r->setPresentToOutput(false);
    renderer_ = r.get();
    w_.setRenderer(std::move(r));
    engine::gfx::loadSpriteManifest(w_.assets(), QUORVEL_SOURCE_DIR "/content/sprites/sprites.json", w_.log());
    font_ = w_.gfx().addFont(quorvel::kFontMainMenuSprite, quorvel::kFontMainMenuGlyphs, true, 1);
  }
  ~Reference() {
    w_.setRenderer(nullptr);
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(target_);
  }
  // A white text at room point (x, y), aligned to its top left, at the given scale.
  Mask text(double x, double y, const std::string& s, double scale = 1) {
    engine::View v;
    v.enabled = true;
    v.w = 640;
    v.h = 360;
    auto& g = w_.gfx();
    g.beginFrame(0);
    g.beginRoomPass(v, 640, 360);
    g.setFont(font_);
    g.setColour(16777215);
    g.setHAlign(engine::gfx::HAlign::Left);
    g.setVAlign(engine::gfx::VAlign::Top);
    g.drawTextTransformed(x, y, s, scale, scale, 0);
    g.beginGuiPass();
    g.endFrame();
    std::vector<std::uint32_t> px;
    renderer_->readPort(px);
    return brightOf(px.data(), kPortWidth, kPortHeight, kPortWidth);
  }

 private:
  testing_support::TestWorld w_;
  SDL_Surface* target_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  engine::sdl::SdlRenderer* renderer_ = nullptr;
  engine::gfx::FontId font_ = engine::gfx::kNoFont;
};

// Whether the picture shows the reference text where it belongs (allowing the window a few pixels
// of offset on the display): nine in ten of its pixels are bright in the picture, and nine in ten
// of the picture's bright pixels inside the text's box belong to it.
bool shows(const Mask& shot, const Mask& ref, std::string* why) {
  int left = ref.w, top = ref.h, right = -1, bottom = -1;
  std::vector<std::pair<int, int>> pts;
  for (int y = 0; y < ref.h; ++y)
    for (int x = 0; x < ref.w; ++x)
      if (ref.at(x, y)) {
        pts.emplace_back(x, y);
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  if (pts.empty()) {
    *why = "the reference is empty";
    return false;
  }
  double best = 0, bestStray = 1;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx) {
      int hit = 0;
      for (auto [x, y] : pts) hit += shot.at(x + dx, y + dy);
      const double share = double(hit) / pts.size();
      if (share < best) continue;
      int stray = 0;
      for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) stray += shot.at(x + dx, y + dy) && !ref.at(x, y);
      best = share;
      bestStray = double(stray) / pts.size();
    }
  *why = "matched " + std::to_string(best) + ", stray " + std::to_string(bestStray);
  return best >= 0.9 && bestStray <= 0.1;
}

TEST(EndToEnd, TheMainMenuTheSettingsAndTheChallengeSelectorShowTheirTexts) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth", "xdotool", "import");
  const fs::path dir = fs::temp_directory_path() / ("quorvel_e2e_menu_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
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
              "step() { echo \"step: $*\"; }\n"
              "waitfor() { i=0; while ! eval \"$1\" && [ $i -lt 300 ] && kill -0 $pid 2>/dev/null; do sleep 0.1; "
              "i=$((i+1)); done; eval \"$1\"; }\n"
              "sum() { md5sum \"$save\" 2>/dev/null | cut -d' ' -f1; }\n"
              "key() { xdotool keydown $1; frames 3; xdotool keyup $1; frames 3; }\n"
              "saved() { before=$(sum); key Return; waitfor '[ \"$(sum)\" != \"$before\" ]' || { step $1 not saved; exit $2; }; }\n"
              "screens() { c=$(grep -c ' screen ' \"$dir/marks\" 2>/dev/null); echo \"${c:-0}\"; }\n"
              "shown() { waitfor \"[ \\$(screens) -gt $1 ]\"; }\n"
              "shownframe() { f=$(tail -n 1 \"$dir/marks\" 2>/dev/null | cut -d' ' -f2); "
              "case \"$f\" in ''|*[!0-9]*) f=0 ;; esac; echo \"$f\"; }\n"
              "frames() { t=$(($(shownframe) + $1)); j=0; "
              "while [ $(shownframe) -lt $t ] && [ $j -lt 1500 ] && kill -0 $pid 2>/dev/null; do sleep 0.02; j=$((j+1)); done; }\n"
              "opens() { c0=$(screens); key Return; shown $c0 || { step no $1 screen; exit $2; }; }\n"
              "waitfor '[ -n \"$(xdotool search --name Quorvel 2>/dev/null | head -1)\" ]' || { step no window; exit 3; }\n"
              "wid=$(xdotool search --name Quorvel | head -1)\n"
              "xdotool windowactivate --sync $wid 2>/dev/null || xdotool windowfocus --sync $wid\n"
              "waitfor '[ -f \"$save\" ]' || { step no save; exit 4; }\n"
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
              "kill -TERM $pid 2>/dev/null\n"
              "i=0; while kill -0 $pid 2>/dev/null && [ $i -lt 100 ]; do sleep 0.1; i=$((i+1)); done\n"
              "kill -KILL $pid 2>/dev/null\n"
              "wait $pid\n"
              "echo $? > \"$dir/exit\"\n";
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

  Reference ref;
  struct Expect {
    const char* picture;
    double x, y, scale;
    std::string text;
    bool shown;
  };
  const std::string menuPath = "C:\\MAIN MENU\\";
  const std::vector<Expect> expects = {
      {"menu.png", 10, 10, 1, "QUORVEL - ALPHA VERSION 1.7.2", true},
      {"menu.png", 10, 35, 1, menuPath, true},
      {"menu.png", 10, 35, 1, menuPath + "SETTINGS\\", false},
      {"settings.png", 10, 35, 1, menuPath + "SETTINGS\\", true},
      {"challenges.png", 10, 35, 1, menuPath + "SINGLE PLAYER\\STORY MODE\\CHAPTER 1 - TEST LAB 1\\", true},
      {"challenges.png", 10, 10, 1, "QUORVEL - ALPHA VERSION 1.7.2", true},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(std::string(e.picture) + ": " + e.text);
    const Mask shot = loadMask(dir / e.picture);
    ASSERT_EQ(shot.w, kPortWidth);
    std::string why;
    EXPECT_EQ(shows(shot, ref.text(e.x, e.y, e.text, e.scale), &why), e.shown) << why;
  }
  if (::testing::Test::HasFailure()) {
    std::printf("pictures kept in %s\n", dir.c_str());
    return;
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
