// End to end: the fixture room Room_Fixture_Dasher (content/rooms/Room_Fixture_Dasher.tmj) played
// in the real SDL window under a virtual X display. The robot waits at the start until the dasher
// that shuttles down and up across its way has left the floor, runs under it, past the ghost
// generator (whose ghost follows it one second behind until it comes near the checkpoint) and on
// under the orb spinner, whose orbs catch it; it comes back at the checkpoint. The test runs this
// same program again under Xvfb: a first run steers the robot by what it sees and writes when each
// thing happened; further runs replay the same frames and take a picture at two of them, writing
// beside each where everything stands. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/core/globals.h"
#include "game/hazards/dasher.h"
#include "game/hazards/ghost.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/death.h"
#include "game/platformer/player.h"
#include "support/e2e.h"
#include "support/fixture_window.h"
#include "support/e2e_picture.h"

namespace {

using testing_support::Events;
using testing_support::everyEvent;
using testing_support::firstEvent;
using testing_support::nearColour;
using testing_support::Picture;
using testing_support::readAll;
using testing_support::readEvents;
using testing_support::runUnderXvfb;

namespace fs = std::filesystem;
namespace key = engine::input::key;

constexpr const char* kOutEnv = "QUORVEL_DASHER_WINDOW_OUT";
constexpr const char* kShotEnv = "QUORVEL_DASHER_WINDOW_SHOT";
constexpr const char* kShotFrameEnv = "QUORVEL_DASHER_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Dasher";
constexpr long kMaxFrames = 700;
constexpr double kStopX = 1000;  // where the robot stands under the orb spinner

// Steers the robot through the fixture by what it sees and writes one line per event:
// "<event> <frame> <numbers...>"; at the picture's frame, where everything stands.
class DasherDriver : public engine::Instance {
 public:
  engine::input::ScriptedInput* in = nullptr;
  std::ofstream out;
  long shotFrame = -1;

  void onStep() override {
    engine::World& w = world();
    const long f = static_cast<long>(w.frameCount());
    // The level's culling sleeps what lies far from the view: the driver keeps to its middle.
    x = w.view().x + w.view().w / 2;
    y = w.view().y + w.view().h / 2;
    auto* p = w.first<quorvel::oPlayer>();
    auto* dasher = w.first<quorvel::Obj_Enemy5>();
    auto* gen = w.first<quorvel::Obj_Enemy7_Generator>();
    auto* ghost = w.first<quorvel::Obj_Enemy7>();
    if (!dasher || !gen) return;
    watchDasher(*dasher, f);
    if (gen->recording() && !recorded_) recorded_ = true, out << "record " << f << ' ' << (p ? p->x : -1) << '\n';
    if (ghost) {
      if (!ghostSeen_) ghostSeen_ = true, out << "ghost " << f << ' ' << ghost->x << ' ' << ghost->y << '\n';
    } else if (ghostSeen_ && !ghostEnded_ && p) {
      ghostEnded_ = true;
      const auto* cp = w.nearest<quorvel::Obj_CheckPointOff>(p->x, p->y);
      out << "ghostend " << f << ' ' << p->x << ' '
          << (cp ? engine::pointDistance(p->x, p->y, cp->x, cp->y) : -1) << '\n';
      out << "follow " << late30_ << ' ' << late31_ << ' ' << elsewhere_ << '\n';
    }
    if (p) history_[f] = {p->x, p->y};

    switch (phase_) {
      case Phase::WaitDasher:
        // Off as soon as the dasher rises clear of the floor.
        if (dasher->moving && dasher->direction() == 90 && dasher->y < 200) {
          out << "go " << f << ' ' << dasher->y << '\n';
          in->hold(key::Right);
          phase_ = Phase::Run;
        }
        break;
      case Phase::Run:
        if (p && p->x > dasher->x + 40 && !passed_) passed_ = true, out << "pass " << f << ' ' << p->x << '\n';
        if (p && p->x >= kStopX) in->release(key::Right);
        if (!p) {
          in->releaseAll();
          dead(f);
          phase_ = Phase::AwaitRespawn;
        }
        break;
      case Phase::AwaitRespawn:
        if (p) {
          out << "respawn " << f << ' ' << p->x << ' ' << p->y << '\n';
          phase_ = Phase::Done;
          doneAt_ = f;
        }
        break;
      case Phase::Done:
        if (f >= doneAt_ + 10) {
          out << "done " << f << '\n';
          out.flush();
          w.endGame();
        }
        break;
    }
    if (p) last_ = {p->x, p->y};
    out.flush();
    if (f >= kMaxFrames) w.endGame();
  }

  // The ghost steps after the driver: where it went this frame is seen here.
  void onEndStep() override {
    engine::World& w = world();
    if (auto* g = w.first<quorvel::Obj_Enemy7>()) watchGhost(*g, static_cast<long>(w.frameCount()));
  }

  void onDraw() override {
    engine::World& w = world();
    if (static_cast<long>(w.frameCount()) != shotFrame) return;
    out << "shot_view " << w.view().x << ' ' << w.view().y << '\n';
    if (auto* p = w.first<quorvel::oPlayer>()) out << "shot_robot " << p->x << ' ' << p->y << '\n';
    if (auto* g = w.first<quorvel::Obj_Enemy7>()) out << "shot_ghost " << g->x << ' ' << g->y << ' ' << g->CanStart << '\n';
    if (auto* d = w.first<quorvel::Obj_Enemy5>()) out << "shot_dasher " << d->x << ' ' << d->y << '\n';
    if (auto* s = w.first<quorvel::Obj_Enemy6>()) out << "shot_spinner " << s->x << ' ' << s->y << '\n';
    w.with<quorvel::Obj_Enemy6_Orb>([&](quorvel::Obj_Enemy6_Orb& o) { out << "shot_orb " << o.x << ' ' << o.y << '\n'; });
    out.flush();
  }

 private:
  enum class Phase { WaitDasher, Run, AwaitRespawn, Done };
  struct Point {
    double x = 0, y = 0;
  };

  void watchDasher(const quorvel::Obj_Enemy5& d, long f) {
    if (d.direction() != heading_) {
      heading_ = d.direction();
      if (turns_++ < 4) out << "turn " << f << ' ' << d.x << ' ' << d.y << ' ' << heading_ << '\n';
    }
  }

  // The ghost's place against the robot's 30 and 31 frames before.
  void watchGhost(const quorvel::Obj_Enemy7& g, long f) {
    if (!g.CanStart) return;
    auto at = [&](long back) {
      auto it = history_.find(f - back);
      return it != history_.end() && it->second.x == g.x && it->second.y == g.y;
    };
    if (at(30)) ++late30_;
    else if (at(31)) ++late31_;
    else ++elsewhere_;
  }

  // The robot is gone: where it was, what killed it, and the nearest orb to that spot.
  void dead(long f) {
    engine::World& w = world();
    auto* marker = w.first<quorvel::Obj_PlayerDie>();
    double nearestOrb = 1e9;
    w.with<quorvel::Obj_Enemy6_Orb>([&](quorvel::Obj_Enemy6_Orb& o) {
      nearestOrb = std::min(nearestOrb, engine::pointDistance(o.x, o.y, last_.x, last_.y));
    });
    out << "death " << f << ' ' << last_.x << ' ' << last_.y << ' ' << (marker && marker->Type == "CrushSound") << ' '
        << nearestOrb << '\n';
  }

  Phase phase_ = Phase::WaitDasher;
  std::map<long, Point> history_;
  Point last_;
  double heading_ = -1;
  int turns_ = 0;
  bool recorded_ = false, ghostSeen_ = false, ghostEnded_ = false, passed_ = false;
  int late30_ = 0, late31_ = 0, elsewhere_ = 0;
  long doneAt_ = 0;
};

// The child: runs the fixture in a window, writing its events, and a picture at one frame when asked.
TEST(DasherWindowChild, PlaysTheFixture) {
  const char* outPath = std::getenv(kOutEnv);
  if (!outPath) GTEST_SKIP() << "runs only inside the window test";
  const char* shot = std::getenv(kShotEnv);
  const char* shotFrame = std::getenv(kShotFrameEnv);
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel dasher, orb spinner and echo ghost fixture", shot, shotFrame));
  ASSERT_TRUE(fw.open(kRoom));
  quorvel::saveGame(fw.world).set("Sys_Particles", 0);  // the pictures look at the enemies, not the blood
  fw.world.kinds().add<DasherDriver>("DasherDriver");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<DasherDriver>(0, 0);
  driver->depth = -20000;
  driver->in = &fw.in;
  driver->out.open(outPath);
  if (shot && shotFrame) driver->shotFrame = std::atol(shotFrame);
  EXPECT_EQ(fw.run(), 0);
}

// The colour of the screen pixel that shows room pixel (rx, ry) with the view at (vx, vy): two
// screen pixels a room pixel; -1 off the screen.
int atRoom(const Picture& pic, double vx, double vy, double rx, double ry) {
  const int sx = static_cast<int>((rx - vx) * 2) + 1, sy = static_cast<int>((ry - vy) * 2) + 1;
  if (sx < 0 || sy < 0 || sx >= 1280 || sy >= 720) return -1;
  return pic.at(sx, sy);
}

TEST(EndToEnd, TheRobotRunsUnderTheDasherIsFollowedByItsGhostAndCaughtByAnOrb) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("dasher");
  auto child = [&](const std::string& out, const std::string& shot, long frame) {
    std::vector<std::pair<std::string, std::string>> env = {{kOutEnv, (dir / out).string()}};
    if (!shot.empty()) env.insert(env.end(), {{kShotEnv, (dir / shot).string()}, {kShotFrameEnv, std::to_string(frame)}});
    return testing_support::childRunLine("DasherWindowChild.PlaysTheFixture", env);
  };

  // The run that steers: what happened, and when.
  std::string failed = runUnderXvfb(dir, child("events", "", 0), 240);
  ASSERT_TRUE(failed.empty()) << "the window run failed or timed out:\n" << failed;
  const auto ev = readEvents(dir / "events");
  SCOPED_TRACE(readAll(dir / "events"));

  // The dasher: 30 frames after the room starts it runs down from under the ceiling, stops on the
  // floor and turns back up, stops under the ceiling and turns down again.
  const auto turns = everyEvent(ev, "turn");  // frame, x, y, heading
  ASSERT_GE(turns.size(), 3u);
  EXPECT_EQ(turns[0][3], 270);  // placed heading down
  EXPECT_EQ(turns[1][2], 288);  // on the floor (its bottom edge on the floor's top at 320)
  EXPECT_EQ(turns[1][3], 90);
  EXPECT_EQ(turns[2][2], 32);  // under the ceiling
  EXPECT_EQ(turns[2][3], 270);
  EXPECT_EQ(turns[1][0], 30 + 32) << "its first run at frame 30, 256 px at 8 a frame, then the touch";
  EXPECT_EQ(turns[2][0] - turns[1][0], 20 + 32) << "20 frames' wait, then the same way up";

  // The robot went once the dasher had risen, and got under it alive.
  const auto go = firstEvent(ev, "go"), pass = firstEvent(ev, "pass");
  ASSERT_EQ(go.size(), 2u);
  ASSERT_EQ(pass.size(), 2u);
  EXPECT_GT(go[0], turns[1][0]);

  // The generator recorded as the robot came near, and one second later its ghost appeared where
  // the robot had been; it then ran 30 frames behind the robot (31 on its first lap) and nowhere
  // else, and ended when the robot came within 60 px of the checkpoint.
  const auto record = firstEvent(ev, "record"), ghost = firstEvent(ev, "ghost");
  ASSERT_EQ(record.size(), 2u);
  ASSERT_EQ(ghost.size(), 3u);
  EXPECT_EQ(ghost[0], record[0] + 30);
  const auto follow = firstEvent(ev, "follow");  // frames 30 late, 31 late, elsewhere
  ASSERT_EQ(follow.size(), 3u);
  EXPECT_EQ(follow[1], 30) << "its first lap";
  EXPECT_GT(follow[0], 10);
  EXPECT_EQ(follow[2], 0);
  const auto ghostEnd = firstEvent(ev, "ghostend");  // frame, robot x, its distance to the checkpoint
  ASSERT_EQ(ghostEnd.size(), 3u);
  EXPECT_LT(ghostEnd[2], 60);
  EXPECT_LT(ghostEnd[1], 704);

  // Under the spinner an orb caught it (a crush, an orb beside where it stood), and it came back at
  // the checkpoint 35 frames later.
  const auto death = firstEvent(ev, "death");  // frame, x, y, crush, nearest orb
  ASSERT_EQ(death.size(), 5u);
  EXPECT_GT(death[1], 864);
  EXPECT_EQ(death[3], 1);
  EXPECT_LT(death[4], 24);
  const auto respawn = firstEvent(ev, "respawn");
  ASSERT_EQ(respawn.size(), 3u);
  EXPECT_EQ(respawn[0], death[0] + 35);
  EXPECT_EQ(respawn[1], 720);  // the checkpoint's cell centre
  ASSERT_FALSE(firstEvent(ev, "done").empty());

  // Two pictures: the ghost following the robot, and the moment after the death.
  const long followShot = static_cast<long>(ghost[0]) + 40, deathShot = static_cast<long>(death[0]) + 2;
  failed = runUnderXvfb(dir, child("e1", "follow.png", followShot) + child("e2", "death.png", deathShot), 240);
  ASSERT_TRUE(failed.empty()) << "the picture runs failed or timed out:\n" << failed;
  const int background = engine::gfx::rgb(0x1a, 0x23, 0x33);
  {
    SCOPED_TRACE("following");
    const auto s = readEvents(dir / "e1");
    const auto view = firstEvent(s, "shot_view"), robot = firstEvent(s, "shot_robot"), g = firstEvent(s, "shot_ghost"),
               d = firstEvent(s, "shot_dasher");
    ASSERT_EQ(view.size(), 2u);
    ASSERT_EQ(robot.size(), 2u);
    ASSERT_EQ(g.size(), 3u);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_LT(g[0], robot[0] - 60) << "the ghost is well behind";
    Picture pic(dir / "follow.png");
    ASSERT_TRUE(pic.ok());
    EXPECT_FALSE(nearColour(atRoom(pic, view[0], view[1], robot[0], robot[1]), background)) << "the robot";
    EXPECT_FALSE(nearColour(atRoom(pic, view[0], view[1], g[0], g[1]), background)) << "the ghost";
    EXPECT_TRUE(nearColour(atRoom(pic, view[0], view[1], (g[0] + robot[0]) / 2, robot[1]), background))
        << "nothing between them";
    if (d[0] + 16 > view[0] && d[0] + 16 < view[0] + 640) {
      EXPECT_FALSE(nearColour(atRoom(pic, view[0], view[1], d[0] + 16, d[1] + 16), background)) << "the dasher";
    }
  }
  {
    SCOPED_TRACE("caught");
    const auto s = readEvents(dir / "e2");
    const auto view = firstEvent(s, "shot_view"), spinner = firstEvent(s, "shot_spinner");
    ASSERT_EQ(view.size(), 2u);
    ASSERT_EQ(spinner.size(), 2u);
    EXPECT_TRUE(firstEvent(s, "shot_robot").empty()) << "no robot between the death and the respawn";
    Picture pic(dir / "death.png");
    ASSERT_TRUE(pic.ok());
    EXPECT_FALSE(nearColour(atRoom(pic, view[0], view[1], spinner[0], spinner[1]), background)) << "the spinner";
    // The orbs round it that lie on the screen clear of the terrain.
    int orbsClear = 0, orbsSeen = 0;
    for (const auto& o : everyEvent(s, "shot_orb")) {
      const int c = atRoom(pic, view[0], view[1], o[0], o[1]);
      if (c < 0 || o[1] < 40 || o[1] > 312 || o[0] > 1240) continue;
      ++orbsClear;
      orbsSeen += !nearColour(c, background);
    }
    EXPECT_GE(orbsClear, 2);
    EXPECT_EQ(orbsSeen, orbsClear);
  }
  if (!std::getenv("QUORVEL_KEEP_E2E")) fs::remove_all(dir);
  else std::cout << "pictures kept in " << dir << "\n";
}

}  // namespace
#endif
