// End to end: a room of solids, slopes, rails and one-way platforms drawn by the real SDL window
// under a virtual X display. The test runs this same test program again under Xvfb, where a
// child test opens the window on the fixture room and writes a screenshot; the parent then reads
// the picture where each piece stands. The room is drawn once by the software renderer and once
// by the default one, the one a graphics card gives (Mesa's GL under Xvfb), which turns the
// platforms through textures. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/colour.h"
#include "engine/gfx/manifest.h"
#include "engine/gfx/placeholder.h"
#include "engine/sdl/app.h"
#include "game/app/game.h"
#include "support/test_world.h"

#include "support/e2e.h"
#include "support/e2e_picture.h"
#include "support/e2e_renderer.h"

namespace {

using testing_support::nearColour;
using testing_support::Picture;
using testing_support::readAll;

namespace fs = std::filesystem;

constexpr const char* kShotEnv = "QUORVEL_TERRAIN_WINDOW_SHOT";
constexpr const char* kRendererEnv = "QUORVEL_TERRAIN_WINDOW_RENDERER";  // "software" or "default"

// The fixture: a floor of plain blocks with the two slopes, a transparent and a never-culled
// block on it, a rail, and one-way platforms turned four ways. Room pixels; the 640 x 360 view
// fills the 1280 x 720 port, two screen pixels a room pixel.
struct Piece {
  const char* kind;
  double x, y, angle;
};
const std::vector<Piece>& fixturePieces() {
  static const std::vector<Piece> pieces = [] {
    std::vector<Piece> p;
    for (int x = 0; x < 640; x += 32)
      if (x != 192 && x != 256 && x != 320 && x != 384) p.push_back({"oBlock", double(x), 320, 0});
    p.push_back({"oSlopeR", 192, 320, 0});
    p.push_back({"oBlockTransparent", 256, 320, 0});
    p.push_back({"oBlockNoDeactivation", 320, 320, 0});
    p.push_back({"oSlopeL", 384, 320, 0});
    p.push_back({"oParRail", 64, 64, 0});
    p.push_back({"Obj_PlataformaAtravesable", 448, 224, 0});
    p.push_back({"Obj_PlataformaAtravesable", 576, 160, 180});
    p.push_back({"Obj_PlataformaAtravesable", 128, 192, 90});
    p.push_back({"Obj_PlataformaAtravesable", 288, 160, 270});
    return p;
  }();
  return pieces;
}

void addFixtureRoom(engine::World& w) {
  testing_support::RoomBuilder b("Room_Fixture_Terrain");
  b.size(640, 360).view(0, 0, 640, 360, 1280, 720);
  engine::RoomDef def = b.build();
  for (const auto& p : fixturePieces()) {
    engine::PlacedInstance pi;
    pi.kind = p.kind;
    pi.x = p.x;
    pi.y = p.y;
    if (p.angle != 0) pi.angle = p.angle;
    def.instances.push_back(pi);
  }
  w.addRoom(def);
  w.setRoomOrder({"Room_Fixture_Terrain"});
}

// The child: opens the window on the fixture room, writes its picture at frame 10 and quits.
TEST(TerrainWindowChild, DrawsTheFixtureRoom) {
  const char* shot = std::getenv(kShotEnv);
  if (!shot) GTEST_SKIP() << "runs only inside the window test";
  engine::sdl::AppOptions options;
  options.title = "Quorvel terrain fixture";
  options.contentDir = QUORVEL_SOURCE_DIR "/content";
  options.screenshotPath = shot;
  options.screenshotFrame = 10;
  options.quitAfterFrames = 12;
  const char* renderer = std::getenv(kRendererEnv);
  options.software = !renderer || std::string(renderer) != "default";
  engine::sdl::App app(options);
  engine::World world;
  ASSERT_TRUE(app.open(world.log()));
  testing_support::writeRendererName(world.log(), std::string(shot) + ".renderer");
  app.install(world);
  engine::gfx::loadSpriteManifest(world.assets(), options.contentDir + "/sprites/sprites.json", world.log());
  quorvel::registerGame(world);
  addFixtureRoom(world);
  world.start();
  EXPECT_EQ(app.run(world), 0);
}

// The colour of the screen pixel that shows room pixel (rx, ry).
int atRoom(const Picture& pic, int rx, int ry) { return pic.at(rx * 2 + 1, ry * 2 + 1); }


// Draws the fixture room in a child process on the software or the default renderer; answers
// the log of the run. The picture is `shot`, the renderer's name beside it.
std::string drawRoom(const fs::path& shot, const char* renderer) {
  const fs::path log = shot.string() + ".log";
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // The display libraries keep allocations until exit, which a sanitizer build's leak checker
  // would report as ours: it is off for the window process.
  const std::string cmd = std::string(kShotEnv) + "='" + shot.string() + "' " + kRendererEnv + "='" + renderer +
                          "' ASAN_OPTIONS=detect_leaks=0 timeout -k 5 60 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' '" +
                          self + "' --gtest_filter=TerrainWindowChild.DrawsTheFixtureRoom > '" + log.string() + "' 2>&1";
  const int rc = std::system(cmd.c_str());
  EXPECT_EQ(rc, 0) << "the window run failed or timed out:\n" << readAll(log);
  return readAll(log);
}

// Reads the picture where each piece stands.
void checkRoom(const fs::path& shot, const std::string& log) {
  ASSERT_TRUE(fs::exists(shot)) << "no screenshot:\n" << log;
  Picture pic(shot);
  ASSERT_TRUE(pic.ok());
  ASSERT_EQ(pic.w(), 1280);
  ASSERT_EQ(pic.h(), 720);

  const int bg = atRoom(pic, 40, 40);  // an empty part of the room
  struct Probe {
    const char* what;
    int rx, ry;
    const char* sprite;  // nullptr: the background
  } probes[] = {
      {"plain block", 16, 336, "sBlock"},
      {"plain block far right", 624, 336, "sBlock"},
      {"never-culled block", 336, 336, "sBlockNoDeactivation"},
      {"transparent block's edge", 256, 336, "sBlockTransparent"},
      {"transparent block's inside shows what is behind", 272, 336, nullptr},
      {"rising slope, solid bottom-right", 218, 346, "sSlopeR"},
      {"rising slope, empty top-left", 198, 326, nullptr},
      {"falling slope, solid bottom-left", 390, 346, "sSlopeL"},
      {"falling slope, empty top-right", 410, 326, nullptr},
      {"rail", 80, 64, "sRail"},
      {"platform at 0: a strip along the top of its cell", 464, 228, "Spr_PlatformAtravesable"},
      {"platform at 0: open below the strip", 464, 240, nullptr},
      {"platform at 180: left of and above its point", 560, 155, "Spr_PlatformAtravesable"},
      {"platform at 180: nothing right of its point", 592, 155, nullptr},
      {"platform at 90: right of its x, above its y", 132, 176, "Spr_PlatformAtravesable"},
      {"platform at 90: nothing left of its x", 120, 176, nullptr},
      {"platform at 270: left of its x, below its y", 284, 176, "Spr_PlatformAtravesable"},
      {"platform at 270: nothing right of its x", 296, 176, nullptr},
      {"above the floor", 100, 300, nullptr},
  };
  for (const auto& p : probes) {
    const int got = atRoom(pic, p.rx, p.ry);
    if (!p.sprite) EXPECT_TRUE(nearColour(got, bg)) << p.what << ": " << std::hex << got << " where the background is " << bg;
    else EXPECT_TRUE(testing_support::drawnInColoursOf(p.sprite, got)) << p.what << ": " << std::hex << got << ", no colour of " << p.sprite;
  }
  EXPECT_FALSE(nearColour(testing_support::spriteColour("sBlock"), bg));
}

TEST(EndToEnd, TerrainFixtureRoomDrawsInARealWindow) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("terrain");
  const fs::path shot = dir / "terrain.png";
  checkRoom(shot, drawRoom(shot, "software"));
  fs::remove_all(dir);
}

TEST(EndToEnd, TerrainFixtureRoomDrawsTheSameOnTheDefaultRenderer) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("terrain_gl");
  const fs::path shot = dir / "terrain.png";
  const std::string log = drawRoom(shot, "default");
  const std::string used = readAll(shot.string() + ".renderer");
  if (!testing_support::isGlRenderer(used))
    QUORVEL_SKIP_OR_FAIL_UNDER_CI("the default renderer drew with \"" + used + "\", not GL (Mesa's GL drivers missing?)");
  checkRoom(shot, log);
  fs::remove_all(dir);
}

}  // namespace
#endif
