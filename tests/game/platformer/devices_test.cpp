// Springs, jump boosters, gravity switches and teleporters, in small rooms round the robot.
//
// Geometry: the level floor's top row is 320; the robot's box is 16 x 16 round its position.
// The spring is 16 x 16 from its placed corner and turns about it; devices given a zone's box are
// 32 x 32 from their corner.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/collision/collision.h"
#include "engine/input/keys.h"
#include "game/core/save_keys.h"
#include "game/platformer/camera.h"
#include "game/core/globals.h"
#include "game/platformer/devices.h"
#include "game/platformer/particles.h"
#include "death_fixture.h"
#include "support/require.h"

using testing_support::requireFirst;

namespace {

using death_test_fixture::kFloorTop;
using death_test_fixture::kStandY;
using death_test_fixture::LevelWorld;
using quorvel::GravitySide;
using quorvel::oPlayer;
namespace key = engine::input::key;

constexpr double kHalf = player_test::kHalf;

oPlayer* placeRobot(LevelWorld& w, double x, double y) {
  w.step();
  oPlayer* p = w.robotOrNull();
  p->x = x;
  p->y = y;
  p->h = p->v = 0;
  return p;
}

// A spring in mid-air, turned to `angle`.
quorvel::oSpring* spring(LevelWorld& w, double angle, double x = 600, double y = 100) {
  auto* s = w.create<quorvel::oSpring>(x, y);
  s->image_angle = angle;
  return s;
}

// Puts the robot against the spring's face: its box one pixel beyond the spring's on that side.
void againstFace(LevelWorld& w, oPlayer& p, quorvel::oSpring& s) {
  const engine::BBox b = w.bbox(s);
  switch (quorvel::oSpring::faceOf(s.image_angle)) {
    case quorvel::oSpring::Face::Up:
      p.x = b.left + kHalf, p.y = b.top - kHalf;
      break;
    case quorvel::oSpring::Face::Down:
      p.x = b.left + kHalf, p.y = b.bottom + 1 + kHalf;
      break;
    case quorvel::oSpring::Face::Left:
      p.x = b.left - 1 - (kHalf - 1), p.y = b.top + kHalf;
      break;
    case quorvel::oSpring::Face::Right:
    case quorvel::oSpring::Face::None:
      p.x = b.right + 1 + kHalf, p.y = b.top + kHalf;
      break;
  }
}

TEST(Spring, ThrowsTheRobotTowardItsFaceByRotationGravityAndZone) {
  struct Case {
    double angle;
    GravitySide gravity;
    const char* zone;  // nullptr: none
    double wantH, wantV;  // NaN: left as it was
  } cases[] = {
      {0, GravitySide::Down, nullptr, NAN, -14},
      {0, GravitySide::Up, nullptr, NAN, 14},  // v counts toward his gravity: up on screen
      {180, GravitySide::Down, nullptr, NAN, 14},
      {180, GravitySide::Up, nullptr, NAN, -14},
      {90, GravitySide::Down, nullptr, -16.8, NAN},
      {-90, GravitySide::Down, nullptr, 16.8, NAN},
      {270, GravitySide::Up, nullptr, 16.8, NAN},
      {0, GravitySide::Down, "Obj_Ralentizador", NAN, -7},
      {90, GravitySide::Down, "Obj_Ralentizador", -8.4, NAN},
      {180, GravitySide::Up, "Obj_Potenciador", NAN, -22.4},
      {-90, GravitySide::Down, "Obj_Potenciador", 26.88, NAN},
  };
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.angle) + (c.gravity == GravitySide::Up ? " up" : " down") +
                             (c.zone ? std::string(" ") + c.zone : "");
    LevelWorld w;
    oPlayer* p = placeRobot(w, 0, 0);
    auto* s = spring(w, c.angle);
    againstFace(w, *p, *s);
    p->Gravedad = c.gravity;
    // Moving into the spring (it is no solid), as a robot meeting it does.
    const double screenDown = c.gravity == GravitySide::Up ? -1 : 1;  // v of a move down on screen
    p->h = 0;
    if (c.angle == 0) p->v = screenDown;
    if (c.angle == 180) p->v = -screenDown;
    if (c.angle == 90) p->h = 1;
    if (c.angle == -90 || c.angle == 270) p->h = -1;
    if (c.zone) {
      engine::Instance* z = w.zone(c.zone, p->x - 16, p->y - 16);
      z->image_xscale = z->image_yscale = 1;
    }
    w.step();
    if (!std::isnan(c.wantV)) EXPECT_NEAR(p->v, c.wantV, 1e-9) << what;
    if (!std::isnan(c.wantH)) EXPECT_NEAR(p->h, c.wantH, 1e-9) << what;
    else EXPECT_EQ(p->h, 0) << what << ": a vertical throw leaves h alone";
    EXPECT_TRUE(requireFirst<quorvel::oCamera>(w)->screenShake) << what;
    EXPECT_EQ(w.sounds->count("S_Saltador"), 1) << what;
    EXPECT_EQ(w.count("oParticle"), 8) << what;
    w.with<quorvel::oParticle>([&](quorvel::oParticle& d) {
      EXPECT_GE(d.x, s->x) << what;
      EXPECT_LE(d.x, s->x + 16) << what;
      EXPECT_EQ(d.y, s->y) << what;
    });
  }
}

TEST(Spring, ATurnOutsideTheFourThrowsNothing) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 0, 0);
  auto* s = spring(w, 45);
  p->x = s->x + 4;
  p->y = s->y - kHalf;
  w.step();
  EXPECT_EQ(w.sounds->count("S_Saltador"), 0);
  EXPECT_LT(std::abs(p->v), 2);
}

TEST(Spring, ItsSoundIsNotStartedAgainWhileItPlays) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 0, 0);
  auto* s = spring(w, 90);
  for (int f = 0; f < 3; ++f) {
    againstFace(w, *p, *s);
    p->h = 1;
    w.step();
    EXPECT_NEAR(p->h, -16.8, 1e-9) << "frame " << f;
    EXPECT_GE(w.count("oParticle"), 8) << "every throw makes its dust, frame " << f;
  }
  EXPECT_EQ(w.sounds->count("S_Saltador"), 1);
}

// A block thrown by a spring takes the robot on its far side 14 px along at once, with dust
// but no shake and no sound.
TEST(Spring, ThrowsAPushBlockAndMovesTheRobotOnItsThrownSide) {
  struct Case {
    double angle;
    double wantH, wantV, dx, dy;
  } cases[] = {
      {0, 0, -14, 0, -14},
      {180, 0, 14, 0, 14},
      {90, -14, 0, -14, 0},
      {-90, 14, 0, 14, 0},
  };
  for (const Case& c : cases) {
    LevelWorld w;
    oPlayer* p = placeRobot(w, 0, 0);
    auto* s = spring(w, c.angle);
    const engine::BBox b = w.bbox(*s);
    // The small block stands on its bottom-centre point and covers x - 16 .. x + 15, y - 32 .. y - 1.
    double bx = 0, by = 0;
    if (c.angle == 0) bx = b.left + 8, by = b.top;
    if (c.angle == 180) bx = b.left + 8, by = b.bottom + 33;
    if (c.angle == 90) bx = b.left - 16, by = b.bottom + 1;
    if (c.angle == -90) bx = b.right + 17, by = b.bottom + 1;
    auto* block = w.create<quorvel::oPushBlock>(bx, by);
    const engine::BBox k = w.bbox(*block);
    // The robot touches the block's side away from the spring.
    if (c.angle == 0) p->x = bx, p->y = k.top - kHalf;
    if (c.angle == 180) p->x = bx, p->y = k.bottom + 1 + kHalf;
    if (c.angle == 90) p->x = k.left - kHalf, p->y = k.bottom - kHalf;
    if (c.angle == -90) p->x = k.right + 1 + kHalf, p->y = k.bottom - kHalf;
    if (c.angle == 180) {
      // Under a downward spring both rise into it: the block into the spring, the robot into the block.
      block->v = -2;
      p->v = -3;
    }
    const double x0 = p->x, y0 = p->y;
    w.step();
    EXPECT_DOUBLE_EQ(block->h, c.wantH) << c.angle;
    if (c.wantV != 0) EXPECT_DOUBLE_EQ(block->v, c.wantV) << c.angle;
    EXPECT_EQ(p->x - x0, c.dx) << c.angle;
    // Vertically his own motion of a pixel or two may come in the same frame.
    EXPECT_NEAR(p->y - y0, c.dy, 3) << c.angle;
    EXPECT_EQ(w.sounds->count("S_Saltador"), 0) << c.angle;
    EXPECT_FALSE(requireFirst<quorvel::oCamera>(w)->screenShake) << c.angle;
    EXPECT_EQ(w.count("oParticle"), 8) << c.angle;
  }
}

// A tall booster round a robot in mid-air.
engine::Instance* tallJumper(LevelWorld& w, double x, double y) {
  engine::Instance* j = w.zone("Obj_Jumper", x, y);
  j->image_yscale = 8;
  return j;
}

TEST(Jumper, BoostsEveryFrameTheKeyIsHeldButCountsOneJumpPerEntry) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 616, 200);
  engine::Instance* j = tallJumper(w, 600, 100);
  w.save().set("Data_TotalJumps", 10);
  const int colour = quorvel::globals(w).PlatformActive;
  w.in.hold(key::W);
  for (int f = 0; f < 4; ++f) {
    w.step();
    EXPECT_DOUBLE_EQ(p->v, -9) << "frame " << f;
    EXPECT_EQ(p->state, oPlayer::JUMP);
    EXPECT_TRUE(p->Jumping);
  }
  EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalJumps"), 11);
  EXPECT_EQ(quorvel::globals(w).PlatformActive, colour);
  // Out and in again: a new entry is a new jump.
  w.in.release(key::W);
  p->x = 900;
  w.step();
  w.in.hold(key::W);
  p->x = j->x + 16;
  p->y = 200;
  w.step();
  EXPECT_DOUBLE_EQ(p->v, -9);
  EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalJumps"), 12);
  // Without the key it does nothing.
  w.in.release(key::W);
  w.step();
  w.step();
  EXPECT_GT(p->v, -9);
}

TEST(Jumper, AStayThatRunsFromOneBoosterIntoTheNextIsOneJump) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 616, 200);
  tallJumper(w, 600, 100);
  tallJumper(w, 632, 100);
  w.save().set("Data_TotalJumps", 0);
  w.in.hold(key::W);
  for (int f = 0; f < 8; ++f) {
    p->x = 616 + 4 * f;  // drifts across into the second booster
    w.step();
  }
  EXPECT_EQ(quorvel::saveNumber(w, "Data_TotalJumps"), 1);
}

TEST(GravitySwitch, IsInertForItsFirstTwoFramesThenGivesItsSide) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 616, 200);
  auto* g = static_cast<quorvel::Obj_GravityChange*>(w.zone("Obj_GravityChange", 600, 184));
  g->Type = "Up";
  w.step();
  EXPECT_EQ(p->Gravedad, GravitySide::Down);
  EXPECT_FALSE(g->CanChange);
  EXPECT_GT(p->v, 0);
  w.step();
  EXPECT_TRUE(g->CanChange);
  EXPECT_EQ(p->Gravedad, GravitySide::Up);
  EXPECT_EQ(p->v, 0);
  EXPECT_EQ(g->image_index, 0);
}

TEST(GravitySwitch, LeavesARobotWithItsSideAloneAndShowsEachType) {
  struct Case {
    const char* type;
    double frame;
    GravitySide after;  // for a falling robot with gravity Down
  } cases[] = {
      {"Up", 0, GravitySide::Up},       {"Down", 1, GravitySide::Down}, {"Right", 2, GravitySide::Down},
      {"Left", 3, GravitySide::Down},   {"", 0, GravitySide::Down},     {"Sideways", 0, GravitySide::Down},
  };
  for (const Case& c : cases) {
    LevelWorld w;
    oPlayer* p = placeRobot(w, 616, 200);
    auto* g = static_cast<quorvel::Obj_GravityChange*>(w.zone("Obj_GravityChange", 600, 150));
    g->image_yscale = 4;
    g->Type = c.type;
    p->v = 3;
    for (int f = 0; f < 3; ++f) w.step();
    EXPECT_EQ(g->image_index, c.frame) << c.type;
    EXPECT_EQ(p->Gravedad, c.after) << c.type;
    if (c.after == GravitySide::Down) EXPECT_GT(p->v, 3) << c.type << ": his fall goes on";
  }
}

// Teleporters standing on the floor; a robot sent to one stands inside it.
constexpr double kPadY = kFloorTop - 32;

TEST(Teleporter, SendsToTheFurthestOfItsKindAndBackAfterSeventeenFrames) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 416, kStandY);
  engine::Instance* pads[] = {w.zone("Obj_TeleporterW0", 200, kPadY), w.zone("Obj_TeleporterW0", 400, kPadY),
                              w.zone("Obj_TeleporterW0", 700, kPadY)};
  w.step();
  EXPECT_EQ(p->x, 700) << "from the middle to the further end";
  for (engine::Instance* t : pads) {
    EXPECT_FALSE(static_cast<quorvel::TeleporterBase*>(t)->canTP);
    EXPECT_EQ(t->timer[quorvel::TeleporterBase::kRearmTimer], 17);
  }
  for (int f = 1; f < 17; ++f) {
    w.step();
    ASSERT_EQ(p->x, 700) << "frame " << f;
  }
  w.step();
  EXPECT_EQ(p->x, 200) << "standing on the arrival pad sends him on once re-armed";
}

TEST(Teleporter, TheTwoKindsAreIndependentAndALoneOneKeepsTheRobot) {
  LevelWorld w;
  oPlayer* p = placeRobot(w, 216, kStandY);
  w.zone("Obj_TeleporterW0", 200, kPadY);
  w.zone("Obj_TeleporterW0", 500, kPadY);
  auto* w1a = static_cast<quorvel::TeleporterBase*>(w.zone("Obj_TeleporterW1", 800, kPadY));
  w.zone("Obj_TeleporterW1", 1100, kPadY);
  auto* lone = static_cast<quorvel::TeleporterBase*>(w.zone("Obj_TeleporterW1", 1500, kPadY));
  w.destroy(lone);
  w.step();
  EXPECT_EQ(p->x, 500);
  EXPECT_TRUE(w1a->canTP);
  p->x = 816;
  w.step();
  EXPECT_EQ(p->x, 1100) << "the other kind sends while the first is disarmed";

  LevelWorld alone;
  oPlayer* q = placeRobot(alone, 316, kStandY);
  auto* only = static_cast<quorvel::TeleporterBase*>(alone.zone("Obj_TeleporterW1", 300, kPadY));
  alone.step();
  EXPECT_EQ(q->x, 300);
  EXPECT_FALSE(only->canTP);
}

}  // namespace
