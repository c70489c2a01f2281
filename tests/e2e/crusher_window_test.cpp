// End to end: the crusher's fixture room (content/rooms/Room_Fixture_Crusher.tmj) played in the
// real SDL window under a virtual X display. The test runs this same test program again under
// Xvfb; a child test opens the window on the room and steers the robot with scripted input: it
// walks into the corridor of the crusher hanging from the ceiling and steps back out before the
// crusher slams onto the floor, passes under it while it rises, runs past the aiming turret, and
// stops in sight of the sniper eye, whose sight passes the transparent pane, until the eye's shot
// kills it. The child writes each event as it happens, and at a chosen frame a screenshot with
// what stands where beside it; the parent checks both. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/gfx/placeholder.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/core/globals.h"
#include "game/hazards/crusher.h"
#include "game/hazards/sniper_eye.h"
#include "game/hazards/turret_bullet.h"
#include "game/platformer/death.h"
#include "game/platformer/player.h"
#include "support/e2e.h"
#include "support/fixture_window.h"
#include "support/e2e_picture.h"

namespace {

using testing_support::nearColour;
using testing_support::Picture;
using testing_support::readAll;

namespace fs = std::filesystem;
namespace key = engine::input::key;

constexpr const char* kShotEnv = "QUORVEL_CRUSHER_WINDOW_SHOT";
constexpr const char* kFrameEnv = "QUORVEL_CRUSHER_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Crusher";
constexpr double kStandX = 560;  // in the sniper eye's sight, out of the turret's reach

// Steers the robot through the room stage by stage, each ended by what it has reached, and
// writes one line per event ("<event> <frame> <numbers...>") and the state at the picture's frame.
class CrusherWindowDriver : public engine::Instance {
 public:
  enum class Stage { Approach, Retreat, WaitRise, Pass, Stand, Dead };
  engine::input::ScriptedInput* in = nullptr;
  int shotFrame = 0;
  std::string outFile;
  std::ofstream events;
  Stage stage = Stage::Approach;

  void onStep() override {
    auto& w = world();
    const long f = static_cast<long>(w.frameCount());
    auto* p = w.first<quorvel::oPlayer>();
    auto* c = w.first<quorvel::Obj_Enemy8>();
    auto* eye = w.first<quorvel::Obj_Enemy10>();
    if (!c || !eye) return;
    watchBullets(f);
    watchCrusher(*c, f);
    auto next = [&](Stage s) {
      stage = s;
      in->releaseAll();
      events << "stage " << f << ' ' << static_cast<int>(s) << '\n';
    };
    if (!p && stage != Stage::Dead) {
      events << "death " << f << ' ' << static_cast<int>(stage) << ' ' << (eye->timer[quorvel::Obj_Enemy10::kShotTimer] > 0)
             << ' ' << eye->XDead << ' ' << eye->YDead << '\n';
      if (auto* marker = w.first<quorvel::Obj_PlayerDie>()) events << "marker " << f << ' ' << marker->Type << '\n';
      next(Stage::Dead);
      events.flush();
      return;
    }
    switch (stage) {
      case Stage::Approach:
        in->hold(key::Right);
        if (c->Attack) next(Stage::Retreat);
        break;
      case Stage::Retreat:
        in->hold(key::Left);
        if (c->Crashed) {
          events << "slammed " << f << ' ' << c->y << ' ' << p->x << '\n';
          next(Stage::WaitRise);
        }
        break;
      case Stage::WaitRise:
        if (c->Crashed && c->y <= 250) next(Stage::Pass);
        break;
      case Stage::Pass:
        if (p->x < kStandX - 4) in->hold(key::Right);
        else next(Stage::Stand);
        break;
      case Stage::Stand:
        if (eye->fullyOpen() && !open_) {
          open_ = true;
          events << "open " << f << ' ' << p->x << '\n';
        }
        break;
      case Stage::Dead:
        break;
    }
  }

  void onDraw() override {
    auto& w = world();
    if (w.frameCount() != static_cast<std::uint64_t>(shotFrame)) return;
    events.flush();
    std::ofstream out(outFile);
    auto* p = w.first<quorvel::oPlayer>();
    auto* c = w.first<quorvel::Obj_Enemy8>();
    auto* eye = w.first<quorvel::Obj_Enemy10>();
    out << "stage " << static_cast<int>(stage) << '\n';
    if (p) out << "robot " << p->x << ' ' << p->y << '\n';
    if (c) out << "crusher " << c->x << ' ' << c->y << ' ' << c->Attack << ' ' << c->Crashed << '\n';
    if (eye) out << "eye " << eye->image_index << ' ' << eye->Charge << ' ' << eye->Vision << '\n';
    out << "bullets " << w.count<quorvel::Obj_Enemy9_Bullet>() << '\n';
  }

 private:
  void watchBullets(long f) {
    auto& w = world();
    for (engine::Instance* b : w.all(w.kinds().id<quorvel::Obj_Enemy9_Bullet>())) {
      if (seen_.insert(b->id()).second) events << "bullet " << f << ' ' << b->speed() << '\n';
      slowest_ = std::min(slowest_, b->speed());
    }
    if (!seen_.empty() && w.count<quorvel::Obj_Enemy9_Bullet>() == 0 && !reportedSlowest_) {
      reportedSlowest_ = true;
      events << "slowest " << f << ' ' << slowest_ << '\n';
    }
  }
  void watchCrusher(quorvel::Obj_Enemy8& c, long f) {
    if (c.Attack && !charging_) events << "charge " << f << ' ' << c.y << '\n';
    if (wasCrashed_ && !c.Crashed) events << "home " << f << ' ' << c.y << '\n';
    charging_ = c.Attack;
    wasCrashed_ = c.Crashed;
  }
  std::set<engine::InstanceId> seen_;
  double slowest_ = 1e9;
  bool reportedSlowest_ = false, charging_ = false, wasCrashed_ = false, open_ = false;
};

// The child: opens the window on the fixture room, steers the robot, writes its picture and quits.
TEST(CrusherWindowChild, PlaysTheFixtureRoom) {
  const char* shot = std::getenv(kShotEnv);
  const char* frame = std::getenv(kFrameEnv);
  if (!shot || !frame) GTEST_SKIP() << "runs only inside the window test";
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel crusher fixture", shot, frame));
  ASSERT_TRUE(fw.open(kRoom));
  quorvel::saveGame(fw.world).set("Sys_Particles", 0);  // the pictures check the enemies, not the blood
  fw.world.kinds().add<CrusherWindowDriver>("CrusherWindowDriver");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<CrusherWindowDriver>(0, 0);
  driver->depth = -10000;
  driver->in = &fw.in;
  driver->shotFrame = fw.options.screenshotFrame;
  driver->outFile = std::string(shot) + ".txt";
  driver->events.open(std::string(shot) + ".events");
  EXPECT_EQ(fw.run(), 0);
}

// The colour of the screen pixel that shows room pixel (rx, ry): two screen pixels a room pixel.
int atRoom(const Picture& pic, double rx, double ry) {
  return pic.at(static_cast<int>(rx * 2) + 1, static_cast<int>(ry * 2) + 1);
}

// Lines of "<name> <numbers...>" by name; a name seen again keeps its first line.
std::map<std::string, std::vector<double>> readLines(const fs::path& file) {
  std::map<std::string, std::vector<double>> out;
  std::istringstream in(readAll(file.string()));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string name;
    l >> name;
    if (out.count(name)) continue;
    std::vector<double> v;
    double n = 0;
    while (l >> n) v.push_back(n);
    out[name] = v;
  }
  return out;
}

bool reddish(int c) { return engine::gfx::colourRed(c) > 100 && engine::gfx::colourGreen(c) < 60; }

TEST(EndToEnd, TheRobotDodgesTheCrusherPassesTheTurretAndFallsToTheSniperEye) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("crusher");
  // Three pictures of one deterministic run: the crusher slammed onto the floor, the sniper eye
  // open and charging at the robot, and its shot fading after the kill.
  const int kSlamFrame = 50, kAimFrame = 250, kShotFrame = 320;
  std::string runs;
  for (int f : {kSlamFrame, kAimFrame, kShotFrame})
    runs += testing_support::childRunLine("CrusherWindowChild.PlaysTheFixtureRoom",
                                          {{kShotEnv, (dir / (std::to_string(f) + ".png")).string()},
                                           {kFrameEnv, std::to_string(f)}});
  const std::string failed = testing_support::runUnderXvfb(dir, runs, 120);
  ASSERT_TRUE(failed.empty()) << "the window runs failed or timed out:\n" << failed;
  const fs::path log = dir / "log";

  {
    SCOPED_TRACE("what happened, in order");
    const fs::path file = dir / (std::to_string(kShotFrame) + ".png.events");
    const std::string text = readAll(file);
    auto e = readLines(file);
    ASSERT_EQ(e["slammed"].size(), 3u) << text;
    EXPECT_EQ(e["slammed"][1], 320 - 16) << "its face on the floor";
    EXPECT_LT(e["slammed"][2], 176 - 8) << "the robot stepped out of its way";
    ASSERT_EQ(e["home"].size(), 2u) << text;
    EXPECT_EQ(e["home"][1], 48) << "back under the ceiling";
    // Still for 30 frames counting that of the stop, then 256 px up at 5 a frame: 52 frames,
    // the last of them a single pixel before the ceiling stops it.
    EXPECT_EQ(e["home"][0] - e["slammed"][0], 29 + 52) << "a 30-frame pause, then back at half speed";
    ASSERT_EQ(e["bullet"].size(), 2u) << text;
    EXPECT_EQ(e["bullet"][1], 9) << "the turret fired at the passing robot";
    ASSERT_EQ(e["slowest"].size(), 2u) << text;
    EXPECT_EQ(e["slowest"][1], 4.5) << "and its bullet braked to 4.5";
    ASSERT_EQ(e["open"].size(), 2u) << text;
    ASSERT_EQ(e["death"].size(), 5u) << text;
    EXPECT_EQ(e["death"][1], static_cast<double>(CrusherWindowDriver::Stage::Stand)) << "killed while standing in sight";
    EXPECT_EQ(e["death"][2], 1) << "by the sniper eye's shot";
    EXPECT_EQ(e["death"][0] - e["open"][0], 112) << "112 steps after it was fully open";
    EXPECT_NE(text.find("marker " + std::to_string(static_cast<long>(e["death"][0])) + " CrushSound"), std::string::npos)
        << text;
  }
  {
    SCOPED_TRACE("the crusher slammed down");
    const fs::path shot = dir / (std::to_string(kSlamFrame) + ".png");
    ASSERT_TRUE(fs::exists(shot)) << readAll(log);
    auto s = readLines(shot.string() + ".txt");
    ASSERT_EQ(s["crusher"].size(), 4u) << readAll(shot.string() + ".txt");
    EXPECT_EQ(s["crusher"][1], 304);
    EXPECT_EQ(s["crusher"][3], 1) << "about to back off";
    ASSERT_EQ(s["robot"].size(), 2u) << "the robot died";
    Picture pic(shot);
    ASSERT_TRUE(pic.ok());
    const int bg = atRoom(pic, 320, 200);
    EXPECT_TRUE(testing_support::drawnInColoursOf("Spr_Enemy8", atRoom(pic, 208, 306))) << "the crusher on the floor";
    EXPECT_TRUE(nearColour(atRoom(pic, 208, 50), bg)) << "where it hung";
  }
  {
    SCOPED_TRACE("the sniper eye aiming");
    const fs::path shot = dir / (std::to_string(kAimFrame) + ".png");
    ASSERT_TRUE(fs::exists(shot)) << readAll(log);
    auto s = readLines(shot.string() + ".txt");
    ASSERT_EQ(s["eye"].size(), 3u) << readAll(shot.string() + ".txt");
    EXPECT_EQ(s["eye"][0], 4) << "fully open";
    EXPECT_GT(s["eye"][1], 25) << "charging";
    EXPECT_LT(s["eye"][1], 100);
    EXPECT_EQ(s["eye"][2], 1) << "its sight passes the transparent pane";
    ASSERT_EQ(s["robot"].size(), 2u);
    EXPECT_EQ(s["crusher"][1], 48) << "the crusher at home";
    Picture pic(shot);
    ASSERT_TRUE(pic.ok());
    // The gauge round the robot, past a quarter: its right-hand side is drawn.
    EXPECT_TRUE(reddish(atRoom(pic, s["robot"][0] + 16, s["robot"][1]))) << "the ring gauge";
    EXPECT_TRUE(testing_support::drawnInColoursOf("Spr_Enemy8", atRoom(pic, 208, 50))) << "the crusher where it hangs";
  }
  {
    SCOPED_TRACE("the shot fading");
    const fs::path shot = dir / (std::to_string(kShotFrame) + ".png");
    ASSERT_TRUE(fs::exists(shot)) << readAll(log);
    auto s = readLines(shot.string() + ".txt");
    EXPECT_EQ(s.count("robot"), 0u) << "not back yet";
    Picture pic(shot);
    ASSERT_TRUE(pic.ok());
    // On the line from the eye (592, 160) to where the robot stood (572, 312), below the pane.
    EXPECT_TRUE(reddish(atRoom(pic, 592 - 20.0 * 120 / 152, 280))) << "the shot's line";
    EXPECT_FALSE(reddish(atRoom(pic, 540, 280))) << "beside it";
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
