#include "game/hazards/ghost.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"
#include "engine/gfx/colour.h"
#include "game/hazards/conventions.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/player_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using player_test::PlayerWorld;
using quorvel::GravitySide;
using quorvel::Obj_Enemy7;
using quorvel::Obj_Enemy7_Generator;

constexpr double kFloorTop = 300;
constexpr double kStand = kFloorTop - 8;  // the robot's y standing on the floor

// A long floor with a generator standing on it and the robot beside it.
struct GhostRoom {
  PlayerWorld w;
  Obj_Enemy7_Generator* gen = nullptr;
  quorvel::oPlayer* robot = nullptr;
  GhostRoom(double genX, double robotX) {
    w.enterRoom(4000, 1000);
    w.floor(0, 3900, kFloorTop);
    gen = w.create<Obj_Enemy7_Generator>(genX, kFloorTop);
    robot = w.robot(robotX, kStand);
  }
  // One frame with the robot put at x first (it stands still by itself: no keys are held).
  void stepAt(double x) {
    if (robot = w.robotOrNull(); robot) {
      robot->x = x;
      robot->y = kStand;
      robot->v = 0;
    }
    w.step();
  }
  Obj_Enemy7* ghost() { return w.first<Obj_Enemy7>(); }
};

// One row a step for a second from the step that starts it, then one ghost at the first row; it
// replays the robot's path 30 frames late from a buffer that never grows, and no second ghost
// follows while it lives.
TEST(EchoGhost, RecordsThirtyRowsThenOneGhostReplaysThirtyFramesLate) {
  GhostRoom r(100, 100);
  auto path = [](int f) { return 100.0 + 3 * f; };  // where the robot is put before frame f
  r.stepAt(path(1));
  EXPECT_FALSE(r.gen->CanCreate);
  EXPECT_EQ(r.gen->PosRegister, 1);
  for (int f = 2; f <= 30; ++f) r.stepAt(path(f));
  EXPECT_EQ(r.gen->PosRegister, 30);
  ASSERT_EQ(r.gen->PlayerData.size(), 30u);
  EXPECT_EQ(r.gen->PlayerData[0].x, path(1));
  EXPECT_EQ(r.gen->PlayerData[29].x, path(30));
  EXPECT_EQ(r.ghost(), nullptr);

  r.stepAt(path(31));
  auto* g = r.ghost();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->x, path(1));
  EXPECT_EQ(g->depth, -10000);
  EXPECT_EQ(g->RegisterLength, 30);
  EXPECT_EQ(g->Creator, r.gen->id());
  EXPECT_FALSE(g->CanStart);
  EXPECT_TRUE(r.gen->PlayerData.empty());
  EXPECT_EQ(r.gen->PosRegister, 0);
  EXPECT_FALSE(r.gen->CanCreate);

  std::set<engine::InstanceId> ghosts;
  for (int f = 32; f <= 250; ++f) {
    r.stepAt(path(f));
    ASSERT_EQ(r.w.count("Obj_Enemy7"), 1) << "frame " << f;
    ghosts.insert(r.ghost()->id());
    ASSERT_EQ(r.ghost()->PlayerData.size(), 30u);
    // Its first lap replays the generator's rows; from then on it runs one second behind.
    EXPECT_EQ(r.ghost()->x, path(f >= 62 ? f - 30 : f - 31)) << "frame " << f;
    EXPECT_FALSE(r.gen->recording());
  }
  EXPECT_EQ(ghosts.size(), 1u);
  EXPECT_NE(r.w.robotOrNull(), nullptr);
}

// A robot that stands still for a second is caught when the ghost appears on its spot; one that
// walks back along its path meets its ghost. Either way the ghost ends and frees the generator.
TEST(EchoGhost, CatchesARobotOnItsOwnPath) {
  struct Case {
    const char* name;
    std::function<double(int)> path;
    int byFrame;
  } cases[] = {
      {"standing still", [](int) { return 100.0; }, 31},
      {"walking back", [](int f) { return f <= 40 ? 100.0 + 3 * f : 220.0 - 3 * (f - 40); }, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GhostRoom r(100, 100);
    int f = 1;
    for (; f <= 200 && r.w.robotOrNull(); ++f) r.stepAt(c.path(f));
    ASSERT_EQ(r.w.robotOrNull(), nullptr);
    EXPECT_LE(f - 1, c.byFrame);
    ASSERT_EQ(r.w.count("Obj_PlayerDie"), 1);
    EXPECT_EQ(requireFirst<quorvel::Obj_PlayerDie>(r.w)->Type, "CrushSound");
    EXPECT_EQ(r.ghost(), nullptr);
    EXPECT_TRUE(r.gen->CanCreate);
    EXPECT_TRUE(r.gen->PlayerData.empty());
  }
}

// A robot coming within 60 px of a checkpoint ends the ghost, one not yet reached or the one it
// has reached already (the flag it respawns at); the generator beside it records again at its
// next step.
TEST(EchoGhost, ACheckpointEndsTheGhostAndTheGeneratorRecordsAgain) {
  struct Case {
    const char* kind;
    std::function<void(PlayerWorld&, double, double)> place;
  } cases[] = {
      {"Obj_CheckPointOff", [](PlayerWorld& w, double x, double y) { w.create<quorvel::Obj_CheckPointOff>(x, y); }},
      {"Obj_CheckPointOn", [](PlayerWorld& w, double x, double y) { w.create<quorvel::Obj_CheckPointOn>(x, y); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    GhostRoom r(300, 100);
    c.place(r.w, 420, kFloorTop - 32);
    ASSERT_EQ(r.w.count(c.kind), 1);
    double x = 100;
    int f = 0;
    while (!r.ghost() && f < 100) r.stepAt(x += 3), ++f;
    ASSERT_NE(r.ghost(), nullptr);
    while (r.ghost() && f < 200) r.stepAt(x += 3), ++f;
    ASSERT_EQ(r.ghost(), nullptr);
    // The checkpoint's corner (420, 268) is under 60 px from the robot, and was not a step before.
    EXPECT_LT(engine::pointDistance(x, kStand, 420, kFloorTop - 32), 60);
    EXPECT_GE(engine::pointDistance(x - 3, kStand, 420, kFloorTop - 32), 60);
    EXPECT_NE(r.w.robotOrNull(), nullptr);
    EXPECT_EQ(r.w.count(c.kind), 1) << "still there: the ghost did not end by passing it";
    EXPECT_TRUE(r.gen->CanCreate);
    r.stepAt(x += 3);
    EXPECT_TRUE(r.gen->recording());
    EXPECT_EQ(r.gen->PosRegister, 1);
  }
}

// Two generators near the robot never have two ghosts at once.
TEST(EchoGhost, TwoGeneratorsNeverReleaseTwoGhosts) {
  GhostRoom r(100, 100);
  auto* second = r.w.create<Obj_Enemy7_Generator>(160, kFloorTop);
  r.w.create<quorvel::Obj_CheckPointOff>(250, kFloorTop - 32);
  std::set<engine::InstanceId> ghosts;
  double x = 100;
  for (int f = 1; f <= 300; ++f) {
    // Back and forth, so ghosts come, end at the checkpoint and come again.
    x += (f / 60) % 2 == 0 ? 2 : -2;
    r.stepAt(x);
    ASSERT_LE(r.w.count("Obj_Enemy7"), 1) << "frame " << f;
    ASSERT_FALSE(r.gen->recording() && second->recording()) << "frame " << f;
    if (auto* g = r.ghost()) ghosts.insert(g->id());
  }
  EXPECT_GE(ghosts.size(), 2u);
}

// Beyond 1200 px from every generator (box gap) the ghost ends; within it, it carries on.
TEST(EchoGhost, StraysNoFurtherThanTwelveHundredPixelsFromAGenerator) {
  for (double far : {1000.0, 1400.0}) {
    SCOPED_TRACE(far);
    GhostRoom r(100, 100);
    // The robot walks, jumps far away at frame 35 and walks on; the ghost follows it there at
    // frame 65, one second later.
    auto path = [far](int f) { return f < 35 ? 100.0 + 3 * f : far + 3 * (f - 35); };
    for (int f = 1; f <= 64; ++f) r.stepAt(path(f));
    ASSERT_NE(r.ghost(), nullptr);
    EXPECT_LT(r.ghost()->x, 300);
    r.stepAt(path(65));
    if (far == 1000.0) {
      ASSERT_NE(r.ghost(), nullptr);
      EXPECT_EQ(r.ghost()->x, far);
    } else {
      EXPECT_EQ(r.ghost(), nullptr);
      EXPECT_TRUE(r.gen->CanCreate);
    }
    EXPECT_NE(r.w.robotOrNull(), nullptr);
  }
}

// While no robot exists the generator is reset at once and makes no ghost.
TEST(EchoGhost, ADeathResetsTheGeneratorAtOnce) {
  GhostRoom r(100, 100);
  for (int f = 1; f <= 10; ++f) r.stepAt(100 + 3 * f);
  ASSERT_TRUE(r.gen->recording());
  quorvel::Scr_CrushKill(r.w, *r.w.robotOrNull());
  r.w.step();
  EXPECT_TRUE(r.gen->CanCreate);
  EXPECT_TRUE(r.gen->PlayerData.empty());
  EXPECT_EQ(r.gen->PosRegister, 0);
  EXPECT_EQ(r.gen->timer[Obj_Enemy7_Generator::kRecordTimer], -1);
  r.w.stepN(30);
  EXPECT_EQ(r.ghost(), nullptr);
}

// The ghost draws the pose it replays at alpha 0.9, upside down from the row where the robot's
// gravity turned, and points at its generator in green beside it.
TEST(EchoGhost, ReplaysTheRobotsLookUpsideDownOnceItsGravityTurned) {
  GhostRoom r(100, 100);
  for (int f = 1; f <= 80; ++f) {
    if (f == 20) r.robot->Gravedad = GravitySide::Up;
    r.stepAt(100 + 3 * f);
    auto* g = r.ghost();
    if (!g || !g->CanStart) continue;
    const engine::gfx::DrawCall* pose = nullptr;
    const engine::gfx::DrawCall* arrow = nullptr;
    for (const auto* c : r.w.recorder->find("sprite")) {
      if (c->alpha == 0.9) pose = c;
      if (c->name == "Spr_Enemy7_Arrow") arrow = c;
    }
    ASSERT_NE(pose, nullptr) << "frame " << f;
    EXPECT_EQ(pose->x, g->x);
    // The row replayed this frame was taken at frame f - 31 on the first lap, f - 30 after.
    const int taken = f >= 62 ? f - 30 : f - 31;
    const bool up = taken >= 20;
    EXPECT_EQ(g->Gravedad, up ? GravitySide::Up : GravitySide::Down) << "frame " << f;
    EXPECT_EQ(pose->args[2], up ? -g->yscale : g->yscale) << "frame " << f;
    EXPECT_DOUBLE_EQ(pose->y, g->y + (16 - 16 * g->yscale) * 0.25 - (up ? 1 : 0)) << "frame " << f;
    EXPECT_EQ(pose->sprite, g->sprite_index);
    ASSERT_NE(arrow, nullptr);
    const double gap = engine::collision::boxGap(r.w, *g, *r.gen);
    const int red = static_cast<int>(255 * gap / 1200);
    EXPECT_EQ(arrow->colour, engine::gfx::rgb(red, 255 - red, 0));
  }
  ASSERT_NE(r.ghost(), nullptr);
}

}  // namespace
