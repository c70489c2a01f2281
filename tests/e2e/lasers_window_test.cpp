// End to end: the fixture level Room_Fixture_Lasers, drawn by the real SDL window under a virtual
// X display. Its floor runs through nine segments, each with one hazard: the laser turret, the
// thunder port, the hyper laser, the shock-wave generator, the four flame throwers and the
// mirrored acid gun. The robot walks into each one with scripted input and waits there until it
// is killed; when it is back at the start the test carries it to the next segment. A first run
// writes each death (segment, frame, place, the marker's Type); two more runs replay the same
// frames and take a picture of the laser's ray and of the hyper laser firing. Bounded in time;
// skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/hazards/lasers.h"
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

constexpr const char* kOutEnv = "QUORVEL_LASERS_WINDOW_OUT";
constexpr const char* kShotEnv = "QUORVEL_LASERS_WINDOW_SHOT";
constexpr const char* kShotFrameEnv = "QUORVEL_LASERS_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Lasers";
constexpr long kMaxFrames = 3000;

// The room's segments: each starts at kFirst + 400 i, its hazard 240 to 300 px in.
constexpr double kFirst = 128, kSegment = 400, kFloorY = 312;
constexpr int kSegments = 9;
// Where the robot stops to wait in each segment, from its start.
constexpr double kStand[kSegments] = {16, 150, 240, 200, 170, 200, 200, 200, 60};
// The death each hazard gives: 1 a crush, 2 a burn.
constexpr int kDeath[kSegments] = {1, 2, 2, 1, 2, 2, 2, 2, 2};

// Carries the robot to each segment and lets it walk in; writes one line per event:
// "<event> <frame> <numbers...>". It runs at the start of every frame, as an engine module beside
// the instances, so the level's culling, which freezes what lies far from the view, never stops it.
class LasersDriver : public engine::Overlay {
 public:
  engine::input::ScriptedInput* in = nullptr;
  std::ofstream out;

  void input(engine::World& w) override {
    const long f = static_cast<long>(w.frameCount());
    auto* p = w.first<quorvel::oPlayer>();
    const double x0 = kFirst + kSegment * segment_;
    switch (phase_) {
      case Phase::Carry:
        if (p && p->onGround) {
          // Wake the floor and the hazard where it lands before the view gets there.
          w.activateRegion(x0 - 400, 0, kSegment + 800, w.roomHeight(), true);
          p->x = x0 + 16;
          p->y = kFloorY;
          out << "segment " << f << ' ' << segment_ << std::endl;
          phase_ = Phase::Walk;
        }
        break;
      case Phase::Walk:
        if (!p) break;
        if (p->x < x0 + kStand[segment_]) in->hold(key::Right);
        else in->release(key::Right);
        lastX_ = p->x;
        break;
    }
    if (phase_ == Phase::Walk && !p) {
      if (auto* marker = w.first<quorvel::Obj_PlayerDie>()) {
        in->releaseAll();
        const auto kind = quorvel::deathKindFromType(marker->Type);
        const int type = kind == quorvel::DeathKind::Crush ? 1 : kind == quorvel::DeathKind::Burn ? 2 : 0;
        out << "death " << f << ' ' << segment_ << ' ' << lastX_ << ' ' << type << std::endl;
        if (++segment_ == kSegments) {
          out << "done " << f << std::endl;
          out.flush();
          w.endGame();
          return;
        }
        phase_ = Phase::Carry;
      }
    }
    // What the pictures look for: the laser's ray (drawn in the frame before this step) and the
    // hyper laser firing.
    if (auto* laser = w.first<quorvel::Obj_Laser>(); laser && laser->rayCast() && !rayLogged_) {
      rayLogged_ = true;
      out << "ray " << f << ' ' << laser->x << ' ' << laser->y << ' ' << laser->rayEndX() << ' ' << laser->rayEndY()
          << ' ' << w.view().x << ' ' << w.view().y << std::endl;
    }
    const engine::View& v = w.view();
    if (auto* hyper = w.first<quorvel::Obj_HyperLaser>(); hyper && hyper->Attacking == 1 && hyper->Energy >= 60 &&
                                                           hyper->x > v.x + 40 && hyper->x < v.x + v.w - 40 && !fireLogged_) {
      fireLogged_ = true;
      out << "fire " << f << ' ' << hyper->x << ' ' << hyper->y << ' ' << hyper->PointY << ' ' << w.view().x << ' '
          << w.view().y << std::endl;
    }
    if (f >= kMaxFrames) w.endGame();
  }

 private:
  enum class Phase { Carry, Walk };
  Phase phase_ = Phase::Carry;
  int segment_ = 0;
  double lastX_ = 0;
  bool rayLogged_ = false, fireLogged_ = false;
};

// The child: runs the fixture in a window, writing its events, and a picture at one frame when asked.
TEST(LasersWindowChild, PlaysTheFixture) {
  const char* outPath = std::getenv(kOutEnv);
  if (!outPath) GTEST_SKIP() << "runs only inside the window test";
  const char* shot = std::getenv(kShotEnv);
  const char* shotFrame = std::getenv(kShotFrameEnv);
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel lasers and flames fixture", shot, shotFrame));
  ASSERT_TRUE(fw.open(kRoom));
  ASSERT_TRUE(fw.start());
  LasersDriver driver;
  driver.in = &fw.in;
  driver.out.open(outPath);
  fw.world.addOverlay(&driver);
  EXPECT_EQ(fw.run(), 0);
  fw.world.removeOverlay(&driver);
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

// The colour at a room point with the view's corner at (vx, vy): two screen pixels a room pixel.
int atRoom(const Picture& pic, double rx, double ry, double vx, double vy) {
  return pic.at(static_cast<int>((rx - vx) * 2) + 1, static_cast<int>((ry - vy) * 2) + 1);
}

TEST(EndToEnd, EachLaserFlameAndAcidHazardKillsTheRobotAsItShould) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("lasers");
  auto runChildren = [&](const std::string& lines) { return testing_support::runUnderXvfb(dir, lines, 240); };
  auto child = [&](const std::string& out, const std::string& shot, long frame) {
    std::vector<std::pair<std::string, std::string>> env = {{kOutEnv, (dir / out).string()}};
    if (!shot.empty()) env.insert(env.end(), {{kShotEnv, (dir / shot).string()}, {kShotFrameEnv, std::to_string(frame)}});
    return testing_support::childRunLine("LasersWindowChild.PlaysTheFixture", env);
  };

  std::string failed = runChildren(child("events", "", 0));
  ASSERT_TRUE(failed.empty()) << "the window run failed or timed out:\n" << failed;
  const auto ev = readEvents(dir / "events");
  SCOPED_TRACE(readAll(dir / "events"));

  // One death in each segment, by its own hazard, of the kind that hazard gives.
  std::vector<std::vector<double>> deaths;  // frame, segment, x, type
  for (auto [it, end] = ev.equal_range("death"); it != end; ++it) deaths.push_back(it->second);
  ASSERT_EQ(deaths.size(), static_cast<std::size_t>(kSegments));
  for (int i = 0; i < kSegments; ++i) {
    SCOPED_TRACE("segment " + std::to_string(i));
    EXPECT_EQ(deaths[i][1], i);
    EXPECT_EQ(deaths[i][3], kDeath[i]);
    const double x0 = kFirst + kSegment * i;
    EXPECT_GE(deaths[i][2], x0) << "died in its own segment";
    EXPECT_LT(deaths[i][2], x0 + kSegment);
  }
  ASSERT_FALSE(first(ev, "done").empty());
  const auto ray = first(ev, "ray");  // frame, turret x, y, ray end x, y, view x, y
  ASSERT_EQ(ray.size(), 7u);
  const auto fire = first(ev, "fire");  // frame, emitter x, y, far corner y, view x, y
  ASSERT_EQ(fire.size(), 6u);
  EXPECT_EQ(fire[3], 320) << "the beam reaches down to the floor";

  failed = runChildren(child("e1", "ray.png", static_cast<long>(ray[0])) +
                       child("e2", "fire.png", static_cast<long>(fire[0]) + 2));
  ASSERT_TRUE(failed.empty()) << "the picture runs failed or timed out:\n" << failed;

  const int background = engine::gfx::rgb(0x1a, 0x23, 0x33);
  {
    Picture pic(dir / "ray.png");
    ASSERT_TRUE(pic.ok());
    // The red ray a little way out of the turret, toward where it ended.
    const double tx = ray[1] + (ray[3] - ray[1]) * 0.25, ty = ray[2] + (ray[4] - ray[2]) * 0.25;
    int reddish = 0;
    for (int dy = -6; dy <= 6; ++dy)
      for (int dx = -6; dx <= 6; ++dx) {
        const int c = atRoom(pic, tx + dx, ty + dy, ray[5], ray[6]);
        reddish += engine::gfx::colourRed(c) > engine::gfx::colourBlue(c) + 60;
      }
    EXPECT_GT(reddish, 0) << std::hex << atRoom(pic, tx, ty, ray[5], ray[6]);
  }
  {
    Picture pic(dir / "fire.png");
    ASSERT_TRUE(pic.ok());
    // The beam fills its band from the emitter down to the floor; beside the band the background.
    EXPECT_FALSE(nearColour(atRoom(pic, fire[1], 200, fire[4], fire[5]), background));
    EXPECT_FALSE(nearColour(atRoom(pic, fire[1] - 24, 280, fire[4], fire[5]), background));
    EXPECT_TRUE(nearColour(atRoom(pic, fire[1] + 60, 200, fire[4], fire[5]), background));
  }
  if (!std::getenv("QUORVEL_KEEP_E2E")) fs::remove_all(dir);
  else std::cout << "pictures kept in " << dir << "\n";
}

}  // namespace
#endif
