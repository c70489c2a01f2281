// End to end: the movers' fixture room (content/rooms/Room_Fixture_Movers.tmj) played in the real
// SDL window under a virtual X display. The test runs this same test program again under Xvfb; a
// child test opens the window on the room and steers the robot with scripted input: it drops off
// the fade blocks (which vanish under it), walks right pushing the two push blocks up to the
// breakable block, climbs onto them and hops onto the switch mover, which carries it right. At a
// chosen frame the child writes a screenshot and, beside it, where everything stands; the parent
// checks both. Bounded in time; skipped without Xvfb.
#if QUORVEL_HAVE_SDL
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "engine/gfx/placeholder.h"
#include "engine/input/keys.h"
#include "engine/input/scripted_input.h"
#include "engine/sdl/app.h"
#include "game/core/globals.h"
#include "game/platformer/blocks.h"
#include "game/platformer/movers.h"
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

constexpr const char* kShotEnv = "QUORVEL_MOVERS_WINDOW_SHOT";
constexpr const char* kFrameEnv = "QUORVEL_MOVERS_WINDOW_FRAME";
constexpr const char* kRoom = "Room_Fixture_Movers";

// Steers the robot through the room one stage after another, each ended by what the robot has
// reached, and writes what stands where in the frame of the picture.
class MoversWindowDriver : public engine::Instance {
 public:
  enum class Stage { Fall, Push, Climb, Hop, Ride };
  engine::input::ScriptedInput* in = nullptr;
  int shotFrame = 0;
  std::string outFile;
  Stage stage = Stage::Fall;
  std::map<Stage, std::uint64_t> reached;  // the frame each stage began
  int steady = 0;

  void onStep() override {
    auto& w = world();
    auto* p = w.first<quorvel::oPlayer>();
    auto* mover = w.first<quorvel::oSwitchMoverH>();
    auto* front = w.nth<quorvel::oPushBlock>(1);  // the second of the pushed pair
    if (!p || !mover || !front) return;
    auto next = [&](Stage s) {
      stage = s;
      reached[s] = w.frameCount();
      in->release(key::Right);
      in->release(key::Left);
      in->release(key::Space);
    };
    switch (stage) {
      case Stage::Fall:
        if (p->onGround && p->y == 312) next(Stage::Push);
        break;
      case Stage::Push:
        in->hold(key::Right);
        if (front->x + 15 == 447 && p->h > 0 && front->h == 0) next(Stage::Climb);  // against the breakable block
        break;
      case Stage::Climb:
        // Up and right onto the pair, stopping over its left half.
        if (p->x < 400) in->hold(key::Right);
        else in->release(key::Right);
        if (w.frameCount() - reached[Stage::Climb] < 8) in->hold(key::Space);
        else in->release(key::Space);
        // Standing on top of the pushed pair (landed: a frame on the ground with nothing falling).
        steady = p->onGround && p->y == 280 && p->v == 0 ? steady + 1 : 0;
        if (steady >= 2) next(Stage::Hop);
        break;
      case Stage::Hop:
        // A full jump to the left, steered no further once over the mover.
        if (p->x > 290) in->hold(key::Left);
        else in->release(key::Left);
        if (w.frameCount() - reached[Stage::Hop] < 14) in->hold(key::Space);
        else in->release(key::Space);
        if (p->onGround && p->platformTarget == mover->id()) next(Stage::Ride);
        break;
      case Stage::Ride:
        break;
    }
  }

  void onDraw() override {
    auto& w = world();
    if (w.frameCount() != static_cast<std::uint64_t>(shotFrame)) return;
    std::ofstream out(outFile);
    auto* p = w.first<quorvel::oPlayer>();
    auto* mover = w.first<quorvel::oSwitchMoverH>();
    out << "stage " << static_cast<int>(stage) << '\n';
    if (p) out << "robot " << p->x << ' ' << p->y << ' ' << (mover && p->platformTarget == mover->id()) << '\n';
    if (mover) out << "mover " << mover->x << ' ' << mover->y << '\n';
    for (int i = 0; i < 3; ++i)
      if (auto* b = w.nth<quorvel::oPushBlock>(i)) out << "block" << i << ' ' << b->x << ' ' << b->y << '\n';
    out << "fade " << w.count<quorvel::oFadeBlock>() << ' ' << w.count<quorvel::Obj_FadeBlockPose>() << '\n';
    out << "breakable " << w.count<quorvel::Obj_BlockDestruible>() << '\n';
  }
};

// The child: opens the window on the fixture room, steers the robot, writes its picture and quits.
TEST(MoversWindowChild, PlaysTheFixtureRoom) {
  const char* shot = std::getenv(kShotEnv);
  const char* frame = std::getenv(kFrameEnv);
  if (!shot || !frame) GTEST_SKIP() << "runs only inside the window test";
  testing_support::FixtureWindow fw(testing_support::fixtureWindowOptions("Quorvel movers fixture", shot, frame));
  ASSERT_TRUE(fw.open(kRoom));
  quorvel::saveGame(fw.world).set("Sys_Particles", 0);  // the pictures check the blocks, not the dust
  fw.world.kinds().add<MoversWindowDriver>("MoversWindowDriver");
  ASSERT_TRUE(fw.start());
  auto* driver = fw.world.create<MoversWindowDriver>(0, 0);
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
    while (l >> v) out[name].push_back(v);
  }
  return out;
}

TEST(EndToEnd, TheRobotPushesClimbsAndRidesInTheMoversRoom) {
  QUORVEL_NEED_TOOLS("xvfb-run", "Xvfb", "xauth");
  const fs::path dir = testing_support::freshRunDir("movers");
  // Two pictures of one deterministic run: while pushing, and riding the switch mover.
  const int kPushFrame = 60, kRideFrame = 170;
  std::string runs;
  for (int f : {kPushFrame, kRideFrame})
    runs += testing_support::childRunLine("MoversWindowChild.PlaysTheFixtureRoom",
                                          {{kShotEnv, (dir / (std::to_string(f) + ".png")).string()},
                                           {kFrameEnv, std::to_string(f)}});
  const std::string failed = testing_support::runUnderXvfb(dir, runs, 120);
  ASSERT_TRUE(failed.empty()) << "the window runs failed or timed out:\n" << failed;
  const fs::path log = dir / "log";

  {
    SCOPED_TRACE("pushing");
    const fs::path shot = dir / (std::to_string(kPushFrame) + ".png");
    ASSERT_TRUE(fs::exists(shot)) << readAll(log);
    auto s = readState(shot.string() + ".txt");
    ASSERT_EQ(s["stage"].size(), 1u) << readAll(shot.string() + ".txt");
    EXPECT_EQ(s["stage"][0], 1) << "still pushing";
    // Both blocks have left their places, side by side, on the floor.
    ASSERT_EQ(s["block1"].size(), 2u);
    EXPECT_GT(s["block0"][0], 144);
    EXPECT_GE(s["block1"][0] - s["block0"][0], 32) << "the front block runs at the robot's pace, the one it pushes keeps its own";
    EXPECT_EQ(s["block0"][1], 320);
    // The two fade blocks the robot stood on are gone, each with its marker; the third stays.
    EXPECT_EQ(s["fade"][0], 1);
    EXPECT_EQ(s["fade"][1], 2);
    Picture pic(shot);
    ASSERT_TRUE(pic.ok());
    const int bg = atRoom(pic, 320, 180);
    EXPECT_TRUE(nearColour(atRoom(pic, 72, 140), bg)) << "where a fade block stood";
    EXPECT_TRUE(testing_support::drawnInColoursOf("sFadeBlock", atRoom(pic, 144, 140)))
        << "the untouched fade block";
    // (The push blocks and a ridden mover animate: their frames are shades of their colour.)
    EXPECT_FALSE(nearColour(atRoom(pic, s["block0"][0], 300), bg)) << "the pushed block";
    EXPECT_TRUE(nearColour(atRoom(pic, 150, 300), bg)) << "where the first block stood";
  }
  {
    SCOPED_TRACE("riding");
    const fs::path shot = dir / (std::to_string(kRideFrame) + ".png");
    ASSERT_TRUE(fs::exists(shot)) << readAll(log);
    auto s = readState(shot.string() + ".txt");
    ASSERT_EQ(s["stage"].size(), 1u) << readAll(shot.string() + ".txt");
    EXPECT_EQ(s["stage"][0], 4) << "riding";
    ASSERT_EQ(s["robot"].size(), 3u) << "the robot died";
    ASSERT_EQ(s["mover"].size(), 2u) << "no switch mover in the room";
    EXPECT_EQ(s["robot"][2], 1) << "stands on the switch mover";
    EXPECT_EQ(s["robot"][1], s["mover"][1] - 8);
    EXPECT_GT(s["mover"][0], 256) << "on its way right";
    EXPECT_LT(s["mover"][0], 384) << "short of the rail's end";
    EXPECT_EQ(s["block1"][0] + 15, 447) << "the pair stopped at the breakable block";
    EXPECT_EQ(s["breakable"][0], 1);
    Picture pic(shot);
    ASSERT_TRUE(pic.ok());
    const int bg = atRoom(pic, 320, 180);
    EXPECT_FALSE(nearColour(atRoom(pic, s["mover"][0] + 8, s["mover"][1] + 8), bg)) << "the mover where it has got to";
    EXPECT_TRUE(nearColour(atRoom(pic, 300, 272), bg)) << "where the mover started";
    EXPECT_FALSE(nearColour(atRoom(pic, 400, 300), bg)) << "the pushed pair";
  }
  fs::remove_all(dir);
}

}  // namespace
#endif
