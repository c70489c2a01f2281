// End to end: the walkers' fixture room (content/rooms/Room_Fixture_Walkers.tmj) played in the
// real SDL window under a virtual X display. The test runs this same test program again under
// Xvfb; a child test opens the window on the room and steers the robot with scripted input: it
// waits for the walker coming at it, jumps and stomps it, then walks right over the slot where a
// falling push block has crushed a second walker, on towards the patroller, the mortar's bullets
// and the star turret, until it dies and comes back. Meanwhile the crawler runs round its block.
// At a chosen frame the child writes a screenshot and, beside it, what happened and where
// everything stands; the parent checks both. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "engine/gfx/placeholder.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/core/globals.h"
#include "game/hazards/walkers.h"
#include "game/platformer/controller.h"
#include "game/platformer/player.h"
#include "game/platformer/push_block.h"
#include "support/e2e.h"
#include "support/fixture_window.h"
#include "support/e2e_picture.h"

namespace {

using testing_support::nearColour;
using testing_support::Picture;
using testing_support::readAll;

namespace fs = std::filesystem;
namespace key = engine::input::key;

constexpr const char* kShotEnv = "QUORVEL_WALKERS_WINDOW_SHOT";
constexpr const char* kFrameEnv = "QUORVEL_WALKERS_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Walkers";

// Steers the robot one stage after another and notes what the enemies do: the crawler's
// headings, the stars' bearings (modulo the gap between two bullets), the mortar's bullets.
class WalkersWindowDriver : public engine::Instance {
 public:
  enum class Stage { Wait, Stomp, Walk, Dead, Back };
  engine::input::ScriptedInput* in = nullptr;
  int shotFrame = 0;
  std::string outFile;
  Stage stage = Stage::Wait;
  std::uint64_t stageFrame = 0;
  engine::InstanceId stomped = engine::kNoone, crushed = engine::kNoone;
  std::set<double> crawlerHeadings;
  std::vector<double> starPhases;  // one per volley: the first bullet's bearing modulo 45
  std::set<engine::InstanceId> seenStar, seenMortar;
  double deathX = 0;

  void onCreate() override {
    auto& w = world();
    stomped = w.nth<quorvel::Obj_Enemy0>(0)->id();
    crushed = w.nth<quorvel::Obj_Enemy0>(1)->id();
  }

  void next(Stage s) {
    stage = s;
    stageFrame = world().frameCount();
    in->release(key::Right);
    in->release(key::Left);
    in->release(key::Space);
  }

  void watchEnemies() {
    auto& w = world();
    if (auto* c = w.first<quorvel::Obj_Enemy3>()) crawlerHeadings.insert(c->direction());
    bool newStar = false;
    double phase = 0;
    for (auto* b : w.all(w.kinds().id<quorvel::Obj_Enemy4_Bullet>())) {
      if (!seenStar.insert(b->id()).second) continue;
      if (!newStar) phase = std::fmod(b->direction(), 45.0);
      newStar = true;
    }
    if (newStar) starPhases.push_back(phase);
    for (auto* b : w.all(w.kinds().id<quorvel::Obj_Enemy2_Bullet>())) seenMortar.insert(b->id());
  }

  void onStep() override {
    auto& w = world();
    watchEnemies();
    auto* p = w.first<quorvel::oPlayer>();
    auto* walker = w.get<quorvel::Obj_Enemy0>(stomped);
    const auto since = w.frameCount() - stageFrame;
    switch (stage) {
      case Stage::Wait:
        // A standing jump lands where the walker will have come to: it walks 3 px a frame.
        if (p && walker && walker->x - p->x <= 66) next(Stage::Stomp);
        break;
      case Stage::Stomp:
        if (!p || !walker) {
          next(Stage::Walk);
          break;
        }
        if (since < 10) in->hold(key::Space);
        else in->release(key::Space);
        break;
      case Stage::Walk:
        if (!p) {
          next(Stage::Dead);
          break;
        }
        in->hold(key::Right);
        // Up onto the slot's left wall, across the filled slot, down beyond it.
        if (p->onGround && p->x > 200 && p->x < 285) in->hold(key::Space);
        else if (p->onGround || p->v >= 0) in->release(key::Space);
        deathX = p->x;
        break;
      case Stage::Dead:
        if (p) next(Stage::Back);
        break;
      case Stage::Back:
        break;
    }
  }

  void onDraw() override {
    auto& w = world();
    if (w.frameCount() != static_cast<std::uint64_t>(shotFrame)) return;
    std::ofstream out(outFile);
    out << "stage " << static_cast<int>(stage) << '\n';
    out << "killed " << quorvel::saveGame(w).numberOr("Data_EnemiesKilled", 0) << '\n';
    out << "walkers " << (w.find(stomped) != nullptr) << ' ' << (w.find(crushed) != nullptr) << '\n';
    if (auto* c = w.first<quorvel::Obj_Controller>()) out << "deaths " << c->Deaths << '\n';
    out << "deathx " << deathX << '\n';
    out << "headings";
    for (double h : crawlerHeadings) out << ' ' << h;
    out << '\n' << "stars";
    for (double s : starPhases) out << ' ' << s;
    out << '\n' << "mortar " << seenMortar.size() << '\n';
    if (auto* b = w.first<quorvel::oPushBlock>()) out << "block " << b->x << ' ' << b->y << '\n';
    if (auto* c = w.first<quorvel::Obj_Enemy3>()) out << "crawler " << c->x << ' ' << c->y << '\n';
    if (auto* e = w.first<quorvel::Obj_Enemy1>()) out << "patroller " << e->x << ' ' << e->y << '\n';
    if (auto* p = w.first<quorvel::oPlayer>()) out << "robot " << p->x << ' ' << p->y << '\n';
  }
};

// The child: opens the window on the fixture room, steers the robot, writes its picture and quits.
TEST(WalkersWindowChild, PlaysTheFixtureRoom) {
  const char* shot = std::getenv(kShotEnv);
  const char* frame = std::getenv(kFrameEnv);
  if (!shot || !frame) GTEST_SKIP() << "runs only inside the window test";
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel walkers fixture", shot, frame));
  ASSERT_TRUE(fw.open(kRoom));
  quorvel::saveGame(fw.world).set("Sys_Particles", 0);  // the pictures check the enemies, not the blood
  fw.world.kinds().add<WalkersWindowDriver>("WalkersWindowDriver");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<WalkersWindowDriver>(0, 0);
  driver->depth = -10000;
  driver->in = &fw.in;
  driver->shotFrame = fw.options.screenshotFrame;
  driver->outFile = std::string(shot) + ".txt";
  EXPECT_EQ(fw.run(), 0);
}

// The colour of the screen pixel that shows room pixel (rx, ry): two screen pixels a room pixel.
int atRoom(const Picture& pic, double rx, double ry) {
  return pic.at(static_cast<int>(rx * 2) + 1, static_cast<int>(ry * 2) + 1);
}

std::map<std::string, std::vector<double>> readState(const fs::path& file) {
  std::map<std::string, std::vector<double>> out;
  std::istringstream in(readAll(file.string()));
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream l(line);
    std::string name;
    l >> name;
    double v = 0;
    out[name];
    while (l >> v) out[name].push_back(v);
  }
  return out;
}

TEST(EndToEnd, TheRobotStompsAWalkerAndMeetsEveryEnemyInTheWalkersRoom) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("walkers");
  const int kFrame = 330;
  const std::string failed = testing_support::runUnderXvfb(
      dir,
      testing_support::childRunLine("WalkersWindowChild.PlaysTheFixtureRoom",
                                    {{kShotEnv, (dir / "shot.png").string()}, {kFrameEnv, std::to_string(kFrame)}}),
      120);
  ASSERT_TRUE(failed.empty()) << "the window run failed or timed out:\n" << failed;
  const fs::path log = dir / "log";

  const fs::path shot = dir / "shot.png";
  ASSERT_TRUE(fs::exists(shot)) << readAll(log);
  auto s = readState(shot.string() + ".txt");
  const std::string state = readAll(shot.string() + ".txt");
  ASSERT_EQ(s["stage"].size(), 1u) << state;
  EXPECT_EQ(s["stage"][0], 4) << "died once and came back\n" << state;
  // The stomp counted, the crush did not; both walkers are gone.
  EXPECT_EQ(s["killed"], (std::vector<double>{1})) << state;
  EXPECT_EQ(s["walkers"], (std::vector<double>{0, 0})) << state;
  EXPECT_EQ(s["deaths"], (std::vector<double>{1})) << state;
  EXPECT_GT(s["deathx"][0], 384) << "died beyond the slot\n" << state;
  // The push block fills the slot it fell into.
  EXPECT_EQ(s["block"], (std::vector<double>{336, 320})) << state;
  // The crawler has been down every side of its block, and is still by it.
  EXPECT_EQ(s["headings"], (std::vector<double>{0, 90, 180, 270})) << state;
  ASSERT_EQ(s["crawler"].size(), 2u) << state;
  EXPECT_LE(std::fabs(s["crawler"][0] - 208), 28) << state;
  EXPECT_LE(std::fabs(s["crawler"][1] - 176), 28) << state;
  // A star every 90 frames from frame 60 (the fourth in the picture's own frame), each turned
  // half a gap from the one before; the mortar has fired too.
  ASSERT_EQ(s["stars"].size(), 4u) << state;
  for (std::size_t i = 0; i < s["stars"].size(); ++i) EXPECT_NEAR(s["stars"][i], i % 2 ? 22.5 : 0, 1e-9) << i;
  EXPECT_GE(s["mortar"][0], 4) << state;

  Picture pic(shot);
  ASSERT_TRUE(pic.ok());
  const int bg = atRoom(pic, 100, 100);
  EXPECT_TRUE(testing_support::drawnInColoursOf("Spr_Enemy4", atRoom(pic, 580, 250))) << "the star turret's outline";
  EXPECT_FALSE(nearColour(atRoom(pic, 536, 120), bg)) << "the mortar on its shelf";
  EXPECT_FALSE(nearColour(atRoom(pic, 336, 300), bg)) << "the push block in the slot";
  EXPECT_TRUE(nearColour(atRoom(pic, 224, 300), bg)) << "no walker left where the first came from";
  ASSERT_EQ(s["patroller"].size(), 2u) << state;
  EXPECT_FALSE(nearColour(atRoom(pic, s["patroller"][0], s["patroller"][1] - 12), bg)) << "the patroller";
  EXPECT_FALSE(nearColour(atRoom(pic, s["crawler"][0], s["crawler"][1]), bg)) << "the crawler";
  fs::remove_all(dir);
}

}  // namespace
#endif
