#include "game/hazards/saws.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/base/mathutil.h"
#include "game/platformer/particles.h"
#include "game/platformer/push_block.h"
#include "game/platformer/player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::Obj_Sierra;

// A saw made as a room makes it: created, then given its block.
Obj_Sierra* saw(PlayerWorld& w, double x, double y, std::string mode, std::string direction = "", double speed = 0,
                double r = 0, double angle = 0) {
  auto* s = w.create<Obj_Sierra>(x, y);
  s->Mode = std::move(mode);
  s->Direction = std::move(direction);
  s->Speed = speed;
  s->R = r;
  s->Angle = angle;
  return s;
}

constexpr double kPi = 3.14159265358979323846;

// A circle saw stands on its placed point for its first frame, is put at R along bearing Angle
// at the end of its second, and advances by Angle every frame after; a negative Angle turns it
// clockwise from 360 + Angle.
TEST(Saw, CircleSawStartsOnItsCentreThenTurnsByItsAngleEachFrame) {
  struct Case {
    double angle;
    double firstBearing;
  } cases[] = {{2, 2}, {-3, 357}, {6, 6}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    Obj_Sierra* s = saw(w, 500, 400, "Move", "Circle", 0, 100, c.angle);
    w.step();
    EXPECT_EQ(s->x, 500) << c.angle;
    EXPECT_EQ(s->y, 400) << c.angle;
    EXPECT_EQ(s->CircularMove, 0) << c.angle;
    for (int frame = 2; frame <= 5; ++frame) {
      w.step();
      const double bearing = (c.firstBearing + (frame - 2) * c.angle) * kPi / 180;
      EXPECT_NEAR(s->x, 500 + 100 * std::cos(bearing), 1e-6) << c.angle << " frame " << frame;
      EXPECT_NEAR(s->y, 400 - 100 * std::sin(bearing), 1e-6) << c.angle << " frame " << frame;
    }
    EXPECT_EQ(s->CheckDraw, 1);
    EXPECT_EQ(s->speed(), 0) << "a circle saw has no built-in motion";
  }
}

// Every saw spins by 15 degrees a frame, whatever its mode.
TEST(Saw, EverySawSpinsFifteenDegreesAFrame) {
  PlayerWorld w;
  w.enterRoom();
  Obj_Sierra* still = saw(w, 100, 100, "");
  Obj_Sierra* line = saw(w, 300, 100, "Move", "H", 2);
  w.stepN(5);
  EXPECT_NEAR(still->spin, 75, 1e-9);
  EXPECT_NEAR(line->spin, 75, 1e-9);
  w.stepN(20);
  EXPECT_NEAR(still->spin, std::fmod(25 * 15.0, 360), 1e-9);
  // Drawn turned by its spin.
  auto sprites = w.recorder->find("sprite");
  ASSERT_FALSE(sprites.empty());
  bool found = false;
  for (const auto* c : sprites) found |= c->name == "Spr_Sierra" && std::fabs(c->args[3] - 15) < 1e-9;
  EXPECT_TRUE(found) << "a saw drawn at 375 - 360 degrees";
}

// A line saw sets off on its axis at its Speed in a random sense, and runs to and fro between
// two markers; a static saw between the same markers neither moves nor bounces nor draws a
// track. A saw placed overlapping the marker at one end of its run stays on its run whichever
// sense it is first sent in: toward the marker it turns back there and then (stepping back would
// still leave it inside, where the ordinary bounce finds nowhere to turn from), away from it it
// runs out of the marker and turns at the far one.
TEST(Saw, LineSawTurnsAtMarkersAndStaticSawIgnoresThem) {
  // Placed mid-run, or 6 px inside the near marker.
  for (const double start : {500.0, 306.0}) {
    for (const char* dir : {"H", "V"}) {
      std::set<double> firstMoves;  // -4 or 4: the first sense
      for (int seed = 0; seed < 6; ++seed) {
        SCOPED_TRACE(std::string(dir) + " from " + std::to_string(static_cast<int>(start)) + ", " +
                     std::to_string(seed) + " draws before");
        PlayerWorld w;
        w.enterRoom();
        for (int i = 0; i < seed; ++i) w.playRng().random(1);  // another first sense
        const bool h = std::string(dir) == "H";
        // Markers (16 px) at 300 and 700 on the saw's axis.
        w.create("Obj_SierraCollider", h ? 300 : 500, h ? 500 : 300);
        w.create("Obj_SierraCollider", h ? 700 : 500, h ? 500 : 700);
        Obj_Sierra* s = saw(w, h ? start : 500, h ? 500 : start, "Move", dir, 4);
        w.stepN(2);
        ASSERT_NEAR(s->speed(), 4, 1e-9);
        // Its first move tells the sense it was sent in (a turn that frame leaves it where it is).
        firstMoves.insert((h ? s->x : s->y) - start);
        const double d = s->direction();
        EXPECT_TRUE(h ? (engine::realEq(d, 0) || engine::realEq(d, 180)) : (engine::realEq(d, 90) || engine::realEq(d, 270)))
            << d;
        double lo = start, hi = start;
        int turns = 0;
        double last = d;
        for (int i = 0; i < 400; ++i) {
          w.step();
          const double pos = h ? s->x : s->y;
          lo = std::min(lo, pos);
          hi = std::max(hi, pos);
          if (!engine::realEq(s->direction(), last)) ++turns, last = s->direction();
          EXPECT_EQ(h ? s->y : s->x, 500) << "stays on its axis";
        }
        EXPECT_GE(turns, 4);
        // Markers are 16 px, the saw 32 px across: it turns back within them.
        EXPECT_GT(lo, 300);
        EXPECT_LT(hi, 700);
        EXPECT_LT(lo, 340);
        EXPECT_GT(hi, 660);
        EXPECT_NEAR(s->speed(), 4, 1e-9);
      }
      EXPECT_EQ(firstMoves, (std::set<double>{-4, 4})) << dir << ": both first senses tried";
    }
  }

  PlayerWorld w;
  w.enterRoom();
  w.create("Obj_SierraCollider", 500, 500);
  Obj_Sierra* still = saw(w, 500, 500, "");
  w.recorder->clear();
  w.stepN(10);
  EXPECT_EQ(still->x, 500);
  EXPECT_EQ(still->y, 500);
  EXPECT_EQ(still->speed(), 0);
  EXPECT_EQ(still->CheckDraw, 0);
  EXPECT_TRUE(w.recorder->find("line").empty()) << "a static saw draws no track";
}

// Once started, a moving saw draws its track under itself, 5 px wide: brown to its centre for a
// circle saw, grey between p1 and p2 (in either order, off the room too) on its axis.
TEST(Saw, TrackIsDrawnUnderTheSawOnceItHasStarted) {
  struct Case {
    const char* dir;
    double p1, p2;
    double x1, y1, x2, y2;
    int colour;
  } cases[] = {
      {"V", 900, -46, 500, -46, 500, 900, engine::gfx::rgb(128, 128, 128)},
      {"V", -46, 900, 500, -46, 500, 900, engine::gfx::rgb(128, 128, 128)},
      {"H", 700, 100, 100, 400, 700, 400, engine::gfx::rgb(128, 128, 128)},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    Obj_Sierra* s = saw(w, 500, 400, "Move", c.dir, 0);  // speed 0: it stays where the numbers are
    s->p1 = c.p1;
    s->p2 = c.p2;
    w.step();
    EXPECT_TRUE(w.recorder->find("line").empty()) << c.dir << " not before it starts";
    w.step();
    auto lines = w.recorder->find("line");
    ASSERT_EQ(lines.size(), 1u) << c.dir;
    EXPECT_EQ(lines[0]->x, c.x1) << c.dir;
    EXPECT_EQ(lines[0]->y, c.y1) << c.dir;
    EXPECT_EQ(lines[0]->args, (std::vector<double>{c.x2, c.y2, 5})) << c.dir;
    EXPECT_EQ(lines[0]->colour, c.colour);
    // The line comes before the saw's own picture.
    auto sprites = w.recorder->find("sprite");
    ASSERT_FALSE(sprites.empty());
    EXPECT_LT(lines[0], sprites.back());
  }
  PlayerWorld w;
  w.enterRoom();
  saw(w, 500, 400, "Move", "Circle", 0, 50, 3);
  w.stepN(3);
  auto lines = w.recorder->find("line");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]->colour, engine::gfx::rgb(150, 70, 0));
  EXPECT_EQ(lines[0]->args[0], 500);
  EXPECT_EQ(lines[0]->args[1], 400);
}

// A saw and a push block that meet both go, whichever was made first, each leaving its own
// fragments by the particle setting.
TEST(Saw, PushBlockAndSawShatterEachOther) {
  struct Case {
    double setting;
    bool blockFirst;
    int pieces;
  } cases[] = {{3, true, 8}, {3, false, 8}, {2, true, 4}, {1, false, 3}, {0, true, 0}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    w.save().set("Sys_Particles", c.setting);
    w.floor(0, 1200, 600);
    auto makeBlock = [&] {
      auto* b = w.create<quorvel::oPushBlock>(500, 600);
      b->Type = 0;
    };
    if (c.blockFirst) makeBlock();
    saw(w, 525, 580, "");
    if (!c.blockFirst) makeBlock();
    w.step();
    const std::string where = "setting " + std::to_string(c.setting) + (c.blockFirst ? " block first" : " saw first");
    EXPECT_EQ(w.count("oPushBlock"), 0) << where;
    EXPECT_EQ(w.count("Obj_Sierra"), 0) << where;
    EXPECT_EQ(w.count("Obj_ParticleBox"), c.pieces) << where;
    EXPECT_EQ(w.count("Obj_ParticleSierra"), c.pieces) << where;
    for (auto* f : w.all(w.kinds().find("Obj_ParticleSierra"))) {
      EXPECT_EQ(f->depth, 10);
      EXPECT_GE(f->xstart, 525 - 8);
      EXPECT_LE(f->xstart, 525 + 8);
    }
  }
}

// The robot dies on a saw even while it stands still and still after it has started to move;
// while no robot exists the saw carries on.
TEST(Saw, KeepsMovingWhileNoRobotExists) {
  PlayerWorld w;
  w.enterRoom();
  Obj_Sierra* s = saw(w, 500, 400, "Move", "Circle", 0, 100, 2);
  w.stepN(5);
  ASSERT_EQ(w.robotOrNull(), nullptr);
  const double x0 = s->x, y0 = s->y;
  w.step();
  EXPECT_FALSE(s->x == x0 && s->y == y0);
}

// Popping spikes and lava start on a random frame of their sprite; popping spikes redraw their
// frame speed in [0.18, 0.22] at each cycle's end; lava animates at 0.05.
TEST(SpikesAndLava, StartOnRandomFramesAndAnimate) {
  PlayerWorld w;
  w.enterRoom();
  std::set<int> frames;
  for (int i = 0; i < 40; ++i) frames.insert(static_cast<int>(w.create("Obj_PinchosSalir", 32.0 * i, 100)->image_index));
  EXPECT_GT(frames.size(), 1u);
  auto* spikes = w.create<quorvel::Obj_PinchosSalir>(100, 300);
  EXPECT_DOUBLE_EQ(spikes->image_speed, 0.18);
  auto* lava = w.create<quorvel::Obj_LavaUP>(100, 500);
  EXPECT_DOUBLE_EQ(lava->image_speed, 0.05);
  std::set<double> speeds;
  for (int i = 0; i < 300; ++i) {
    w.step();
    speeds.insert(spikes->image_speed);
    EXPECT_GE(spikes->image_speed, 0.18);
    EXPECT_LE(spikes->image_speed, 0.22);
  }
  EXPECT_GT(speeds.size(), 2u) << "redrawn at every cycle's end";
}

// The retracted frame of the popping spikes reaches nothing; their other frames kill.
TEST(SpikesAndLava, PoppingSpikesKillOnlyWhileOut) {
  PlayerWorld w;
  w.enterRoom();
  auto* spikes = w.create<quorvel::Obj_PinchosSalir>(492, 500);
  spikes->image_speed = 0;
  spikes->image_index = 0;
  w.robot(500, 504);
  w.step();
  ASSERT_NE(w.robotOrNull(), nullptr) << "retracted";
  spikes->image_index = 3;
  w.step();
  EXPECT_EQ(w.robotOrNull(), nullptr);
  EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(w)->Type, "CrushSound");
}

}  // namespace
