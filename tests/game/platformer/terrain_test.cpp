/*
 * Tests the fixed terrain pieces and, at more length, the one-way platform, which turns solid or
 * passable according to its rotation and where the player's box stands. The platform tests mostly
 * follow one cycle: place the player or force the state, step the world so the platform decides
 * again, then read its state, its box or its recorded drawing. A moved player therefore has no
 * effect until the next step. Expected positions come mostly from shapeBox(), which gives the
 * placed box whether or not the platform is solid.
 */
#include "game/platformer/terrain.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gfx/recording_renderer.h"
#include "game/hazards/hazards.h"
#include "game/platformer/kind_lists.h"
#include "platformer_fixture.h"

namespace {

using platformer_test::GameWorld;
using quorvel::Obj_PlataformaAtravesable;

TEST(TerrainKinds, SolidsCountAsTheSolidFamilyAndRailsDoNot) {
  GameWorld w;
  const auto& k = w.kinds();
  const engine::KindId solid = k.find("oParSolid");
  for (const char* name : {"oBlock", "oBlockTransparent", "oBlockNoDeactivation", "oSlopeR", "oSlopeL",
                           "Obj_PlataformaAtravesable"}) {
    // An assertion, so that an unregistered name stops the test here and is printed, before the
    // family check runs on a kind that does not exist.
    ASSERT_NE(k.find(name), engine::kNoKind) << name;
    EXPECT_TRUE(k.isA(k.find(name), solid)) << name;
  }
  EXPECT_FALSE(k.isA(k.find("oParRail"), solid));
  // Neither block kind counts as the other: the walker, the particles and the rays tell them apart.
  EXPECT_FALSE(k.isA(k.find("oBlockTransparent"), k.find("oBlock")));
  EXPECT_FALSE(k.isA(k.find("oBlockNoDeactivation"), k.find("oBlock")));
}

TEST(TerrainKinds, PlacedPiecesShowTheirSprites) {
  GameWorld w;
  w.enterRoom();
  struct Case { const char* kind; const char* sprite; } cases[] = {
      {"oBlock", "sBlock"}, {"oBlockTransparent", "sBlockTransparent"},
      {"oBlockNoDeactivation", "sBlockNoDeactivation"}, {"oSlopeR", "sSlopeR"},
      {"oSlopeL", "sSlopeL"}, {"oParRail", "sRail"},
  };
  for (const auto& c : cases) {
    auto* i = w.create(c.kind, 64, 64);
    ASSERT_NE(i, nullptr) << c.kind;
    EXPECT_EQ(i->sprite_index, w.assets().sprite(c.sprite)) << c.kind;
    // Needed beside the equality above, which would also hold if the piece had no sprite and the
    // lookup gave kNoSprite too.
    EXPECT_NE(i->sprite_index, engine::kNoSprite) << c.kind;
  }
}

// The platform's state over its rotation and where the robot's box stands. The box is 16 x 24
// with its origin at the centre, so a player at (px, py) spans px-8..px+7 and py-12..py+11.
TEST(OneWayPlatform, RotationTableOverThePlayersBox) {
  GameWorld w;
  w.enterRoom();
  auto* p0 = w.create<Obj_PlataformaAtravesable>(100, 200);
  auto* p180 = w.create<Obj_PlataformaAtravesable>(300, 200);
  p180->image_angle = 180;
  auto* p90 = w.create<Obj_PlataformaAtravesable>(500, 200);
  p90->image_angle = 90;
  auto* p270 = w.create<Obj_PlataformaAtravesable>(700, 200);
  p270->image_angle = 270;
  auto* pOdd = w.create<Obj_PlataformaAtravesable>(900, 200);
  pOdd->image_angle = 45;  // not one of the four turns
  auto* pCw = w.create<Obj_PlataformaAtravesable>(1100, 200);
  pCw->image_angle = -90;  // a quarter turn clockwise, as the room editor writes it: 270
  // Measured after the turns are set, so the rows below are relative to the turned boxes and need
  // not know how a turn shifts them.
  const engine::BBox s0 = p0->shapeBox();
  const engine::BBox s180 = p180->shapeBox();
  auto* player = w.player(0, 0);

  // The state is forced to before, and after is expected one step later. Where a straddling
  // position is listed with both starting states, it shows that the platform keeps what it had
  // instead of choosing.
  struct Case {
    const char* what;
    Obj_PlataformaAtravesable* plat;
    double px, py;
    bool before, after;
  };
  // The head is at py-12, so adding 12 puts it on the wanted row; for the feet, at py+11, the rows
  // subtract 11. With a top of 200, py 188 has the feet on 199, clear of the platform, while 189
  // has them on 200, which is already a straddle.
  const double below0 = s0.bottom + 1 + 12;  // top edge one row under the platform
  // The quarter turns keep no state at the boundary: one pixel flips them. At 90, px 492 puts the
  // right edge on 499 and gives solid, 493 puts it on 500 and gives passable. At 270, px 708 puts
  // the left edge on 700 and gives solid, 707 gives passable.
  const std::vector<Case> cases = {
      {"0: feet one row above the top", p0, 110, s0.top - 1 - 11.0, false, true},
      {"0: feet on the top row (straddle) keeps passable", p0, 110, s0.top - 11.0, false, false},
      {"0: feet on the top row (straddle) keeps solid", p0, 110, s0.top - 11.0, true, true},
      {"0: head on the bottom row (straddle) keeps solid", p0, 110, s0.bottom - 12.0, true, true},
      {"0: head one row under the bottom", p0, 110, below0, true, false},
      {"0: beside it, overlapping in height, keeps solid", p0, 40, s0.top + 2.0, true, true},
      {"0: beside it, overlapping in height, keeps passable", p0, 40, s0.top + 2.0, false, false},
      {"180: head one row under the bottom", p180, 310, s180.bottom + 1 + 12.0, false, true},
      {"180: head on the bottom row (straddle) keeps passable", p180, 310, s180.bottom + 12.0, false, false},
      {"180: head on the bottom row (straddle) keeps solid", p180, 310, s180.bottom + 12.0, true, true},
      {"180: head one row above the bottom (straddle) keeps passable", p180, 310, s180.bottom - 1 + 12.0, false, false},
      {"180: feet one row above the top", p180, 310, s180.top - 1 - 11.0, true, false},
      {"180: feet on the top row (straddle) keeps solid", p180, 310, s180.top - 11.0, true, true},
      {"180: feet on the top row (straddle) keeps passable", p180, 310, s180.top - 11.0, false, false},
      {"180: feet one row under the top (straddle) keeps solid", p180, 310, s180.top + 1 - 11.0, true, true},
      {"90: right edge left of x", p90, 500 - 1 - 7.0, 200, false, true},
      {"90: right edge on x", p90, 500 - 7.0, 200, true, false},
      {"90: far to the right", p90, 900, 0, true, false},
      {"270: left edge on x", p270, 700 + 8.0, 200, false, true},
      {"270: left edge left of x", p270, 700 + 7.0, 200, true, false},
      {"45 never changes (solid)", pOdd, 0, 0, true, true},
      {"45 never changes (passable)", pOdd, 2000, 900, false, false},
      {"-90 is 270: left edge on x", pCw, 1100 + 8.0, 200, false, true},
      {"-90 is 270: left edge left of x", pCw, 1100 + 7.0, 200, true, false},
  };
  for (const auto& c : cases) {
    // Makes the rows independent: the platforms share one player and step together, so earlier
    // rows may have changed this one's state.
    c.plat->setSolid(c.before);
    player->x = c.px;
    player->y = c.py;
    w.step();
    EXPECT_EQ(c.plat->solid(), c.after) << c.what;
  }
}

TEST(OneWayPlatform, JumpingUpThroughThenLandingAndNoPlayerKeepsTheState) {
  GameWorld w;
  w.enterRoom();
  auto* plat = w.create<Obj_PlataformaAtravesable>(100, 200);
  const engine::BBox s = plat->shapeBox();
  // The start must be wholly below, here with the head at bottom+18. The platform begins solid and
  // a straddling box only keeps the state, so without this first step the climb would find it
  // solid throughout.
  auto* player = w.player(110, s.bottom + 30);
  w.step();
  EXPECT_FALSE(plat->solid()) << "a player below makes it passable";
  // Rising through it one row a frame: passable all the way until the feet are above the top.
  for (double feet = s.bottom + 11; feet >= s.top; --feet) {
    // With rows 200 to 207, the feet go from 218 to 200 and y from 207 to 189, so the box
    // straddles the platform at each step.
    player->y = feet - 11;
    w.step();
    ASSERT_FALSE(plat->solid()) << "feet at " << feet;
  }
  player->y = s.top - 1 - 11;
  w.step();
  EXPECT_TRUE(plat->solid()) << "wholly above: it carries the player";
  player->y = s.top - 11;  // landed, feet on the top row
  w.step();
  EXPECT_TRUE(plat->solid());
  w.destroy(player);
  w.step();
  EXPECT_TRUE(plat->solid()) << "no player: unchanged";
  // The other state is tried as well, since a platform that simply became solid without a player
  // would pass the check above.
  plat->setSolid(false);
  w.step();
  EXPECT_FALSE(plat->solid());
}

TEST(OneWayPlatform, ShapeIsFoundOnlyWhileSolidAndTheBoxStaysKnown) {
  GameWorld w;
  w.enterRoom();
  auto* plat = w.create<Obj_PlataformaAtravesable>(64, 96);
  EXPECT_TRUE(plat->solid()) << "starts with its shape";
  const engine::BBox on = w.bbox(*plat);
  EXPECT_FALSE(on.none);
  EXPECT_EQ(on.left, 64);
  EXPECT_EQ(on.top, 96);
  // Box edges are inclusive, hence the + 1: rows 96 to 103 make 8.
  EXPECT_EQ(on.bottom - on.top + 1, 8);
  plat->setSolid(false);
  EXPECT_TRUE(w.bbox(*plat).none);
  const engine::BBox placed = plat->shapeBox();
  EXPECT_EQ(placed.top, on.top);
  EXPECT_EQ(placed.bottom, on.bottom);
  EXPECT_TRUE(w.bbox(*plat).none) << "asking for the placed box leaves the shape off";
}

TEST(OneWayPlatform, UpsideDownPlatformMovesUpOnePixelAtCreation) {
  GameWorld w;
  w.enterRoom();
  engine::RoomDef room = testing_support::RoomBuilder("Room_Flip").size(640, 360).build();
  engine::PlacedInstance p;
  p.kind = "Obj_PlataformaAtravesable";
  p.x = 64;
  p.y = 96;
  p.angle = 180;
  room.instances.push_back(p);
  // push_back copied the record, so it can be edited and pushed again; y stays 96 for all three.
  p.angle = -180;  // the room editor's half turn
  p.x = 192;
  room.instances.push_back(p);
  p.angle = 0;
  p.x = 128;
  room.instances.push_back(p);
  w.addRoom(room);
  w.gotoRoom("Room_Flip");
  w.step();
  auto plats = w.all(w.kinds().find("Obj_PlataformaAtravesable"));
  ASSERT_EQ(plats.size(), 3u);
  // The list follows the order of placing, not x: the half turns at 64 and 192 come first, the
  // unturned one at 128 last.
  EXPECT_DOUBLE_EQ(plats[0]->y, 95);
  EXPECT_DOUBLE_EQ(plats[1]->y, 95);
  EXPECT_DOUBLE_EQ(plats[2]->y, 96);
}

TEST(OneWayPlatform, PictureStepsEveryThreeFramesUpToItsOwnFrameAndDrawsWhetherSolidOrNot) {
  GameWorld w;
  auto rec = std::make_unique<engine::gfx::RecordingRenderer>();
  // The world takes ownership below and leaves rec empty, so this plain pointer is kept for
  // reading the calls; it must not outlive the world.
  auto* gfx = rec.get();
  w.setRenderer(std::move(rec));
  w.enterRoom();
  auto* plat = w.create<Obj_PlataformaAtravesable>(64, 96);
  plat->image_index = 2;  // as placed: count 0, 1, 2 and restart
  plat->image_angle = 90;
  std::vector<double> frames;
  for (int i = 0; i < 12; ++i) {
    w.step();
    const auto sprites = gfx->find("sprite");
    // One call even after many steps, so the recorder holds only the latest frame's drawing.
    ASSERT_EQ(sprites.size(), 1u);
    const auto& c = *sprites[0];
    frames.push_back(c.args[0]);
    EXPECT_EQ(c.name, "Spr_PlatformAtravesable");
    EXPECT_DOUBLE_EQ(c.x, 64);
    EXPECT_DOUBLE_EQ(c.y, 96);
    EXPECT_DOUBLE_EQ(c.args[1], 1);
    EXPECT_DOUBLE_EQ(c.args[2], 1);
    EXPECT_DOUBLE_EQ(c.args[3], 90);
    EXPECT_DOUBLE_EQ(c.alpha, 1);
    EXPECT_EQ(c.colour, 0xFFFFFF);
    // Takes effect for the next step's drawing, and with no player nothing overrides it: i = 1
    // turns the shape off, so i = 2 is drawn while passable.
    plat->setSolid(i % 2 == 0);
  }
  // Frame 0 shows only twice at first because the count already moves in the third step; after
  // that each frame lasts three steps, and 2, the placed image_index, is followed by 0.
  EXPECT_EQ(frames, (std::vector<double>{0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1}));
  // A count past the sprite's frames wraps round them when drawn.
  plat->SubImage = 5;
  // Keeps the count from moving in the coming step, so that 5 itself reaches the drawing and wraps
  // to 5 - 4 = 1.
  plat->timer[0] = 3;
  w.step();
  ASSERT_EQ(gfx->find("sprite").size(), 1u);
  EXPECT_DOUBLE_EQ(gfx->find("sprite")[0]->args[0], 1);  // 5 of a 4-frame sprite
}

}  // namespace
