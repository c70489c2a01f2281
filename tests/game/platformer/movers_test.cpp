// The moving solids: whole-pixel travel from fractional speeds, the rails and their ends, the
// carry step (riders, pushes, walls and ceilings), the switch movers' rides and reset, and the
// circle mover's turn.
//
// Movers are 64 x 16 from their top-left corner; rails 32 x 32 from theirs. A mover placed at
// (x, r + 8) on a rail row whose top is r overlaps that row.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/collision/collision.h"
#include "engine/base/mathutil.h"
#include "game/platformer/movers.h"
#include "game/platformer/push_block.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerWorld;
using quorvel::oPlayer;

constexpr double kRailRow = 288;
constexpr double kMoverY = kRailRow + 8;  // the mover's top row; a rider stands at kMoverY - 8

// A row of rails from x0 to x1 (corners every 32 px) on the rail row.
void railRow(PlayerWorld& w, double x0, double x1, double row = kRailRow) {
  for (double x = x0; x <= x1; x += 32) w.create("oParRail", x, row);
}
// A column of rails from y0 to y1 at x.
void railColumn(PlayerWorld& w, double x, double y0, double y1) {
  for (double y = y0; y <= y1; y += 32) w.create("oParRail", x, y);
}

template <class T>
T* mover(PlayerWorld& w, double x, double y) {
  return w.create<T>(x, y);
}

// Drops the robot from 3 px above onto the top of what lies under (x, top) and runs until it
// stands there, so it has landed on it as in play.
oPlayer* landRobot(PlayerWorld& w, double x, double top) {
  oPlayer* p = w.robot(x, top - 8 - 3);
  w.pumpUntil([&] { return p->onGround; }, 10);
  return p;
}

TEST(Movers, AFractionalSpeedMovesWholePixelsAveragingTheSpeed) {
  PlayerWorld w;
  w.enterRoom();
  railRow(w, 0, 960);
  auto* m = mover<quorvel::oRailMoverH>(w, 100, kMoverY);
  m->vx = 3.7;
  std::vector<double> perFrame;
  for (int f = 0; f < 10; ++f) {
    const double before = m->x;
    w.step();
    perFrame.push_back(m->x - before);
  }
  EXPECT_EQ(m->x, 137);
  for (double d : perFrame) EXPECT_TRUE(d == 3 || d == 4) << d;
  EXPECT_LE(std::fabs(m->cx), 0.5 + 1e-9);
  EXPECT_EQ(m->y, kMoverY);
}

TEST(Movers, ARailMoverSquashesAndTurnsBackAtTheRailsEnd) {
  struct Case {
    bool horizontal;
    double wantX, wantY;  // the squash drawn in the frame of the turn
  } cases[] = {{true, 0.77, 1.24}, {false, 1.24, 0.77}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    quorvel::MoverBase* m = nullptr;
    if (c.horizontal) {
      railRow(w, 0, 224);  // the last rail's right column is 255
      auto* h = mover<quorvel::oRailMoverH>(w, 180, kMoverY);
      h->vx = 2;
      m = h;
    } else {
      railColumn(w, 100, 0, 224);  // the last rail's bottom row is 255
      auto* v = mover<quorvel::oRailMoverV>(w, 100, 230);
      v->vy = 2;
      m = v;
    }
    // Runs until its leading edge stands on the rail's last pixel, then turns.
    int turnFrame = -1;
    for (int f = 0; f < 40 && turnFrame < 0; ++f) {
      w.step();
      if ((c.horizontal ? m->vx : m->vy) < 0) turnFrame = f;
    }
    ASSERT_GE(turnFrame, 0);
    if (c.horizontal) EXPECT_EQ(m->x + 63, 255);
    else EXPECT_EQ(m->y + 15, 255);
    EXPECT_NEAR(m->xscale, c.wantX, 1e-9) << c.horizontal;
    EXPECT_NEAR(m->yscale, c.wantY, 1e-9);
    const double atEnd = c.horizontal ? m->x : m->y;
    std::vector<double> xs;
    for (int f = 0; f < 3; ++f) {
      w.step();
      xs.push_back(m->xscale);
    }
    EXPECT_NEAR(xs[0], c.horizontal ? 0.87 : 1.14, 1e-9);
    EXPECT_NEAR(xs[1], c.horizontal ? 0.97 : 1.04, 1e-9);
    EXPECT_EQ(xs[2], 1);  // full size in the fourth frame
    EXPECT_EQ(m->yscale, 1);
    EXPECT_EQ(c.horizontal ? m->x : m->y, atEnd - 6);  // back 2 px a frame since
  }
}

TEST(MoverCarry, ARiderRidesAlongAndAWallStopsIt) {
  PlayerWorld w;
  w.enterRoom();
  railRow(w, 0, 960);
  auto* m = mover<quorvel::oRailMoverH>(w, 100, kMoverY);
  oPlayer* p = landRobot(w, 120, kMoverY);
  ASSERT_EQ(p->platformTarget, m->id());
  m->vx = 2;
  const double offset = p->x - m->x;
  w.stepN(10);
  EXPECT_EQ(p->x - m->x, offset);  // carried pixel for pixel
  EXPECT_EQ(p->y, kMoverY - 8);

  // A wall at the rider's height: he stops at it while the mover goes on under him.
  const double wallX = p->x + 8 + 10;  // 10 px ahead of his right edge
  w.block(wallX, kMoverY - 32);
  w.stepN(10);
  EXPECT_EQ(p->x, wallX - 8);
  EXPECT_GT(m->x + 0.0, p->x - offset);
}

TEST(MoverCarry, ARobotInFrontIsPushedAndOneBesideTheEdgeIsNot) {
  PlayerWorld w;
  w.enterRoom();
  railRow(w, 0, 960);
  w.floor(0, 960, kMoverY + 16);  // a floor just under the mover: a robot on it stands level with it
  auto* m = mover<quorvel::oRailMoverH>(w, 100, kMoverY);
  oPlayer* front = w.robot(100 + 64 + 8, kMoverY + 8);    // touching the leading side
  oPlayer* behind = w.robot(100 - 8 - 2, kMoverY + 8);    // 2 px behind the trailing side
  m->vx = 2;
  w.stepN(5);
  EXPECT_EQ(m->x, 110);
  EXPECT_EQ(front->x, 110 + 64 + 8);  // pushed ahead of the mover
  EXPECT_EQ(behind->x, 90);           // left where it stood
}

TEST(MoverCarry, AVerticalMoverLiftsItsRiderButNotIntoACeiling) {
  for (bool ceiling : {false, true}) {
    PlayerWorld w;
    w.enterRoom();
    railColumn(w, 100, 0, 600);
    auto* m = mover<quorvel::oRailMoverV>(w, 100, 400);
    oPlayer* p = landRobot(w, 120, 400);
    ASSERT_EQ(p->y, 392);
    if (ceiling) w.block(104, 384 - 32);  // its bottom row 383 is just over the robot's head
    m->vy = -2;
    w.step();
    EXPECT_EQ(m->y, 398);
    EXPECT_EQ(p->y, ceiling ? 392 : 390) << (ceiling ? "under a ceiling" : "free");
  }
}

TEST(MoverCarry, ARobotUnderAFallingMoverIsPushedDownAndOneHangingUnderRidesUp) {
  struct Case {
    const char* what;
    bool gravityUp;
    double vy;
  } cases[] = {{"below a descending mover", false, 2}, {"hanging under it, gravity up, rising", true, -2}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    railColumn(w, 100, 0, 600);
    auto* m = mover<quorvel::oRailMoverV>(w, 100, 300);
    oPlayer* p = w.robot(120, 300 + 16 + 8);  // its top row touches the mover's underside
    if (c.gravityUp) p->Gravedad = quorvel::GravitySide::Up;
    m->vy = c.vy;
    // Only the mover's own end step: the robot's own motion stays out of the count.
    m->onEndStep();
    EXPECT_EQ(m->y, 300 + c.vy) << c.what;
    EXPECT_EQ(p->y, 324 + c.vy) << c.what;
  }
}

// A robot that walked off a mover onto ground at the same height still has the mover as its
// platform (nothing made it fall); the mover must not drag it along the ground.
TEST(MoverCarry, ARobotThatWalkedOffOntoALedgeIsNotDragged) {
  PlayerWorld w;
  w.enterRoom();
  railRow(w, 0, 960);
  w.floor(0, 64, kMoverY);  // ground level with the mover's top, left of it
  auto* m = mover<quorvel::oRailMoverH>(w, 100, kMoverY);
  oPlayer* p = landRobot(w, 110, kMoverY);
  ASSERT_EQ(p->platformTarget, m->id());
  p->x = 91;  // now on the ledge's edge, a pixel from the mover, v still 0
  m->vx = 2;
  w.stepN(5);
  EXPECT_EQ(m->x, 110);
  EXPECT_EQ(p->x, 91);
}

// ------------------------------------------------------------------ switch movers

TEST(SwitchMovers, EachRideGoesTheOtherWay) {
  PlayerWorld w;
  w.enterRoom();
  railRow(w, 0, 960);
  w.floor(0, 32, kMoverY);  // somewhere to step off to
  auto* m = mover<quorvel::oSwitchMoverH>(w, 300, kMoverY);
  m->spd = 4;
  w.stepN(2);  // the level's frame index is read
  const engine::SpriteId right = w.assets().sprite("sSwitchMoverHR"), left = w.assets().sprite("sSwitchMoverHL");
  EXPECT_EQ(m->sprite_index, right);
  EXPECT_EQ(m->InitialIndex, right);

  w.stepN(5);
  EXPECT_EQ(m->x, 300);  // idle without a rider

  oPlayer* p = landRobot(w, 320, kMoverY);
  const double x0 = m->x;
  w.stepN(5);
  EXPECT_EQ(m->x, x0 + 20);  // rides right at spd
  EXPECT_EQ(p->x - m->x, 320 - 300);

  // Off half-way: the ride ends, the mover stops and faces the other way.
  p->x = 20;
  p->y = kMoverY - 8;
  w.step();
  EXPECT_EQ(m->sprite_index, left);
  EXPECT_NEAR(m->xscale, 1.24, 1e-9);  // squashed by the end of the ride
  const double stopped = m->x;
  w.stepN(3);
  EXPECT_EQ(m->x, stopped);

  // On again: back the way it came.
  p->x = m->x + 20;
  p->y = kMoverY - 8 - 3;
  p->v = 0;
  ASSERT_TRUE(w.pumpUntil([&] { return p->y == kMoverY - 8; }, 10));
  const double x1 = m->x;
  w.stepN(3);
  EXPECT_EQ(m->x, x1 - 12);
}

TEST(SwitchMovers, APushBlockDrivesItAndARobotHangingBeneathDoesNot) {
  {
    PlayerWorld w;
    w.enterRoom();
    railRow(w, 0, 960);
    auto* m = mover<quorvel::oSwitchMoverH>(w, 300, kMoverY);
    m->spd = 2;
    w.robot(900, 100);  // somewhere far, falling
    auto* b = w.create<quorvel::oPushBlock>(330, kMoverY - 2);  // stands on its bottom-centre point
    w.pumpUntil([&] { return b->platformTarget == m->id(); }, 10);
    const double x0 = m->x, bx0 = b->x;
    w.stepN(5);
    EXPECT_EQ(m->x, x0 + 10);
    EXPECT_EQ(b->x, bx0 + 10);  // carried along
  }
  {
    PlayerWorld w;
    w.enterRoom();
    railRow(w, 0, 960);
    auto* m = mover<quorvel::oSwitchMoverH>(w, 300, kMoverY);
    m->spd = 2;
    oPlayer* p = w.robot(320, kMoverY + 16 + 8);  // standing on its underside
    p->Gravedad = quorvel::GravitySide::Up;
    w.stepN(5);
    EXPECT_TRUE(p->onGround);
    EXPECT_EQ(m->x, 300);
    EXPECT_FALSE(m->playerAbove);
  }
}

TEST(SwitchMovers, WhileNoRobotExistsItGoesBackFacingItsFirstWay) {
  struct Case {
    double frameIndex;
    const char* startSprite;  // the first ride's direction, and what the reset restores
    double rideStep;
  } cases[] = {{0, "sSwitchMoverHR", 3}, {1, "sSwitchMoverHL", -3}};
  for (const Case& c : cases) {
    PlayerWorld w;
    w.enterRoom();
    railRow(w, 0, 960);
    auto* m = mover<quorvel::oSwitchMoverH>(w, 300, kMoverY);
    m->spd = 3;
    m->image_index = c.frameIndex;  // as the level leaves it
    w.stepN(2);
    EXPECT_EQ(m->sprite_index, w.assets().sprite(c.startSprite)) << c.frameIndex;
    oPlayer* p = landRobot(w, 320, kMoverY);
    const double x0 = m->x;
    w.stepN(4);
    EXPECT_EQ(m->x, x0 + 4 * c.rideStep) << c.frameIndex;
    // The robot dies on it: the ride ends (the sprite flips), then the mover is put back.
    w.destroy(p);
    w.step();
    EXPECT_EQ(m->x, 300) << c.frameIndex;
    EXPECT_EQ(m->y, kMoverY);
    EXPECT_EQ(m->sprite_index, w.assets().sprite(c.startSprite)) << c.frameIndex;
    EXPECT_EQ(m->image_index, 0);
    EXPECT_EQ(m->image_speed, 0);
  }
}

TEST(SwitchMovers, AVerticalMoverCarriesItsRiderDownToTheRailsEndAndHolds) {
  PlayerWorld w;
  w.enterRoom();
  railColumn(w, 300, 64, 256);  // the last rail's bottom row is 287
  auto* m = mover<quorvel::oSwitchMoverV>(w, 300, 100);
  m->spd = 4;
  oPlayer* p = landRobot(w, 320, 100);
  w.stepN(60);
  EXPECT_EQ(m->y + 15, 287);
  EXPECT_EQ(p->y, m->y - 8);
  EXPECT_TRUE(m->playerAbove);
  EXPECT_EQ(m->image_speed, 0);  // held at the end while ridden
}

// ------------------------------------------------------------------ circle mover

TEST(CircleMover, TurnsByTheAngleOfItsSpeedAndComesRoundInAbout218Frames) {
  PlayerWorld w;
  w.enterRoom(2000, 2000);
  auto* m = w.create<quorvel::oCircleMover>(500, 1000);
  m->spd = 3;
  m->radius = 52;
  w.step();
  const double turn = std::atan(3.0 / 104.0) * 180 / engine::kPi;
  EXPECT_NEAR(turn, 1.652, 0.001);
  EXPECT_NEAR(m->heading, turn, 1e-9);
  w.stepN(108);  // half a turn: at the top of the circle, one diameter up
  EXPECT_NEAR(m->x, 500, 4);
  EXPECT_NEAR(m->y, 1000 - 4 * 52, 4);
  w.stepN(109);  // 218 frames in all
  EXPECT_NEAR(engine::angleDifference(m->heading, 0), 0, 2 * turn);  // about one whole turn
  EXPECT_NEAR(m->x, 500, 4);
  EXPECT_NEAR(m->y, 1000, 4);
}

TEST(CircleMover, CarriesItsRiderAndDrawsItsCircle) {
  PlayerWorld w;
  w.enterRoom(2000, 2000);
  auto* m = w.create<quorvel::oCircleMover>(500, 1000);
  m->spd = 3;
  m->radius = 52;
  oPlayer* p = landRobot(w, 500, 1000 - 8);  // the sprite's top row is 8 above its centre
  const double dx = p->x - m->x, dy = p->y - m->y;
  w.stepN(20);
  EXPECT_EQ(p->x - m->x, dx);
  EXPECT_EQ(p->y - m->y, dy);
  EXPECT_NE(m->y, 1000);
}

}  // namespace
