// End to end: in the fixture level Room_Fixture_Saws, drawn by the real SDL window under a
// virtual X display, the robot runs into the floor saw (blood), then jumps it and walks into the
// lava pit (dust), then jumps both and waits by the missile launcher until its missile homes in
// and kills it (blood). Meanwhile the circle, shaft and shelf saws run, the shelf saw shatters
// with the push block in its way, and the arrow shooter's arrows stick in the shelf. The test
// runs this same program again under Xvfb: a first run steers the robot and writes when each
// thing happened; a second run replays the same frames and takes a picture while the missile
// homes. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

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
#include "game/core/save_keys.h"
#include "game/hazards/arrows.h"
#include "game/hazards/saws.h"
#include "game/platformer/controller.h"
#include "game/platformer/death.h"
#include "game/platformer/particles.h"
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

constexpr const char* kOutEnv = "QUORVEL_SAWS_WINDOW_OUT";
constexpr const char* kShotEnv = "QUORVEL_SAWS_WINDOW_SHOT";
constexpr const char* kShotFrameEnv = "QUORVEL_SAWS_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Saws";
constexpr long kMaxFrames = 900;

// Where the room's things stand (content/rooms/Room_Fixture_Saws.tmj).
constexpr double kJumpSawAt = 130;   // a running jump from here clears the floor saw
constexpr double kJumpLavaAt = 288;  // and from here the lava pit (x 320 to 383)
constexpr double kWaitAt = 470;      // by the missile launcher

// Steers the robot, one life after another, and writes one line per event:
// "<event> <frame> <numbers...>".
class SawsDriver : public engine::Instance {
 public:
  engine::input::ScriptedInput* in = nullptr;
  std::ofstream out;

  void onStep() override {
    engine::World& w = world();
    const long f = static_cast<long>(w.frameCount());
    auto* p = w.first<quorvel::oPlayer>();
    watch(f);
    if (!p) {
      in->releaseAll();
      if (auto* marker = w.first<quorvel::Obj_PlayerDie>(); marker && marker->id() != lastMarker_) {
        lastMarker_ = marker->id();
        auto* ctl = w.first<quorvel::Obj_Controller>();
        out << "death " << f << ' ' << (marker->Type == "CrushSound" ? 1 : marker->Type == "BurnSound" ? 2 : 0) << ' '
            << lastX_ << ' ' << lastY_ << ' ' << w.count<quorvel::oBlood>() << ' ' << w.count<quorvel::oParticle>()
            << ' ' << (ctl ? ctl->Deaths : -1) << ' ' << missilesSeen_.size() << '\n';
        ++deaths_;
        jumps_ = 0;
        framesInJump_ = 0;
        if (deaths_ >= 3) endAt_ = f + 40;  // past the respawn
      }
    } else {
      lastX_ = p->x;
      lastY_ = p->y;
      steer(*p);
    }
    if (endAt_ > 0 && f >= endAt_) w.endGame();
    if (f >= kMaxFrames) w.endGame();
  }

  // What a life does: the first runs straight on, the second jumps the saw, the third jumps the
  // saw and the lava and waits by the launcher.
  void steer(quorvel::oPlayer& p) {
    const int wantJumps = deaths_ == 0 ? 0 : deaths_ == 1 ? 1 : 2;
    const double at = jumps_ == 0 ? kJumpSawAt : kJumpLavaAt;
    if (framesInJump_ > 0) {
      // A full jump: the key held 14 frames.
      if (++framesInJump_ > 14) {
        in->release(key::Space);
        framesInJump_ = 0;
      }
    } else if (jumps_ < wantJumps && p.onGround && p.x >= at) {
      in->hold(key::Space);
      framesInJump_ = 1;
      ++jumps_;
    }
    if (deaths_ >= 2 && jumps_ == 2 && p.onGround && p.x >= kWaitAt && framesInJump_ == 0) in->release(key::Right);
    else if (deaths_ < 3) in->hold(key::Right);
  }

  // Notes each missile once and the first frame one homes, and writes where things stand at the
  // picture's frame.
  void watch(long f) {
    engine::World& w = world();
    w.with<quorvel::Obj_Misil>([&](quorvel::Obj_Misil& m) {
      missilesSeen_.insert(m.id());
      if (m.Offline == 0 && !homed_) {
        homed_ = true;
        out << "homing " << f << ' ' << m.x << ' ' << m.y << '\n';
      }
    });
    if (!shelfGone_ && !w.exists<quorvel::oPushBlock>()) {
      shelfGone_ = true;
      out << "shattered " << f << ' ' << w.count<quorvel::Obj_Sierra>() << ' ' << w.count<quorvel::Obj_ParticleSierra>()
          << '\n';
    }
    if (f == shotFrame) {
      out << "shot " << f << '\n';
      int n = 0;
      for (engine::Instance* s : w.all(w.kinds().id<quorvel::Obj_Sierra>())) {
        auto* saw = static_cast<quorvel::Obj_Sierra*>(s);
        out << "saw" << n++ << ' ' << saw->x << ' ' << saw->y << ' ' << saw->CheckDraw << '\n';
      }
      if (auto* m = w.first<quorvel::Obj_Misil>()) out << "missile " << m->x << ' ' << m->y << '\n';
      out << "arrows " << w.count<quorvel::Obj_Arrow>() << ' ' << stuckArrows() << '\n';
    }
  }

  int stuckArrows() {
    int n = 0;
    world().with<quorvel::Obj_Arrow>([&](quorvel::Obj_Arrow& a) { n += a.CanDmg == 0; });
    return n;
  }

  long shotFrame = -1;

 private:
  int deaths_ = 0, jumps_ = 0, framesInJump_ = 0;
  long endAt_ = 0;
  double lastX_ = 0, lastY_ = 0;
  bool homed_ = false, shelfGone_ = false;
  engine::InstanceId lastMarker_ = engine::kNoone;
  std::set<engine::InstanceId> missilesSeen_;
};

// The child: runs the fixture in a window, writing its events, and a picture at one frame when asked.
TEST(SawsWindowChild, PlaysTheFixture) {
  const char* outPath = std::getenv(kOutEnv);
  if (!outPath) GTEST_SKIP() << "runs only inside the window test";
  const char* shot = std::getenv(kShotEnv);
  const char* shotFrame = std::getenv(kShotFrameEnv);
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel saws fixture", shot, shotFrame, /*quitAfterShot=*/false));
  ASSERT_TRUE(fw.open(kRoom));
  fw.world.kinds().add<SawsDriver>("SawsDriver");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<SawsDriver>(0, 0);
  driver->in = &fw.in;
  driver->out.open(outPath);
  if (shot && shotFrame) driver->shotFrame = std::atoi(shotFrame);
  EXPECT_EQ(fw.run(), 0);
}

// The events of a run: name -> the numbers of each line with that name, in order.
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

std::vector<std::vector<double>> all(const std::multimap<std::string, std::vector<double>>& ev, const std::string& name) {
  std::vector<std::vector<double>> out;
  for (auto [it, end] = ev.equal_range(name); it != end; ++it) out.push_back(it->second);
  return out;
}

// The colour at a room point: the screen shows two pixels a room pixel.
int atRoom(const Picture& pic, double rx, double ry) {
  return pic.at(static_cast<int>(rx * 2) + 1, static_cast<int>(ry * 2) + 1);
}

TEST(EndToEnd, TheRobotDiesOnASawInLavaAndByAMissileInTheSawsRoom) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("saws");
  auto run = [&](const std::string& out, const std::string& shot, long frame) {
    std::vector<std::pair<std::string, std::string>> env = {{kOutEnv, (dir / out).string()}};
    if (!shot.empty()) env.insert(env.end(), {{kShotEnv, (dir / shot).string()}, {kShotFrameEnv, std::to_string(frame)}});
    return testing_support::runUnderXvfb(dir, testing_support::childRunLine("SawsWindowChild.PlaysTheFixture", env), 120);
  };

  // The run that steers: what happened, and when.
  std::string failed = run("events", "", 0);
  ASSERT_TRUE(failed.empty()) << "the window run failed or timed out:\n" << failed;
  const auto ev = readEvents(dir / "events");
  SCOPED_TRACE(readAll(dir / "events"));

  // death: frame, kind (1 crush, 2 burn), x, y, blood, dust, deaths counted, missiles seen.
  const auto deaths = all(ev, "death");
  ASSERT_EQ(deaths.size(), 3u);
  // On the floor saw (its box from x 192): a crush, full blood.
  EXPECT_EQ(deaths[0][1], 1);
  EXPECT_GT(deaths[0][2], 160);
  EXPECT_LT(deaths[0][2], 200);
  EXPECT_EQ(deaths[0][4], 40);
  EXPECT_EQ(deaths[0][6], 1);
  // In the lava pit: a burn, dust and no new blood.
  EXPECT_EQ(deaths[1][1], 2);
  EXPECT_GT(deaths[1][2], 310);
  EXPECT_LT(deaths[1][2], 392);
  EXPECT_GE(deaths[1][5], 22) << "the burn's dust, besides what the robot's running left";
  EXPECT_EQ(deaths[1][4], 0);
  EXPECT_EQ(deaths[1][6], 2);
  // By the launcher, homed on by its missile: a crush; no missile had flown before this life.
  EXPECT_EQ(deaths[2][1], 1);
  EXPECT_GT(deaths[2][2], 440);
  EXPECT_EQ(deaths[2][6], 3);
  EXPECT_GE(deaths[2][7], 1);
  EXPECT_EQ(deaths[1][7], 0) << "the launcher is out of reach of the first two lives";
  const auto homing = all(ev, "homing");
  ASSERT_EQ(homing.size(), 1u);
  EXPECT_GT(homing[0][0], deaths[1][0]);
  EXPECT_LT(homing[0][0], deaths[2][0]);
  // The shelf saw met the push block: both gone, with the saw's fragments.
  const auto shattered = all(ev, "shattered");
  ASSERT_EQ(shattered.size(), 1u);
  EXPECT_EQ(shattered[0][1], 3) << "three saws left";
  EXPECT_EQ(shattered[0][2], 8);

  // The picture: a few frames into the homing.
  const long shotFrame = static_cast<long>(homing[0][0]) + 8;
  failed = run("replay", "shot.png", shotFrame);
  ASSERT_TRUE(failed.empty()) << "the replay failed or timed out:\n" << failed;
  const auto rp = readEvents(dir / "replay");
  SCOPED_TRACE(readAll(dir / "replay"));
  ASSERT_EQ(all(rp, "shot").size(), 1u);
  EXPECT_EQ(all(rp, "homing"), homing) << "the replay plays the same frames";
  const fs::path shot = dir / "shot.png";
  ASSERT_TRUE(fs::exists(shot));
  Picture pic(shot);
  ASSERT_TRUE(pic.ok());
  const int bg = atRoom(pic, 320, 180);
  for (const char* name : {"saw0", "saw1", "saw2"}) {
    const auto s = all(rp, name);
    ASSERT_EQ(s.size(), 1u) << name;
    EXPECT_TRUE(testing_support::drawnInColoursOf("Spr_Sierra", atRoom(pic, s[0][0], s[0][1]))) << name << " where it stands";
  }
  // The floor saw stands still; the shaft saw draws its grey track to the markers' ends.
  EXPECT_EQ(all(rp, "saw0")[0][0], 208);
  const auto shaft = all(rp, "saw2")[0];
  EXPECT_EQ(shaft[0], 592);
  const double trackY = shaft[1] > 224 ? 180 : 268;
  EXPECT_TRUE(nearColour(atRoom(pic, 592, trackY), engine::gfx::rgb(128, 128, 128))) << "the shaft's track";
  // The missile where it flies, the lava in its pit, and arrows stuck in the shelf.
  const auto missile = all(rp, "missile");
  ASSERT_EQ(missile.size(), 1u);
  EXPECT_FALSE(nearColour(atRoom(pic, missile[0][0], missile[0][1]), bg)) << "the missile";
  EXPECT_FALSE(nearColour(atRoom(pic, 336, 336), bg)) << "the lava";
  const auto arrows = all(rp, "arrows");
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_GE(arrows[0][1], 1) << "an arrow stuck in the shelf";
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
#endif
