// End to end: in the fixture level Room_Fixture_Eyes, drawn by the real SDL window under a
// virtual X display, the robot runs under the green and blue eyes, which fire at it (the blue
// bullets bursting into splinters on the floor), stops under the red eye and is shot dead, comes
// back at the start, runs on past the eyes to the drone terminal, waits there for the drone's
// volley, jumps the bullet aimed at it and flees to the checkpoint, where the drone gives up. The test runs this same program
// again under Xvfb: a first run steers the robot by what it sees and writes when each thing
// happened; further runs replay the same frames and take a picture at those moments. Bounded in
// time; skipped without Xvfb.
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
#include <vector>

#include "engine/gfx/placeholder.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/hazards/turret_bullet.h"
#include "game/hazards/drone.h"
#include "game/hazards/eyes.h"
#include "game/platformer/checkpoints.h"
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

constexpr const char* kOutEnv = "QUORVEL_EYES_WINDOW_OUT";
constexpr const char* kShotEnv = "QUORVEL_EYES_WINDOW_SHOT";
constexpr const char* kShotFrameEnv = "QUORVEL_EYES_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Eyes";
constexpr long kMaxFrames = 1500;

constexpr double kRedEyeX = 816;       // the robot stops under it
constexpr double kWaitX = 1080;        // where the robot waits for the drone, out of the red eye's reach
constexpr double kCheckpointX = 1568;  // where it flees to, out of the terminal's reach
constexpr double kDodgeAhead = 64;     // px off that a bullet at head height makes the robot jump
constexpr double kDodgeHeight = 24;    // px between the bullet's and the robot's heights that count

// Steers the robot through the fixture by what it sees, and writes one line per event:
// "<event> <frame> <numbers...>". It is made after the room's instances, so it sees each frame's
// new bullets in their first step.
class EyesDriver : public engine::Instance {
 public:
  engine::input::ScriptedInput* in = nullptr;
  std::ofstream out;

  void onStep() override {
    engine::World& w = world();
    const long f = static_cast<long>(w.frameCount());
    watch(f);
    auto* p = w.first<quorvel::oPlayer>();
    if (!p && alive_) {
      alive_ = false;
      in->releaseAll();
      const auto* marker = w.first<quorvel::Obj_PlayerDie>();
      // The frame of the death, from the time the marker has left.
      const double died =
          marker ? f - (quorvel::Obj_PlayerDie::kRespawnFrames - marker->timer[quorvel::Obj_PlayerDie::kRespawnTimer]) : f;
      out << "death " << died << ' ' << lastX_ << ' ' << (marker && marker->Type == "CrushSound") << '\n';
      clearCheck_ = f + 1;
    }
    if (f == clearCheck_) {
      out << "cleared " << f << ' ' << w.count<quorvel::Obj_BulletTurret>() + w.count<quorvel::Obj_BulletDivisionBlue>()
          << '\n';
    }
    if (p && !alive_) {
      alive_ = true;
      out << "respawn " << f << ' ' << p->x << '\n';
      if (phase_ == Phase::RunToRed || phase_ == Phase::WaitUnderRed) phase_ = Phase::RunToTerminal;
    }
    if (p) {
      lastX_ = p->x;
      steer(*p, f);
    }
    if (phase_ == Phase::Done && f >= doneAt_ + 20) {
      out << "end " << f << '\n';
      out.flush();
      w.endGame();
    }
    if (f >= kMaxFrames) w.endGame();
  }

  // Where the view stands as the frame is drawn: the pictures are read through it.
  void onDraw() override {
    const engine::View& v = world().view();
    out << "view " << world().frameCount() << ' ' << v.x << ' ' << v.y << '\n';
    if (const auto* d = world().first<quorvel::Obj_GuidedTurret>())
      out << "dronepos " << world().frameCount() << ' ' << d->x << ' ' << d->y << '\n';
  }

  // It has no shape, so the level's culling sees it as its point: kept at the view's centre, it
  // stays awake wherever the robot goes.
  void onEndStep() override {
    const engine::View& v = world().view();
    x = v.x + v.w / 2;
    y = v.y + v.h / 2;
  }

 private:
  enum class Phase { RunToRed, WaitUnderRed, RunToTerminal, WaitVolley, Dodge, Flee, Rest, Done };

  void runTo(quorvel::oPlayer& p, double x, Phase next) {
    if (p.x < x) {
      in->hold(key::Right);
    } else {
      in->release(key::Right);
      phase_ = next;
    }
  }

  void steer(quorvel::oPlayer& p, long f) {
    engine::World& w = world();
    switch (phase_) {
      case Phase::RunToRed:
        runTo(p, kRedEyeX - 20, Phase::WaitUnderRed);
        break;
      case Phase::WaitUnderRed:
        break;
      case Phase::RunToTerminal:
        runTo(p, kWaitX, Phase::WaitVolley);
        break;
      case Phase::WaitVolley:
        if (w.count<quorvel::Obj_Enemy9_Bullet>() >= 5) {
          auto* d = w.first<quorvel::Obj_GuidedTurret>();
          out << "volley " << f << ' ' << w.count<quorvel::Obj_Enemy9_Bullet>() << ' ' << (d ? d->x : -1) << ' '
              << (d ? d->y : -1) << ' ' << p.x << '\n';
          phase_ = Phase::Dodge;
        }
        break;
      case Phase::Dodge:
        dodge(p, f);
        break;
      case Phase::Flee:
        runTo(p, kCheckpointX + 12, Phase::Rest);
        break;
      case Phase::Rest:
        if (!w.exists<quorvel::Obj_GuidedTurret>()) {
          out << "drone_end " << f << ' ' << p.x << ' ' << w.count<quorvel::Obj_CheckPointOn>() << '\n';
          phase_ = Phase::Done;
          doneAt_ = f;
        }
        break;
      case Phase::Done:
        break;
    }
  }

  // The volley is aimed where the robot stood when it was fired, and its bullets fly through walls:
  // the robot jumps over the one coming at it at head height, lands, and only then flees.
  void dodge(quorvel::oPlayer& p, long f) {
    engine::World& w = world();
    if (jumpedAt_ < 0) {
      for (engine::Instance* b : w.all(w.kinds().id<quorvel::Obj_Enemy9_Bullet>())) {
        const double ahead = (b->x - p.x) * (b->hspeed() < 0 ? 1 : -1);  // px until it reaches the robot
        if (std::abs(b->y - p.y) < kDodgeHeight && ahead > 0 && ahead < kDodgeAhead) {
          in->hold(key::Space);
          jumpedAt_ = f;
          out << "dodge " << f << ' ' << p.x << ' ' << b->x << ' ' << b->y << '\n';
          break;
        }
      }
    } else if (f > jumpedAt_ + 4 && p.onGround) {
      in->release(key::Space);
      phase_ = Phase::Flee;
    }
  }

  // What came into the room this frame: eye bullets by colour, splinters, drones.
  void watch(long f) {
    engine::World& w = world();
    for (engine::Instance* i : w.all(w.kinds().id<quorvel::Obj_BulletTurret>())) {
      if (!seen_.insert(i->id()).second) continue;
      const std::string& col = static_cast<quorvel::Obj_BulletTurret*>(i)->col;
      if (colours_.insert(col).second) out << "bullet_" << col << ' ' << f << ' ' << i->x << ' ' << i->y << '\n';
    }
    for (engine::Instance* i : w.all(w.kinds().id<quorvel::Obj_BulletDivisionBlue>()))
      if (seen_.insert(i->id()).second && ++splinters_ == 1)
        out << "splinter " << f << ' ' << i->x << ' ' << i->y << '\n';
    const int drones = w.count<quorvel::Obj_GuidedTurret>();
    if (drones > 1) out << "two_drones " << f << '\n';
    for (engine::Instance* i : w.all(w.kinds().id<quorvel::Obj_GuidedTurret>()))
      if (seen_.insert(i->id()).second)
        out << "drone " << f << ' ' << i->xstart << ' ' << i->ystart << ' ' << i->depth << '\n';
  }

  Phase phase_ = Phase::RunToRed;
  bool alive_ = true;
  long clearCheck_ = -1, doneAt_ = 0, jumpedAt_ = -1;
  double lastX_ = 0;
  int splinters_ = 0;
  std::set<engine::InstanceId> seen_;
  std::set<std::string> colours_;
};

// The child: runs the fixture in a window, writing its events, and a picture at one frame when asked.
TEST(EyesWindowChild, PlaysTheFixture) {
  const char* outPath = std::getenv(kOutEnv);
  if (!outPath) GTEST_SKIP() << "runs only inside the window test";
  const char* shot = std::getenv(kShotEnv);
  const char* shotFrame = std::getenv(kShotFrameEnv);
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel eyes and drone fixture", shot, shotFrame));
  ASSERT_TRUE(fw.open(kRoom));
  fw.world.kinds().add<EyesDriver>("EyesDriver");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<EyesDriver>(0, 0);
  driver->in = &fw.in;
  driver->out.open(outPath);
  driver->out << std::unitbuf;  // every line on disk at once, whatever ends the run
  EXPECT_EQ(fw.run(), 0);
}

// The events of a run: name -> the numbers of each line with that name.
std::multimap<std::string, std::vector<double>> readEvents(const fs::path& p) {
  std::multimap<std::string, std::vector<double>> out;
  std::istringstream all(readAll(p));
  std::string line;
  while (std::getline(all, line)) {
    std::istringstream ls(line);
    std::string name;
    ls >> name;
    std::vector<double> nums;
    double v = 0;
    while (ls >> v) nums.push_back(v);
    out.emplace(name, nums);
  }
  return out;
}

std::vector<double> first(const std::multimap<std::string, std::vector<double>>& ev, const std::string& name) {
  auto it = ev.find(name);
  return it == ev.end() ? std::vector<double>{} : it->second;
}

TEST(EndToEnd, TheEyesShootTheRobotAndTheDroneHuntsItToTheCheckpoint) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("eyes");
  auto runChildren = [&](const std::string& lines) { return testing_support::runUnderXvfb(dir, lines, 240); };
  auto child = [&](const std::string& out, const std::string& shot, long frame) {
    std::vector<std::pair<std::string, std::string>> env = {{kOutEnv, (dir / out).string()}};
    if (!shot.empty()) env.insert(env.end(), {{kShotEnv, (dir / shot).string()}, {kShotFrameEnv, std::to_string(frame)}});
    return testing_support::childRunLine("EyesWindowChild.PlaysTheFixture", env);
  };

  // The run that steers: what happened, and when.
  std::string failed = runChildren(child("events", "", 0));
  ASSERT_TRUE(failed.empty()) << "the window run failed or timed out:\n" << failed;
  const auto ev = readEvents(dir / "events");
  std::string story;  // the events but the views, for the failure messages
  {
    std::istringstream all(readAll(dir / "events"));
    for (std::string line; std::getline(all, line);)
      if (line.rfind("view ", 0) != 0 && line.rfind("dronepos ", 0) != 0) story += line + "\n";
  }
  SCOPED_TRACE(story);

  // Each eye fired, from where it hangs; the blue bullets split.
  const auto green = first(ev, "bullet_green"), blue = first(ev, "bullet_blue"), red = first(ev, "bullet_red");
  ASSERT_EQ(green.size(), 3u);
  ASSERT_EQ(blue.size(), 3u);
  ASSERT_EQ(red.size(), 3u);
  EXPECT_EQ(green[1], 304);
  EXPECT_EQ(blue[1], 560);
  EXPECT_EQ(red[1], 816);
  const auto splinter = first(ev, "splinter");
  ASSERT_EQ(splinter.size(), 3u);
  EXPECT_GT(splinter[0], blue[0]);

  // Dead under the red eye, crushed; every eye bullet and splinter gone with the robot.
  const auto death = first(ev, "death");  // frame, x, crushed
  ASSERT_EQ(death.size(), 3u);
  EXPECT_NEAR(death[1], kRedEyeX, 32);
  EXPECT_EQ(death[2], 1);
  const auto cleared = first(ev, "cleared");
  ASSERT_EQ(cleared.size(), 2u);
  EXPECT_EQ(cleared[1], 0);
  const auto respawn = first(ev, "respawn");
  ASSERT_EQ(respawn.size(), 2u);
  EXPECT_EQ(respawn[0], death[0] + 35);
  EXPECT_EQ(respawn[1], 688) << "at the checkpoint passed before the red eye";

  // The drone: one, 20 px above the terminal, its volley of five, its end at the checkpoint.
  const auto drone = first(ev, "drone");  // frame, x, y, depth
  ASSERT_EQ(drone.size(), 4u);
  EXPECT_GT(drone[0], respawn[0]);
  EXPECT_EQ(drone[1], 1248);
  EXPECT_EQ(drone[2], 268);
  EXPECT_EQ(drone[3], -2000);
  EXPECT_TRUE(first(ev, "two_drones").empty());
  const auto volley = first(ev, "volley");  // frame, bullets, drone x, drone y, robot x
  ASSERT_EQ(volley.size(), 5u);
  EXPECT_EQ(volley[1], 5);
  const auto dodge = first(ev, "dodge");  // frame, robot x, bullet x, y: the jump over the volley
  ASSERT_EQ(dodge.size(), 4u);
  EXPECT_GE(dodge[0], volley[0]);
  const auto end = first(ev, "drone_end");  // frame, robot x, reached checkpoints
  ASSERT_EQ(end.size(), 3u);
  EXPECT_GT(end[0], volley[0]);
  EXPECT_GE(end[1], kCheckpointX);
  EXPECT_EQ(end[2], 1);
  ASSERT_FALSE(first(ev, "end").empty());
  EXPECT_EQ(ev.count("death"), 1u) << "the robot died once, under the red eye";

  // The same frames again, each stopped for a picture.
  const long splitShot = static_cast<long>(splinter[0]) + 3, deathShot = static_cast<long>(death[0]) + 2,
             volleyShot = static_cast<long>(volley[0]) + 2, flightShot = static_cast<long>(drone[0]) + 8;
  failed = runChildren(child("e1", "split.png", splitShot) + child("e2", "death.png", deathShot) +
                       child("e3", "volley.png", volleyShot) + child("e4", "flight.png", flightShot));
  ASSERT_TRUE(failed.empty()) << "the picture runs failed or timed out:\n" << failed;

  const int background = engine::gfx::rgb(0x1a, 0x23, 0x33);
  // The screen pixel that shows room point (rx, ry) with the view at v: two screen pixels a room
  // pixel. Off the screen: the background.
  struct ViewAt {
    double x, y;
  };
  std::map<long, ViewAt> views, drones;  // frame -> the view it was drawn with, where the drone was
  for (auto [it, stop] = ev.equal_range("view"); it != stop; ++it)
    if (it->second.size() == 3) views[static_cast<long>(it->second[0])] = ViewAt{it->second[1], it->second[2]};
  for (auto [it, stop] = ev.equal_range("dronepos"); it != stop; ++it)
    if (it->second.size() == 3) drones[static_cast<long>(it->second[0])] = ViewAt{it->second[1], it->second[2]};
  auto atRoom = [&](const Picture& pic, ViewAt v, double rx, double ry) {
    const int sx = static_cast<int>((rx - v.x) * 2) + 1, sy = static_cast<int>((ry - v.y) * 2) + 1;
    return sx < 0 || sy < 0 || sx >= pic.w() || sy >= pic.h() ? background : pic.at(sx, sy);
  };
  // Pixels of a room rectangle that are not background.
  auto marks = [&](const Picture& pic, ViewAt vx, double x1, double y1, double x2, double y2) {
    int n = 0;
    for (double y = y1; y <= y2; y += 1)
      for (double x = x1; x <= x2; x += 1) n += !nearColour(atRoom(pic, vx, x, y), background);
    return n;
  };
  {
    Picture pic(dir / "split.png");
    ASSERT_TRUE(pic.ok());
    const ViewAt vx = views[splitShot];
    // The splinters and the dust of the blue bullet's hit, above the floor where it struck.
    EXPECT_GT(marks(pic, vx, splinter[1] - 40, splinter[2] - 60, splinter[1] + 40, 318), 8);
    // The three eyes hang where they were placed.
    for (double ex : {304.0, 560.0})
      EXPECT_FALSE(nearColour(atRoom(pic, vx, ex, 144), background)) << ex;
  }
  {
    Picture pic(dir / "death.png");
    ASSERT_TRUE(pic.ok());
    const ViewAt vx = views[deathShot];
    // The red eye, and blood round where the robot stood.
    EXPECT_FALSE(nearColour(atRoom(pic, vx, kRedEyeX, 144), background));
    EXPECT_GT(marks(pic, vx, death[1] - 14, 290, death[1] + 14, 318), 3);
  }
  {
    Picture pic(dir / "volley.png");
    ASSERT_TRUE(pic.ok());
    const ViewAt vx = views[volleyShot];
    // The terminal on its first frame, read at the corner of it farthest from the drone: the drone
    // fires from close by and is drawn in front of it, and the volley leaves from the drone.
    ASSERT_TRUE(drones.count(volleyShot));
    const ViewAt d = drones[volleyShot];
    ViewAt corner{0, 0};
    double farthest = -1;
    for (double cx : {1248.0 + 6, 1248.0 + 32 - 6})
      for (double cy : {288.0 + 6, 288.0 + 32 - 6})
        if (const double gap = std::hypot(cx - d.x, cy - d.y); gap > farthest) {
          farthest = gap;
          corner = ViewAt{cx, cy};
        }
    ASSERT_TRUE(std::abs(corner.x - d.x) > 12 || std::abs(corner.y - d.y) > 8) << "the drone hides the terminal";
    EXPECT_TRUE(testing_support::drawnInColoursOf("Spr_GuidedTurret_Terminal", atRoom(pic, vx, corner.x, corner.y)))
        << std::hex << atRoom(pic, vx, corner.x, corner.y) << std::dec << " at " << corner.x << ' ' << corner.y;
    // The drone, where it fired from, when that is on screen.
    if (volley[3] < vx.y + 352) {
      EXPECT_GT(marks(pic, vx, volley[2] - 8, volley[3] - 4, volley[2] + 8, volley[3] + 4), 8);
    }
  }
  {
    Picture pic(dir / "flight.png");
    ASSERT_TRUE(pic.ok());
    const ViewAt vx = views[flightShot];
    ASSERT_TRUE(drones.count(flightShot));
    const ViewAt d = drones[flightShot];
    // The drone on its attack run, and its signal drawn 36 px above it.
    EXPECT_GT(marks(pic, vx, d.x - 8, d.y - 4, d.x + 8, d.y + 4), 8);
    EXPECT_GT(marks(pic, vx, d.x - 6, d.y - 36 - 4, d.x + 6, d.y - 36 + 4), 3);
  }
  if (!std::getenv("QUORVEL_KEEP_E2E")) fs::remove_all(dir);
  else std::cout << "pictures kept in " << dir << "\n";
}

}  // namespace
#endif
