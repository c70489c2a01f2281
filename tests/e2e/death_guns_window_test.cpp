// End to end: in the fixture level Room_Fixture_Death, drawn by the real SDL window under a
// virtual X display, the robot runs onto spikes, dies, is counted and comes back at the
// checkpoint it passed, then fires each gun into the breakable floor. The test runs this same
// program again under Xvfb: a first run steers the robot by what it sees and writes when each
// thing happened; further runs replay the same frames and take a picture at those moments.
// Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/core/save_keys.h"
#include "game/platformer/controller.h"
#include "game/platformer/blocks.h"
#include "game/platformer/devices.h"
#include "game/platformer/player.h"
#include "support/e2e.h"
#include "support/fixture_window.h"
#include "support/e2e_picture.h"

namespace {

using testing_support::nearColour;
using testing_support::Picture;
using testing_support::readAll;
using quorvel::GunKind;

namespace fs = std::filesystem;
namespace key = engine::input::key;

constexpr const char* kOutEnv = "QUORVEL_DEATH_WINDOW_OUT";
constexpr const char* kShotEnv = "QUORVEL_DEATH_WINDOW_SHOT";
constexpr const char* kShotFrameEnv = "QUORVEL_DEATH_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Death";
constexpr long kMaxFrames = 900;

class DeathGunsDriver;

// Counts the shots for the driver, stepping after the robot.
class ShotWatcher : public engine::Instance {
 public:
  DeathGunsDriver* driver = nullptr;
  void onStep() override;
};

// Steers the robot through the fixture by what it sees, and writes one line per event:
// "<event> <frame> <numbers...>".
class DeathGunsDriver : public engine::Instance {
 public:
  engine::input::ScriptedInput* in = nullptr;
  std::ofstream out;

  // Bullets and beams seen for the first time, and the beam's length.
  void countShots(long f);

  void onStep() override {
    engine::World& w = world();
    const long f = static_cast<long>(w.frameCount());
    auto* p = w.first<quorvel::oPlayer>();
    auto* ctl = w.first<quorvel::Obj_Controller>();
    switch (phase_) {
      case Phase::RunToSpikes:
        in->hold(key::Right);
        if (!passed_ && w.exists<quorvel::Obj_CheckPointOn>()) {
          passed_ = true;
          out << "checkpoint " << f << '\n';
        }
        if (auto* marker = w.first<quorvel::Obj_PlayerDie>(); !p && marker) {
          in->releaseAll();
          // The frame of the death, from the time the marker has left.
          const double died = f - (quorvel::Obj_PlayerDie::kRespawnFrames - marker->timer[quorvel::Obj_PlayerDie::kRespawnTimer]);
          out << "death " << died << ' ' << lastX_ << ' ' << (ctl ? ctl->Deaths : -1) << ' '
              << quorvel::saveNumber(w, "Data_TotalDeaths") << '\n';
          phase_ = Phase::AwaitRespawn;
        }
        break;
      case Phase::AwaitRespawn:
        if (p) {
          out << "respawn " << f << ' ' << p->xstart << ' ' << p->ystart << '\n';
          // Made after the new robot, it sees each shot in the frame the robot fires it, before
          // a bullet that meets the floor at once is gone.
          if (auto* watcher = w.create<ShotWatcher>(0, 0)) watcher->driver = this;
          next(Phase::Shoot, 0);
        }
        break;
      case Phase::Shoot:
        if (p) shoot(*p, f);
        break;
      case Phase::Done:
        w.endGame();
        break;
    }
    if (p) lastX_ = p->x;
    if (f >= kMaxFrames) w.endGame();
  }

 private:
  enum class Phase { RunToSpikes, AwaitRespawn, Shoot, Done };
  enum class Step { Walk, Rise, Let, Fire, Land };
  struct Target {
    double pickupX;  // the gun's pick-up
    double x;        // where to stand: above a breakable floor block
    GunKind gun;
    int fireFrames;  // how long the jump key is held to fire
  };
  static constexpr Target kTargets[] = {{176, 240, GunKind::Machinegun, 40},
                                        {320, 400, GunKind::Shotgun, 2},
                                        {448, 524, GunKind::Lasergun, 2}};

  void next(Phase ph, int target) {
    phase_ = ph;
    target_ = target;
    step_ = Step::Walk;
    frames_ = 0;
  }

  void shoot(quorvel::oPlayer& p, long f) {
    const Target& t = kTargets[target_];
    ++frames_;
    switch (step_) {
      case Step::Walk: {
        // First to the gun's pick-up (a jump out of a dip may fly over it), then to the spot.
        const double goal = p.Gun != t.gun ? t.pickupX : t.x;
        const int dir = p.x < goal - 6 ? 1 : p.x > goal + 6 ? -1 : 0;
        in->release(key::Right);
        in->release(key::Left);
        if (dir != 0) {
          in->hold(dir > 0 ? key::Right : key::Left);
          // Out of a dip the last shot left: jump up the step.
          if (p.onGround && (dir > 0 ? p.cRight : p.cLeft)) in->tap(key::Space);
        } else if (p.onGround && p.h == 0 && p.Gun == t.gun) {
          step_ = Step::Rise, frames_ = 0;
        }
        break;
      }
      case Step::Rise:  // a jump, then the key let go, then pressed again in the air
        in->hold(key::Space);
        if (frames_ >= 3) step_ = Step::Let, frames_ = 0, in->release(key::Space);
        break;
      case Step::Let:
        if (frames_ >= 3) {
          step_ = Step::Fire, frames_ = 0;
          in->hold(key::Space);
          out << "fire " << f + 1 << ' ' << quorvel::gunName(p.Gun) << ' ' << p.Bullets << ' ' << blocks() << '\n';
        }
        break;
      case Step::Fire:
        if (frames_ >= t.fireFrames) step_ = Step::Land, frames_ = 0, in->release(key::Space);
        break;
      case Step::Land:
        if (p.onGround && frames_ >= 10) {
          out << "shot " << f << ' ' << quorvel::gunName(t.gun) << ' ' << bullets_ << ' ' << beams_ << ' ' << maxBeam_
              << ' ' << blocks() << ' ' << p.Bullets << '\n';
          bullets_ = beams_ = 0;
          maxBeam_ = 0;
          if (target_ + 1 < static_cast<int>(std::size(kTargets))) next(Phase::Shoot, target_ + 1);
          else phase_ = Phase::Done, out << "done " << f << '\n', out.flush();
        }
        break;
    }
  }

  int blocks() { return world().count(world().kinds().id<quorvel::Obj_BlockDestruible>()); }

  Phase phase_ = Phase::RunToSpikes;
  Step step_ = Step::Walk;
  int target_ = 0, frames_ = 0;
  bool firstBullet_ = false, passed_ = false;
  int bullets_ = 0, beams_ = 0;
  double maxBeam_ = 0;
  double lastX_ = 0;
  std::set<engine::InstanceId> seen_;
};

void DeathGunsDriver::countShots(long f) {
  engine::World& w = world();
  for (engine::Instance* b : w.all(w.kinds().id<quorvel::Obj_GunBullet>()))
    if (seen_.insert(b->id()).second) {
      ++bullets_;
      if (!firstBullet_) firstBullet_ = true, out << "bullet " << f << '\n';
    }
  for (engine::Instance* l : w.all(w.kinds().id<quorvel::Obj_GunBulletLaser>()))
    if (seen_.insert(l->id()).second) {
      ++beams_;
      auto* beam = static_cast<quorvel::Obj_GunBulletLaser*>(l);
      maxBeam_ = std::max(maxBeam_, beam->PointY);
      out << "beam " << f << ' ' << beam->x << ' ' << beam->y << ' ' << beam->PointY << '\n';
    }
}

void ShotWatcher::onStep() {
  if (driver) driver->countShots(static_cast<long>(world().frameCount()));
}

// The child: runs the fixture in a window, writing its events, and a picture at one frame when asked.
TEST(DeathGunsWindowChild, PlaysTheFixture) {
  const char* outPath = std::getenv(kOutEnv);
  if (!outPath) GTEST_SKIP() << "runs only inside the window test";
  const char* shot = std::getenv(kShotEnv);
  const char* shotFrame = std::getenv(kShotFrameEnv);
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel death and guns fixture", shot, shotFrame));
  ASSERT_TRUE(fw.open(kRoom));
  fw.world.kinds().add<DeathGunsDriver>("DeathGunsDriver");
  fw.world.kinds().add<ShotWatcher>("ShotWatcher");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<DeathGunsDriver>(0, 0);
  driver->in = &fw.in;
  driver->out.open(outPath);
  EXPECT_EQ(fw.run(), 0);
}

// Guns are named in the events by their names.
double gunWord(const std::string& word) {
  if (word == "machinegun") return 1;
  if (word == "shotgun") return 2;
  if (word == "lasergun") return 3;
  return 0;  // "none"
}

// The colour at a room point: the screen shows two pixels a room pixel.
int atRoom(const Picture& pic, double rx, double ry) { return pic.at(static_cast<int>(rx * 2), static_cast<int>(ry * 2)); }

TEST(EndToEnd, TheRobotDiesOnSpikesComesBackAtTheCheckpointAndFiresEachGun) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("death");
  auto runChildren = [&](const std::string& lines) { return testing_support::runUnderXvfb(dir, lines, 240); };
  auto child = [&](const std::string& out, const std::string& shot, long frame) {
    std::vector<std::pair<std::string, std::string>> env = {{kOutEnv, (dir / out).string()}};
    if (!shot.empty()) env.insert(env.end(), {{kShotEnv, (dir / shot).string()}, {kShotFrameEnv, std::to_string(frame)}});
    return testing_support::childRunLine("DeathGunsWindowChild.PlaysTheFixture", env);
  };

  // The run that steers: what happened, and when.
  std::string failed = runChildren(child("events", "", 0));
  ASSERT_TRUE(failed.empty()) << "the window run failed or timed out:\n" << failed;
  const auto ev = testing_support::readEvents(dir / "events", gunWord);
  SCOPED_TRACE(readAll(dir / "events"));

  const auto death = testing_support::firstEvent(ev, "death");  // frame, x, Deaths, Data_TotalDeaths
  ASSERT_EQ(death.size(), 4u);
  EXPECT_GE(death[1], 530);  // on the spikes
  EXPECT_EQ(death[2], 1);
  EXPECT_EQ(death[3], 1);
  const auto respawn = testing_support::firstEvent(ev, "respawn");  // frame, x, y
  ASSERT_EQ(respawn.size(), 3u);
  EXPECT_EQ(respawn[0], death[0] + 35);
  EXPECT_EQ(respawn[1], 112);  // the checkpoint's cell centre, not the start at 48
  EXPECT_EQ(respawn[2], 272);

  std::vector<std::vector<double>> shots;  // frame, gun, bullets, beams, beam length, blocks left, rounds left
  for (auto [it, end] = ev.equal_range("shot"); it != end; ++it) shots.push_back(it->second);
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_EQ(shots[0][1], 1);
  EXPECT_GE(shots[0][2], 5);  // the machine gun's stream
  EXPECT_EQ(shots[0][5], 3);  // one breakable floor block gone under it
  EXPECT_EQ(shots[1][1], 2);
  EXPECT_EQ(shots[1][2], 5);  // one fan of pellets
  EXPECT_EQ(shots[1][6], 3);
  EXPECT_EQ(shots[1][5], 2);
  EXPECT_EQ(shots[2][1], 3);
  EXPECT_EQ(shots[2][3], 1);  // one beam, down to the floor below the broken block
  EXPECT_GT(shots[2][4], 32);
  EXPECT_EQ(shots[2][5], 1);
  EXPECT_EQ(shots[2][6], 1);
  ASSERT_FALSE(testing_support::firstEvent(ev, "done").empty());
  const auto beam = testing_support::firstEvent(ev, "beam");  // frame, x, y, length
  ASSERT_EQ(beam.size(), 4u);
  const auto bullet = testing_support::firstEvent(ev, "bullet");
  ASSERT_EQ(bullet.size(), 1u);
  const auto passed = testing_support::firstEvent(ev, "checkpoint");
  ASSERT_EQ(passed.size(), 1u);
  EXPECT_LT(passed[0], death[0]);

  // The same frames again, each stopped for a picture.
  const long deathShot = static_cast<long>(death[0]) + 2, backShot = static_cast<long>(respawn[0]) + 4,
             bulletShot = static_cast<long>(bullet[0]), beamShot = static_cast<long>(beam[0]) + 2;
  const long passShot = static_cast<long>(passed[0]) + 8;
  failed = runChildren(child("e0", "pass.png", passShot) + child("e1", "death.png", deathShot) + child("e2", "back.png", backShot) +
                       child("e3", "bullet.png", bulletShot) + child("e4", "beam.png", beamShot));
  ASSERT_TRUE(failed.empty()) << "the picture runs failed or timed out:\n" << failed;

  const int background = engine::gfx::rgb(0x1a, 0x23, 0x33);
  {
    Picture pic(dir / "pass.png");
    ASSERT_TRUE(pic.ok());
    // The white CHECKPOINT text rising above the reached flag (its cell 96..127 x 256..287).
    int white = 0;
    for (int y = 236; y <= 258; ++y)
      for (int x = 80; x <= 144; ++x) white += nearColour(atRoom(pic, x + 0.25, y + 0.25), engine::gfx::kWhite);
    EXPECT_GT(white, 20);
  }
  {
    Picture pic(dir / "death.png");
    ASSERT_TRUE(pic.ok());
    // Blood round where the robot stood: some pixels near it are neither background nor terrain.
    int marks = 0;
    for (int dy = -14; dy <= 14; dy += 2)
      for (int dx = -14; dx <= 14; dx += 2)
        marks += !nearColour(atRoom(pic, death[1] + dx, 280 + dy), background);
    EXPECT_GT(marks, 3);
  }
  {
    Picture pic(dir / "back.png");
    ASSERT_TRUE(pic.ok());
    // The robot stands at the checkpoint, not at the start.
    EXPECT_FALSE(nearColour(atRoom(pic, 112, 280), background));
    EXPECT_TRUE(nearColour(atRoom(pic, 48, 280), background));
  }
  {
    Picture pic(dir / "beam.png");
    ASSERT_TRUE(pic.ok());
    // The red beam below where it was fired, through the broken block's cell.
    EXPECT_TRUE(nearColour(atRoom(pic, beam[1], beam[2] + beam[3] / 2), 255))
        << std::hex << atRoom(pic, beam[1], beam[2] + beam[3] / 2);
  }
  EXPECT_TRUE(fs::exists(dir / "bullet.png"));
  if (!std::getenv("QUORVEL_KEEP_E2E")) fs::remove_all(dir);
  else std::cout << "pictures kept in " << dir << "\n";
}

}  // namespace
#endif
