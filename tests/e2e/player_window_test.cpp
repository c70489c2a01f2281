// End to end: the robot in fixture rooms drawn by the real SDL window under a virtual X display.
// The test runs this same test program again under Xvfb, once per scene; a child test opens the
// window, steers the robot with scripted input, writes a screenshot at a chosen frame and, beside
// it, the pose, frame, position and scales the robot drew with. The parent then reads the picture
// where the robot stands and checks it shows that pose the right way up and round. Every scene
// runs on the software renderer; the flipped one runs again on the default renderer, the one a
// graphics card gives (Mesa's GL under Xvfb), which flips through textures. Bounded in time;
// skipped without Xvfb.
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
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/platformer/player.h"
#include "support/test_world.h"

#include "support/e2e.h"
#include "support/e2e_picture.h"
#include "support/e2e_renderer.h"

namespace {

using testing_support::nearColour;
using testing_support::Picture;
using testing_support::readAll;

namespace fs = std::filesystem;
namespace key = engine::input::key;

constexpr const char* kShotEnv = "QUORVEL_PLAYER_WINDOW_SHOT";
constexpr const char* kSceneEnv = "QUORVEL_PLAYER_WINDOW_SCENE";
constexpr const char* kRendererEnv = "QUORVEL_PLAYER_WINDOW_RENDERER";  // "software" or "default"

// A scene: where the robot starts, what it does and when the picture is taken.
struct Scene {
  const char* name;
  int shotFrame;
  const char* pose;  // the pose expected in the picture
  bool upsideDown;
  int facing;
};
const Scene kScenes[] = {
    {"run", 12, "sPlayerRun_T5N", false, 1},     // running right along the floor
    {"jump", 20, "sPlayerJumpU_T5N", false, 1},  // rising, five frames after take-off
    {"cling", 4, "sPlayerSlide_T5N", false, 1},  // against the wall on its left, facing away
    {"up", 12, "sPlayerRun_T5N", true, -1},      // gravity up: running left under the ceiling
};

const Scene* sceneNamed(const std::string& n) {
  for (const Scene& s : kScenes)
    if (n == s.name) return &s;
  return nullptr;
}

// Steers the robot frame by frame and records how it drew in the frame of the picture (drawn
// after the robot: lower depth).
class PlayerWindowDriver : public engine::Instance {
 public:
  engine::input::ScriptedInput* in = nullptr;
  const Scene* scene = nullptr;
  std::string outFile;

  void onStep() override {
    const auto f = world().frameCount();
    const std::string s = scene->name;
    if (s == "run") in->hold(key::Right);
    if (s == "jump" && f == 15) in->hold(key::Space);
    if (s == "up") in->hold(key::Left);
  }
  void onDraw() override {
    if (world().frameCount() != static_cast<std::uint64_t>(scene->shotFrame)) return;
    auto* p = world().first<quorvel::oPlayer>();
    std::ofstream out(outFile);
    if (!p) {
      out << "dead\n";
      return;
    }
    out << world().assets().spriteName(p->sprite_index) << ' ' << p->image_index << ' ' << p->x << ' '
        << p->drawY() << ' ' << p->facing * p->xscale << ' ' << (p->gravityUp() ? -p->yscale : p->yscale) << '\n';
  }
};

void addScene(engine::World& w, const Scene& s) {
  testing_support::RoomBuilder b("Room_Fixture_Player");
  b.size(640, 360).view(0, 0, 640, 360, 1280, 720);
  engine::RoomDef def = b.build();
  auto place = [&](const char* kind, double x, double y) {
    engine::PlacedInstance pi;
    pi.kind = kind;
    pi.x = x;
    pi.y = y;
    def.instances.push_back(pi);
  };
  for (int x = 0; x < 640; x += 32) place("oBlock", x, 320);  // floor, top row 320
  for (int x = 0; x < 640; x += 32) place("oBlock", x, 0);    // ceiling, bottom row 31
  for (int y = 32; y < 320; y += 32) place("oBlock", 0, y);   // wall on the left, right column 31
  w.addRoom(def);
  w.setRoomOrder({def.name});
  (void)s;
}

void spawn(engine::World& w, const Scene& s) {
  const std::string n = s.name;
  quorvel::oPlayer* p = nullptr;
  if (n == "run" || n == "jump") p = w.create<quorvel::oPlayer>(200, 312);
  if (n == "cling") p = w.create<quorvel::oPlayer>(40, 200);  // box left 32: touching the wall
  if (n == "up") {
    p = w.create<quorvel::oPlayer>(400, 40);  // box top 32: standing under the ceiling
    p->Gravedad = quorvel::GravitySide::Up;
  }
}

// The child: opens the window on the scene, writes its picture and the robot's drawing and quits.
TEST(PlayerWindowChild, DrawsTheScene) {
  const char* shot = std::getenv(kShotEnv);
  const char* sceneName = std::getenv(kSceneEnv);
  if (!shot || !sceneName) GTEST_SKIP() << "runs only inside the window test";
  const Scene* scene = sceneNamed(sceneName);
  ASSERT_NE(scene, nullptr) << sceneName;
  engine::sdl::AppOptions options;
  options.title = "Quorvel robot fixture";
  options.contentDir = QUORVEL_SOURCE_DIR "/content";
  options.screenshotPath = shot;
  options.screenshotFrame = scene->shotFrame;
  options.quitAfterFrames = scene->shotFrame + 2;
  const char* renderer = std::getenv(kRendererEnv);
  options.software = !renderer || std::string(renderer) != "default";
  engine::sdl::App app(options);
  engine::World world;
  ASSERT_TRUE(app.open(world.log()));
  testing_support::writeRendererName(world.log(), std::string(shot) + ".renderer");
  app.install(world);
  engine::gfx::loadSpriteManifest(world.assets(), options.contentDir + "/sprites/sprites.json", world.log());
  engine::gfx::loadSoundManifest(world.assets(), options.contentDir + "/sounds/sounds.json", world.log());
  quorvel::registerGame(world);
  // Dust lands wherever its draws put it; the pictures check the robot alone.
  quorvel::saveGame(world).set("Sys_Particles", 0);
  world.kinds().add<PlayerWindowDriver>("PlayerWindowDriver");
  addScene(world, *scene);
  world.start();
  engine::input::ScriptedInput in;
  world.setInputSource(&in);
  spawn(world, *scene);
  auto* driver = world.create<PlayerWindowDriver>(0, 0);
  driver->depth = -10000;
  driver->in = &in;
  driver->scene = scene;
  driver->outFile = std::string(shot) + ".txt";
  EXPECT_EQ(app.run(world), 0);
}

// The colour at a room point: the screen shows two pixels a room pixel.
int atRoom(const Picture& pic, double rx, double ry) {
  return pic.at(static_cast<int>(rx * 2), static_cast<int>(ry * 2));
}


int colourOf(std::uint32_t argb) { return engine::gfx::rgb((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// A pixel of a frame inside its fill (the same colour `margin` pixels round, for the
// widest margin up to 2 that some pixel has), nearest to the top of the picture; false when the
// frame is empty.
bool interiorPixel(const engine::gfx::Image& img, int& ox, int& oy) {
  for (int margin = 2; margin >= 0; --margin)
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const std::uint32_t p = img.at(x, y);
        if (!(p >> 24) || p == engine::gfx::toArgb(engine::gfx::kWhite)) continue;
        bool same = true;
        for (int dy = -margin; dy <= margin && same; ++dy)
          for (int dx = -margin; dx <= margin && same; ++dx) same = img.at(x + dx, y + dy) == p;
        if (same) {
          ox = x;
          oy = y;
          return true;
        }
      }
  return false;
}

// Runs the scenes in child processes under one virtual display, on the software or the default
// renderer, and leaves their pictures and drawing records in `dir`; answers the log of the run.
std::string runScenes(const fs::path& dir, const std::vector<const Scene*>& scenes, const char* renderer) {
  const std::string self = fs::read_symlink("/proc/self/exe").string();
  // One virtual display for every scene; the display libraries keep allocations until exit, which
  // a sanitizer build's leak checker would report as ours: it is off for the window processes.
  std::ofstream script(dir / "run.sh");
  for (const Scene* s : scenes)
    script << kShotEnv << "='" << (dir / (std::string(s->name) + ".png")).string() << "' " << kSceneEnv << "='"
           << s->name << "' " << kRendererEnv << "='" << renderer << "' ASAN_OPTIONS=detect_leaks=0 '" << self
           << "' --gtest_filter=PlayerWindowChild.DrawsTheScene || exit 1\n";
  script.close();
  const fs::path log = dir / "log";
  const std::string cmd = "timeout -k 5 120 xvfb-run -a -s '-screen 0 1280x720x24 -nolisten tcp' sh '" +
                          (dir / "run.sh").string() + "' > '" + log.string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the window runs failed or timed out:\n" << readAll(log);
  return readAll(log);
}

// Reads the picture of a scene where the robot stands: it must show the pose it drew, the right
// way up and round.
void checkScene(const fs::path& dir, const Scene& s, const std::string& log) {
  SCOPED_TRACE(s.name);
  engine::World assets;
  assets.log().setEcho(false);
  engine::gfx::loadSpriteManifest(assets.assets(), QUORVEL_SOURCE_DIR "/content/sprites/sprites.json", assets.log());
  const fs::path shot = dir / (std::string(s.name) + ".png");
  ASSERT_TRUE(fs::exists(shot)) << log;
  std::istringstream drawn(readAll(shot.string() + ".txt"));
  std::string pose;
  double frame = 0, x = 0, y = 0, xs = 1, ys = 1;
  ASSERT_TRUE(drawn >> pose >> frame >> x >> y >> xs >> ys) << "the robot drew nothing: " << drawn.str();
  EXPECT_EQ(pose, s.pose);
  EXPECT_EQ(ys < 0, s.upsideDown);
  EXPECT_EQ(xs < 0, s.facing < 0);
  Picture pic(shot);
  ASSERT_TRUE(pic.ok());

  const engine::SpriteDef* def = assets.assets().spriteDef(assets.assets().sprite(pose));
  ASSERT_NE(def, nullptr);
  const engine::gfx::Image img = testing_support::spriteFrame(pose, static_cast<int>(frame));
  // The pose's top rows land at the bottom of the picture when it is drawn upside down: the
  // fill pixel nearest the sprite's top must show on the screen's side that the scale says.
  int ox = 0, oy = 0;
  ASSERT_TRUE(interiorPixel(img, ox, oy));
  const double rx = x + (ox + 0.5 - def->xorig) * xs, ry = y + (oy + 0.5 - def->yorig) * ys;
  EXPECT_TRUE(nearColour(atRoom(pic, rx, ry), colourOf(img.at(ox, oy))))
      << std::hex << atRoom(pic, rx, ry) << " at room " << std::dec << rx << ", " << ry << " instead of " << std::hex
      << colourOf(img.at(ox, oy));
  // The first white pixel of the pose (the eye, in the upper half of every pose): under the
  // upside-down flip it shows below the robot's origin on screen.
  if (def->frames > 1) {
    bool found = false;
    for (int my = 0; my < img.height && !found; ++my)
      for (int mx = 0; mx < img.width && !found; ++mx) {
        if (img.at(mx, my) != engine::gfx::toArgb(engine::gfx::kWhite)) continue;
        found = true;
        const double mrx = x + (mx + 0.5 - def->xorig) * xs, mry = y + (my + 0.5 - def->yorig) * ys;
        EXPECT_TRUE(nearColour(atRoom(pic, mrx, mry), engine::gfx::kWhite))
            << "the eye: " << std::hex << atRoom(pic, mrx, mry) << std::dec << " at room " << mrx << ", " << mry;
        EXPECT_EQ(mry > y, s.upsideDown);
      }
    EXPECT_TRUE(found);
  }
  // Outside the robot's box: the room's background.
  const int bg = atRoom(pic, 320, 200);
  EXPECT_TRUE(nearColour(atRoom(pic, x + 14 * (s.facing < 0 ? 1 : -1), y), bg) || s.name == std::string("cling"));
}

TEST(EndToEnd, TheRobotRunsJumpsClingsAndFlipsInARealWindow) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("player");
  std::vector<const Scene*> scenes;
  for (const Scene& s : kScenes) scenes.push_back(&s);
  const std::string log = runScenes(dir, scenes, "software");
  for (const Scene& s : kScenes) checkScene(dir, s, log);
  fs::remove_all(dir);
}

TEST(EndToEnd, TheRobotFlipsTheSameOnTheDefaultRenderer) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("player_gl");
  const Scene& flipped = *sceneNamed("up");  // mirrored and upside down
  const std::string log = runScenes(dir, {&flipped}, "default");
  const std::string used = readAll(dir / "up.png.renderer");
  if (!testing_support::isGlRenderer(used))
    QUORVEL_SKIP_OR_FAIL_UNDER_CI("the default renderer drew with \"" + used + "\", not GL (Mesa's GL drivers missing?)");
  checkScene(dir, flipped, log);
  fs::remove_all(dir);
}

}  // namespace
#endif
