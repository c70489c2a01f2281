// End to end: the devices' fixture room (content/rooms/Room_Fixture_Devices.tmj) played in the
// real SDL window under a virtual X display. The test runs this same test program again under
// Xvfb; a child test opens the window on the room and steers the robot to the right with
// scripted input: it walks into the reality button (the room darkens and the reality floor
// shows), is teleported past the wall, flips its gravity to the ceiling and back, holds the jump
// key through the jump booster, is teleported again and is thrown back by the spring. A first run
// writes when each thing happened; further runs replay the same frames and stop for a picture at
// those moments; the parent checks both. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/collision/collision.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/placeholder.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/core/globals.h"
#include "game/core/save_keys.h"
#include "game/platformer/camera.h"
#include "game/platformer/devices.h"
#include "game/platformer/player.h"
#include "game/platformer/reality.h"
#include "support/e2e.h"
#include "support/fixture_window.h"
#include "support/e2e_picture.h"

namespace {

using testing_support::nearColour;
using testing_support::Picture;
using testing_support::readAll;

namespace fs = std::filesystem;
namespace key = engine::input::key;
namespace col = engine::collision;

constexpr const char* kOutEnv = "QUORVEL_DEVICES_WINDOW_OUT";
constexpr const char* kShotEnv = "QUORVEL_DEVICES_WINDOW_SHOT";
constexpr const char* kShotFrameEnv = "QUORVEL_DEVICES_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Devices";
constexpr long kMaxFrames = 900;

// Steers the robot through the room one stage after another, each ended by what the robot has
// reached, and writes one line per event: "<event> <frame> <numbers...>", the view's corner last,
// so the parent can find room points in the picture.
class DevicesWindowDriver : public engine::Instance {
 public:
  enum class Stage { Reality, Teleport, Ceiling, Floor, Booster, Spring, Done };
  engine::input::ScriptedInput* in = nullptr;
  std::ofstream out;
  long shotFrame = -1;  // the frame of the picture, when one is taken

  // Where the robot and the view stand in the frame of the picture.
  void onDraw() override {
    engine::World& w = world();
    const long f = static_cast<long>(w.frameCount());
    if (f != shotFrame) return;
    if (auto* p = w.first<quorvel::oPlayer>())
      say("shot", f, {p->x, p->y, p->gravityUp() ? 1.0 : 0.0, quorvel::realityOn(w) ? 1.0 : 0.0, w.view().angle});
    out.flush();
  }

  void onStep() override {
    engine::World& w = world();
    const long f = static_cast<long>(w.frameCount());
    auto* p = w.first<quorvel::oPlayer>();
    if (f >= kMaxFrames) w.endGame();
    if (!p) {
      if (!died_) died_ = true, say("died", f, {lastX_, lastY_});
      return;
    }
    // A jump of more than a few steps in one frame is a teleport.
    if (f > 1 && std::abs(p->x - lastX_) > 40) {
      const double kind = on<quorvel::Obj_TeleporterW0>(*p) ? 0 : on<quorvel::Obj_TeleporterW1>(*p) ? 1 : -1;
      say("teleport", f, {lastX_, p->x, p->y, kind});
    }
    const bool up = p->gravityUp();
    if (up != lastUp_) say(up ? "gravity_up" : "gravity_down", f, {p->x, p->y, p->v});
    lastUp_ = up;
    const bool reality = quorvel::realityOn(w);
    if (reality != lastReality_) say(reality ? "reality_on" : "reality_off", f, {p->x, p->y, p->v});
    lastReality_ = reality;

    switch (stage_) {
      case Stage::Reality:
        in->hold(key::Right);
        if (reality) stage_ = Stage::Teleport;
        break;
      case Stage::Teleport:
        in->hold(key::Right);
        if (p->x > 544) stage_ = Stage::Ceiling;
        break;
      case Stage::Ceiling:
        in->hold(key::Right);
        if (up && p->onGround && p->y < 100 && !ceiling_) ceiling_ = true, say("on_ceiling", f, {p->x, p->y});
        if (ceiling_ && !up) stage_ = Stage::Floor;
        break;
      case Stage::Floor:
        in->hold(key::Right);
        if (p->onGround) {
          say("on_floor", f, {p->x, p->y, quorvel::saveNumber(w, "Data_TotalJumps")});
          stage_ = Stage::Booster;
        }
        break;
      case Stage::Booster:
        booster(*p, f);
        break;
      case Stage::Spring:
        in->hold(key::Right);
        if (p->h < -10) {
          in->release(key::Right);
          auto* cam = w.first<quorvel::oCamera>();
          const bool sound = w.audio().isPlaying(w.assets().sound("S_Saltador"));
          say("spring", f, {p->x, p->y, p->h, cam && cam->screenShake ? 1.0 : 0.0, sound ? 1.0 : 0.0});
          stage_ = Stage::Done;
          doneAt_ = f;
        }
        break;
      case Stage::Done:
        if (f >= doneAt_ + 20) say("done", f, {p->x, p->y}), out.flush(), w.endGame();
        break;
    }
    lastX_ = p->x;
    lastY_ = p->y;
  }

 private:
  // The jump key held from the ground into the booster and through it, the run let go there so
  // that he rises straight; the jumps counted are read at the first boosted frame and once he
  // has risen out of it. A boosted rise is faster than his own jump even after a frame of his
  // gravity.
  void booster(quorvel::oPlayer& p, long f) {
    engine::World& w = world();
    const bool inside = on<quorvel::Obj_Jumper>(p);
    const double jumps = quorvel::saveNumber(w, "Data_TotalJumps");
    const bool boostedNow = inside && p.v < -p.jumpHeight;
    if (boosted_ == 0) {
      in->hold(key::Right);
      if (inside) in->hold(key::Space), in->release(key::Right);
      if (boostedNow) boosted_ = 1, say("boost", f, {p.x, p.y, p.v, jumps});
      return;
    }
    if (inside && !left_) {
      boosted_ += boostedNow;
      return;
    }
    if (!left_) left_ = true, say("boost_end", f, {p.x, p.y, static_cast<double>(boosted_), jumps});
    in->release(key::Space);
    // He comes down just past the booster, the key let go; then on to the spring.
    if (p.onGround) stage_ = Stage::Spring;
  }

  // Whether the robot overlaps an instance of kind T.
  template <class T>
  bool on(const quorvel::oPlayer& p) {
    return col::placeMeeting<T>(world(), p, p.x, p.y);
  }

  void say(const char* what, long f, std::initializer_list<double> nums) {
    out << what << ' ' << f;
    for (double n : nums) out << ' ' << n;
    out << ' ' << world().view().x << ' ' << world().view().y << '\n';
  }

  Stage stage_ = Stage::Reality;
  long doneAt_ = 0;
  int boosted_ = 0;  // frames boosted inside the jumper
  bool left_ = false;  // he has left the jumper
  bool lastUp_ = false, lastReality_ = false, ceiling_ = false, died_ = false;
  double lastX_ = 0, lastY_ = 0;
};

// The child: runs the fixture in a window, writing its events, and a picture at one frame when asked.
TEST(DevicesWindowChild, PlaysTheFixtureRoom) {
  const char* outPath = std::getenv(kOutEnv);
  if (!outPath) GTEST_SKIP() << "runs only inside the window test";
  const char* shot = std::getenv(kShotEnv);
  const char* shotFrame = std::getenv(kShotFrameEnv);
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel devices fixture", shot, shotFrame));
  ASSERT_TRUE(fw.open(kRoom));
  quorvel::saveGame(fw.world).set("Sys_Particles", 0);  // the pictures check the devices, not the dust
  fw.world.kinds().add<DevicesWindowDriver>("DevicesWindowDriver");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<DevicesWindowDriver>(0, 0);
  driver->depth = -10000;
  driver->in = &fw.in;
  driver->out.open(outPath);
  if (shot && shotFrame) driver->shotFrame = fw.options.screenshotFrame;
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

std::vector<std::vector<double>> all(const std::multimap<std::string, std::vector<double>>& ev, const std::string& name) {
  std::vector<std::vector<double>> out;
  for (auto [it, end] = ev.equal_range(name); it != end; ++it) out.push_back(it->second);
  return out;
}

// The colour of the screen pixel that shows room pixel (rx, ry) with the view's corner at
// (viewX, viewY): two screen pixels a room pixel; -1 outside the picture.
int atRoom(const Picture& pic, double viewX, double viewY, double rx, double ry) {
  const int x = static_cast<int>((rx - viewX) * 2) + 1, y = static_cast<int>((ry - viewY) * 2) + 1;
  return x >= 0 && y >= 0 && x < pic.w() && y < pic.h() ? pic.at(x, y) : -1;
}

TEST(EndToEnd, TheRobotBouncesFlipsGravityTeleportsAndChangesRealityInTheDevicesRoom) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("devices");
  auto runChildren = [&](const std::string& lines) { return testing_support::runUnderXvfb(dir, lines, 240); };
  auto child = [&](const std::string& out, const std::string& shot, long frame) {
    std::vector<std::pair<std::string, std::string>> env = {{kOutEnv, (dir / out).string()}};
    if (!shot.empty()) env.insert(env.end(), {{kShotEnv, (dir / shot).string()}, {kShotFrameEnv, std::to_string(frame)}});
    return testing_support::childRunLine("DevicesWindowChild.PlaysTheFixtureRoom", env);
  };

  // The run that steers: what happened, and when.
  std::string failed = runChildren(child("events", "", 0));
  ASSERT_TRUE(failed.empty()) << "the window run failed or timed out:\n" << failed;
  const auto ev = readEvents(dir / "events");
  SCOPED_TRACE(readAll(dir / "events"));
  auto once = [&](const std::string& name) {
    const auto lines = all(ev, name);
    return lines.empty() ? std::vector<double>{} : lines.front();
  };
  EXPECT_TRUE(all(ev, "died").empty()) << "nothing in the room kills";
  ASSERT_FALSE(once("done").empty()) << "the walk did not reach its end";

  // The button: thrown at 7 px a frame (seen after a frame of his gravity), the reality on for
  // good: walked into from the side, it toggled once.
  const auto reality = once("reality_on");  // frame, x, y, v
  ASSERT_EQ(reality.size(), 6u);
  EXPECT_GE(reality[1], 160 - 8);
  EXPECT_LE(reality[1], 192 + 8);
  EXPECT_DOUBLE_EQ(reality[3], -7 + quorvel::oPlayer::kGravRise);
  EXPECT_TRUE(all(ev, "reality_off").empty());

  // Past the wall by the first pair, then by the second.
  // "From" is where he stood in the frame before: half his width and a step short of the pad.
  const auto tps = all(ev, "teleport");  // frame, from x, to x, to y, kind
  ASSERT_EQ(tps.size(), 2u);
  EXPECT_GE(tps[0][1], 384 - 16);
  EXPECT_EQ(tps[0][2], 544);
  EXPECT_EQ(tps[0][3], 288);
  EXPECT_EQ(tps[0][4], 0);
  EXPECT_GE(tps[1][1], 1312 - 16);
  EXPECT_EQ(tps[1][2], 1504);
  EXPECT_EQ(tps[1][4], 1);

  // Up at the first switch onto the ceiling, down at the one hanging from it.
  const auto up = once("gravity_up"), ceiling = once("on_ceiling"), down = once("gravity_down");
  ASSERT_FALSE(up.empty() || ceiling.empty() || down.empty());
  EXPECT_GE(up[1], 704 - 8);
  EXPECT_LE(up[1], 736 + 8);
  EXPECT_EQ(up[3], 0) << "the switch stops his vertical speed";
  EXPECT_EQ(ceiling[2], 40) << "standing under the ceiling's bottom row";
  EXPECT_GE(down[1], 1024 - 8);
  EXPECT_LE(down[1], 1056 + 8);
  EXPECT_LT(up[0], ceiling[0]);
  EXPECT_LT(ceiling[0], down[0]);

  // The booster: boosted over several frames with the key held, one jump counted for it (his own
  // jump from the ground into it is the other).
  const auto floor = once("on_floor"), boost = once("boost"), boostEnd = once("boost_end");
  ASSERT_FALSE(floor.empty() || boost.empty() || boostEnd.empty());
  EXPECT_LT(boost[3], -7) << "faster than his own jump";
  EXPECT_GE(boostEnd[3], 2) << "boosted frames";
  EXPECT_EQ(boostEnd[4], boost[4]) << "held through the booster, the jump is counted once";
  EXPECT_GE(boost[4] - floor[3], 1);
  EXPECT_LE(boost[4] - floor[3], 2);

  // The spring faces left: walked into, it throws him back at 16.8 (less a frame of ground
  // friction and his push), with the shake and its sound.
  const auto spring = once("spring");  // frame, x, y, h, shake, sound
  ASSERT_EQ(spring.size(), 8u);
  EXPECT_LT(spring[1], 1824);
  EXPECT_LT(spring[3], -13);
  EXPECT_EQ(spring[4], 1);
  EXPECT_EQ(spring[5], 1);
  EXPECT_LT(once("done")[1], 1824 - 40) << "thrown well clear of the spring";

  // The same frames again, each stopped for a picture.
  struct Shot {
    const char* name;
    long frame;
  };
  const Shot shots[] = {{"before", static_cast<long>(reality[0]) - 4},
                        {"reality", static_cast<long>(reality[0]) + 3},
                        {"teleport", static_cast<long>(tps[0][0]) + 1},
                        {"ceiling", static_cast<long>(ceiling[0]) + 4},
                        {"spring", static_cast<long>(spring[0]) + 10}};  // the shake is over
  std::string lines;
  for (const Shot& sh : shots) lines += child(std::string(sh.name) + ".txt", std::string(sh.name) + ".png", sh.frame);
  failed = runChildren(lines);
  ASSERT_TRUE(failed.empty()) << "the picture runs failed or timed out:\n" << failed;

  // A picture with where the robot and the view stood: frame, robot x, y, gravity up (1), reality
  // on (1), view angle, view x, view y.
  struct Seen {
    std::unique_ptr<Picture> pic;
    std::vector<double> at;
    int room(double rx, double ry) const { return atRoom(*pic, at[6], at[7], rx, ry); }
  };
  auto seen = [&](const char* name) {
    Seen s;
    s.pic = std::make_unique<Picture>(dir / (std::string(name) + ".png"));
    const auto ev2 = readEvents(dir / (std::string(name) + ".txt"));
    auto it = ev2.find("shot");
    s.at = it == ev2.end() ? std::vector<double>{} : it->second;
    return s;
  };
  const int background = engine::gfx::rgb(0x1a, 0x23, 0x33);
  // What the alternate reality's grey at a third lays over a colour.
  auto shaded = [](int c) {
    return engine::gfx::mergeColour(c, quorvel::Obj_RealityChange_Controller::kShade,
                                    quorvel::Obj_RealityChange_Controller::kShadeAlpha);
  };
  auto hex = [](int c) {
    std::ostringstream o;
    o << std::hex << c;
    return o.str();
  };

  const Seen before = seen("before"), lit = seen("reality");
  ASSERT_TRUE(before.pic->ok() && lit.pic->ok());
  ASSERT_EQ(before.at.size(), 8u);
  ASSERT_EQ(lit.at.size(), 8u);
  EXPECT_EQ(before.at[4], 0);
  EXPECT_EQ(lit.at[4], 1);
  {
    SCOPED_TRACE("the reality changed");
    EXPECT_TRUE(nearColour(before.room(240, 100), background));
    EXPECT_TRUE(nearColour(before.room(225, 208), background)) << "no reality floor yet";
    EXPECT_TRUE(nearColour(before.room(270, 184), background)) << "no reality spikes yet";
    // The whole room under the grey: the background and the terrain alike.
    EXPECT_TRUE(nearColour(lit.room(240, 100), shaded(background))) << hex(lit.room(240, 100));
    // (The view shows the ceiling's lowest rows.)
    EXPECT_TRUE(nearColour(lit.room(16, 28), shaded(before.room(16, 28)))) << hex(lit.room(16, 28));
    // The floor and the spikes of the alternate reality, drawn under it too.
    EXPECT_TRUE(testing_support::drawnInColoursOf("Spr_Floor_RealityChange", lit.room(225, 208), shaded))
        << hex(lit.room(225, 208));
    EXPECT_TRUE(testing_support::drawnInColoursOf("Spr_Pinchos", lit.room(270, 184), shaded))
        << hex(lit.room(270, 184));
    // The button shows the state: its second frame.
    EXPECT_FALSE(nearColour(lit.room(176, 317), shaded(before.room(176, 317))));
    // The robot above the button, in the air.
    EXPECT_FALSE(nearColour(lit.room(lit.at[1], lit.at[2]), shaded(background)));
    EXPECT_LT(lit.at[2], 312);
  }
  {
    SCOPED_TRACE("past the wall");
    const Seen t = seen("teleport");
    ASSERT_TRUE(t.pic->ok());
    ASSERT_EQ(t.at.size(), 8u);
    EXPECT_GT(t.at[1], 512) << "right of the wall";
    EXPECT_FALSE(nearColour(t.room(t.at[1], t.at[2]), shaded(background))) << "the robot where he was sent";
  }
  {
    SCOPED_TRACE("on the ceiling");
    const Seen c = seen("ceiling");
    ASSERT_TRUE(c.pic->ok());
    ASSERT_EQ(c.at.size(), 8u);
    EXPECT_EQ(c.at[3], 1) << "gravity up";
    EXPECT_EQ(c.at[2], 40);
    EXPECT_FALSE(nearColour(c.room(c.at[1], 36), shaded(background))) << "the robot under the ceiling";
    EXPECT_TRUE(nearColour(c.room(c.at[1], 300), shaded(background))) << "nobody on the floor below";
  }
  {
    SCOPED_TRACE("thrown back by the spring");
    const Seen sp = seen("spring");
    ASSERT_TRUE(sp.pic->ok());
    ASSERT_EQ(sp.at.size(), 8u);
    EXPECT_EQ(sp.at[5], 0) << "the shake is over";
    // Turned to face left about its corner, it stands on the floor at 1824..1839 x 304..319.
    EXPECT_TRUE(testing_support::drawnInColoursOf("sSpring", sp.room(1831, 311), shaded)) << hex(sp.room(1831, 311));
    EXPECT_LT(sp.at[1], 1824 - 40);
    EXPECT_FALSE(nearColour(sp.room(sp.at[1], 312), shaded(background))) << "the robot, thrown back";
  }
  if (!std::getenv("QUORVEL_KEEP_E2E")) fs::remove_all(dir);
  else std::cout << "pictures kept in " << dir << "\n";
}

}  // namespace
#endif
