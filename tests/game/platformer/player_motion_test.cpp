// The robot's body: whole-pixel motion, ledges and slopes on both gravity sides, landing and
// head bumps, pushing, the zones and the fall deaths.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/collision/collision.h"
#include "game/platformer/devices.h"
#include "game/platformer/movement.h"
#include "player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::oPlayer;

TEST(Approach, StepsTowardTheTargetAndNeverPassesIt) {
  EXPECT_DOUBLE_EQ(quorvel::Approach(0, 5.5, 1), 1);
  EXPECT_DOUBLE_EQ(quorvel::Approach(5, 5.5, 1), 5.5);
  EXPECT_DOUBLE_EQ(quorvel::Approach(5.5, 0, 2), 3.5);
  EXPECT_DOUBLE_EQ(quorvel::Approach(1.5, 0, 2), 0);
  EXPECT_DOUBLE_EQ(quorvel::Approach(-1, 0, 0.25), -0.75);
  EXPECT_DOUBLE_EQ(quorvel::Approach(14, 9, 0.5), 13.5);  // beyond the target: back by one step
  EXPECT_DOUBLE_EQ(quorvel::Approach(9, 9, 0.5), 9);
}

// Any non-zero speed moves whole pixels, ceil(|speed|) a frame, and nothing carries over.
TEST(PlayerMotion, SpeedsMoveWholePixelsWithNothingCarriedOver) {
  struct Case {
    double h, v;
    double dx, dy;  // per end step, gravity down
  } cases[] = {
      {0.05, 0, 1, 0},     // sliding on oil
      {0, 0.5, 0, 1},      // the first frame of a fall
      {2.3, 0.5, 3, 1},
      {-0.5, -2.3, -1, -3},
      {5.5, 9, 6, 9},
      {0, 0, 0, 0},
  };
  for (bool up : {false, true}) {
    for (const Case& c : cases) {
      PlayerWorld w;
      w.enterRoom();
      oPlayer* p = w.robot(500, 400);
      if (up) p->Gravedad = quorvel::GravitySide::Up;
      for (int frame = 1; frame <= 2; ++frame) {
        p->h = c.h;
        p->v = c.v;
        p->onEndStep();
        EXPECT_EQ(p->x, 500 + frame * c.dx) << "h " << c.h << " frame " << frame;
        EXPECT_EQ(p->y, 400 + frame * c.dy * (up ? -1 : 1)) << "v " << c.v << " frame " << frame << (up ? " up" : "");
      }
      EXPECT_NEAR(p->Distance, 2 * std::fabs(c.dx) * 0.01, 1e-9);
    }
  }
}

// Terrain ahead of a robot walking right at 2 px a frame on a floor whose top row is 320. Built
// as given for gravity down, and as its mirror image (every piece flipped upside down about the
// room's middle) for gravity up: the robot must do the same mirrored.
struct Terrain {
  const char* name;
  std::function<void(PlayerWorld&, bool up)> build;
  double startY;  // the robot's y, gravity down
  bool staysOnGround;
};

constexpr double kMirror = 639;  // y maps to kMirror + 1 - y
double mirrorY(double y) { return kMirror + 1 - y; }

void placeDown(PlayerWorld& w, const char* kind, double x, double y, bool up) {
  if (up) w.block(kind, x, mirrorY(y), -1);
  else w.block(kind, x, y, 1);
}

std::vector<Terrain> terrains() {
  auto floorTo128 = [](PlayerWorld& w, bool up) {
    for (double x = 0; x < 128; x += 32) placeDown(w, "oBlock", x, 320, up);
  };
  auto raised = [&](double dy) {
    return [=](PlayerWorld& w, bool up) {
      floorTo128(w, up);
      for (double x = 128; x < 320; x += 32) placeDown(w, "oBlock", x, 320 - dy, up);
    };
  };
  return {
      {"one-pixel ledge up", raised(1), 312, true},
      {"two-pixel ledge up", raised(2), 312, true},
      {"one-pixel drop", raised(-1), 312, true},
      {"two-pixel drop", raised(-2), 312, false},
      {"rising slope",
       [=](PlayerWorld& w, bool up) {
         floorTo128(w, up);
         placeDown(w, "oSlopeR", 128, 288, up);
         placeDown(w, "oBlock", 128, 320, up);
         for (double x = 160; x < 320; x += 32) placeDown(w, "oBlock", x, 288, up);
       },
       312, true},
      {"falling slope",
       [=](PlayerWorld& w, bool up) {
         for (double x = 0; x < 128; x += 32) placeDown(w, "oBlock", x, 288, up);
         placeDown(w, "oSlopeL", 128, 288, up);
         for (double x = 128; x < 320; x += 32) placeDown(w, "oBlock", x, 320, up);
       },
       280, true},
  };
}

struct Walk {
  std::vector<double> xs, ys, hs;
  std::vector<bool> grounded;
};

Walk walk(const Terrain& t, bool up) {
  PlayerWorld w;
  w.enterRoom(640, 640);
  t.build(w, up);
  oPlayer* p = w.robot(100, up ? mirrorY(t.startY) : t.startY);
  if (up) p->Gravedad = quorvel::GravitySide::Up;
  Walk out;
  for (int frame = 0; frame < 30; ++frame) {
    p->h = p->h == 0 && frame > 0 ? 0 : 2;  // once stopped, it stays stopped
    p->v = 0;
    p->onEndStep();
    out.xs.push_back(p->x);
    out.ys.push_back(p->y);
    out.hs.push_back(p->h);
    out.grounded.push_back(quorvel::OnGround(w, *p, p->Gravedad));
  }
  return out;
}

TEST(PlayerMotion, LedgesAndSlopesForBothGravitySides) {
  for (const Terrain& t : terrains()) {
    const Walk down = walk(t, false), up = walk(t, true);
    for (std::size_t f = 0; f < down.xs.size(); ++f) {
      EXPECT_EQ(up.xs[f], down.xs[f]) << t.name << " frame " << f;
      EXPECT_EQ(up.ys[f], mirrorY(down.ys[f])) << t.name << " frame " << f;
      EXPECT_EQ(up.hs[f], down.hs[f]) << t.name << " frame " << f;
      EXPECT_EQ(up.grounded[f], down.grounded[f]) << t.name << " frame " << f;
      if (t.staysOnGround) {
        EXPECT_TRUE(down.grounded[f]) << t.name << " left the ground at frame " << f;
      }
    }
  }
  // What the walks come to, gravity down.
  const auto all = terrains();
  auto last = [](const Walk& w) { return std::pair{w.xs.back(), w.ys.back()}; };
  EXPECT_EQ(last(walk(all[0], false)), (std::pair{160.0, 311.0}));  // climbed one pixel
  const Walk blocked = walk(all[1], false);
  EXPECT_EQ(last(blocked), (std::pair{120.0, 312.0}));  // stopped against the two-pixel face
  EXPECT_EQ(blocked.hs.back(), 0);
  EXPECT_EQ(last(walk(all[2], false)), (std::pair{160.0, 313.0}));  // stepped down one pixel
  const Walk off = walk(all[3], false);
  EXPECT_EQ(last(off), (std::pair{160.0, 312.0}));  // walks on level over the drop: it will fall
  EXPECT_FALSE(off.grounded.back());
  const Walk rise = walk(all[4], false);
  EXPECT_EQ(rise.xs.back(), 160);
  EXPECT_NEAR(rise.ys.back(), 280, 1);  // one pixel up per pixel, onto the block above the slope
  const Walk fall = walk(all[5], false);
  EXPECT_EQ(fall.xs.back(), 160);
  EXPECT_NEAR(fall.ys.back(), 304, 1);  // one pixel down per pixel once past the upper block
}

TEST(PlayerMotion, VerticalMotionIsResolvedBeforeHorizontal) {
  // A robot falling diagonally onto the corner of a block: moved down first, it lands on the
  // block's top, then walks along it.
  PlayerWorld w;
  w.enterRoom();
  w.block(200, 320);
  oPlayer* p = w.robot(196, 308);  // box 188..203, bottom 315: 4 px above the block
  p->v = 9;
  p->h = 6;
  p->onEndStep();
  EXPECT_EQ(p->y, 312);  // landed
  EXPECT_EQ(p->x, 202);
  EXPECT_EQ(p->v, 0);
}

TEST(PlayerMotion, LandingRecordsThePlatformAndAHeadBumpStopsTheRise) {
  PlayerWorld w;
  w.enterRoom();
  engine::Instance* ground = w.block(96, 320);
  w.block(96, 264);  // a ceiling whose bottom row is 295
  oPlayer* p = w.robot(112, 305);
  p->v = 9;
  p->onEndStep();
  EXPECT_EQ(p->y, 312);
  EXPECT_EQ(p->v, 0);
  EXPECT_EQ(p->platformTarget, ground->id());

  p->v = -9;
  p->onEndStep();
  EXPECT_EQ(p->y, 304);  // the box's top row 296 just under the ceiling
  EXPECT_EQ(p->v, 0);
  EXPECT_EQ(p->platformTarget, engine::kNoone);
}

TEST(PlayerMotion, AFallingPushBlockStopsTheRobotBeneathIt) {
  PlayerWorld w;
  w.enterRoom();
  oPlayer* p = w.robot(300, 300);  // box top 292
  p->v = 4;
  auto* b = w.create<quorvel::oPushBlock>(284, 260);  // 32 px square; bottom row 291, right above
  b->sprite_index = w.assets().sprite("sBlock");
  b->v = 3;
  EXPECT_FALSE(quorvel::PlatformCheck(*b));
  EXPECT_EQ(p->v, 0);
}

TEST(PlayerMotion, WalkingIntoAPushBlockHandsOverTheSpeed) {
  PlayerWorld w;
  w.enterRoom();
  w.floor(0, 600, 320);
  auto* b = w.create<quorvel::oPushBlock>(200, 288);
  b->sprite_index = w.assets().sprite("sBlock");
  oPlayer* p = w.robot(190, 312);  // box right 197
  p->h = 5.5;
  p->onEndStep();
  EXPECT_EQ(p->x, 192);  // up against the block
  EXPECT_EQ(b->h, 5.5);
  EXPECT_EQ(p->h, 5.5);  // kept: holding on keeps pushing
  // A plain block stops the robot instead.
  PlayerWorld w2;
  w2.enterRoom();
  w2.block(200, 288);
  oPlayer* q = w2.robot(190, 312);
  q->h = 5.5;
  q->onEndStep();
  EXPECT_EQ(q->x, 192);
  EXPECT_EQ(q->h, 0);
}

TEST(PlayerZones, MultipliersAndOil) {
  struct Case {
    std::vector<const char*> zones;
    double m, groundFric;
  } cases[] = {
      {{}, 1, 2},
      {{"Obj_Ralentizador"}, 0.5, 1},
      {{"Obj_Potenciador"}, 1.6, 3.2},
      {{"Obj_Ralentizador", "Obj_Potenciador"}, 1.6, 3.2},
      {{"Obj_Potenciador", "Obj_Ralentizador"}, 1.6, 3.2},
      {{"Obj_Oil"}, 1, 0.05},
      {{"Obj_Oil", "Obj_Ralentizador"}, 0.5, 0.05},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    oPlayer* p = w.robot(300, 300);
    std::string label;
    for (const char* z : c.zones) {
      w.zone(z, 290, 290);
      label += std::string(z) + " ";
    }
    p->state = oPlayer::JUMP;
    p->onBeginStep();
    EXPECT_DOUBLE_EQ(p->m, c.m) << label;
    EXPECT_DOUBLE_EQ(p->groundFric, c.groundFric) << label;
    EXPECT_DOUBLE_EQ(p->groundAccel, 1 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->airAccel, 0.75 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->airFric, 0.1 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->maxH, 5.5 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->maxV, 9 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->jumpHeight, 7 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->gravRise, 0.5 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->gravFall, 0.5 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->gravSlide, 0.25 * c.m) << label;
    EXPECT_DOUBLE_EQ(p->clingTime, 4) << label;
    const bool oil = c.groundFric == 0.05;
    EXPECT_EQ(p->state, oil ? oPlayer::IDLE : oPlayer::JUMP) << label;  // oil ends a jump state
  }
}

TEST(PlayerZones, LeavingAZoneRestoresTheBaseValues) {
  PlayerWorld w;
  w.enterRoom();
  oPlayer* p = w.robot(300, 300);
  engine::Instance* slow = w.zone("Obj_Ralentizador", 290, 290);
  p->onBeginStep();
  EXPECT_DOUBLE_EQ(p->maxH, 2.75);
  w.destroy(slow);
  p->onBeginStep();
  EXPECT_DOUBLE_EQ(p->maxH, 5.5);
  EXPECT_DOUBLE_EQ(p->m, 1);
}

TEST(PlayerFall, DiesOnlyBeyondFiftyPixelsOutsideTheRoomOnItsGravitySide) {
  struct Case {
    bool up;
    double y;
    bool dies;
  } cases[] = {
      {false, 1050, false}, {false, 1051, true}, {false, -5000, false},
      {true, -50, false},   {true, -51, true},   {true, 5000, false},
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom(2000, 1000);
    oPlayer* p = w.robot(300, c.y);
    if (c.up) p->Gravedad = quorvel::GravitySide::Up;
    const double particlesBefore = w.count("oBlood") + w.count("oParticle");
    p->onEndStep();
    EXPECT_EQ(w.robotOrNull() == nullptr, c.dies) << (c.up ? "up " : "down ") << c.y;
    EXPECT_EQ(w.count("Obj_PlayerDie"), c.dies ? 1 : 0);
    if (c.dies) {
      auto* marker = requireFirst<quorvel::Obj_PlayerDie>(w);
      EXPECT_EQ(marker->Type, "FallSound");
      EXPECT_EQ(marker->x, 300);
      EXPECT_EQ(marker->y, c.y);
      EXPECT_EQ(w.count("oBlood") + w.count("oParticle"), particlesBefore);  // no particles
      EXPECT_TRUE(requireFirst<quorvel::oCamera>(w)->screenShake);
      EXPECT_EQ(requireFirst<quorvel::oCamera>(w)->timer[0], 8);
    }
  }
}

TEST(PlayerFall, AFallFromTheLevelEndsInOneDeath) {
  PlayerWorld w;
  w.enterRoom(640, 360);
  w.robot(300, 100);
  ASSERT_TRUE(w.pumpUntil([&] { return w.robotOrNull() == nullptr; }, 120));
  EXPECT_EQ(w.count("Obj_PlayerDie"), 1);
  EXPECT_GT(requireFirst<quorvel::Obj_PlayerDie>(w)->y, 410);
}

}  // namespace
