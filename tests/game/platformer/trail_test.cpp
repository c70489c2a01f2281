// The scarf trail: its shift, its gaps and how it draws; and the five characters' looks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gfx/colour.h"
#include "game/platformer/characters.h"
#include "game/platformer/trail.h"
#include "player_fixture.h"

namespace {

using player_test::PlayerWorld;
using quorvel::Trail;

std::vector<double> xs(const Trail& t) { return t.x; }

TEST(Trail, UpdateShiftsEveryPointOneColumnOlder) {
  Trail t = quorvel::TrailCreate(4, 10, 20);
  EXPECT_EQ(t.length(), 4);
  EXPECT_EQ(xs(t), (std::vector<double>{10, 10, 10, 10}));
  quorvel::TrailUpdate(t, 1, 2);
  quorvel::TrailUpdate(t, 3, 4);
  EXPECT_EQ(xs(t), (std::vector<double>{3, 1, 10, 10}));
  EXPECT_EQ(t.y, (std::vector<double>{4, 2, 20, 20}));
  quorvel::TrailUpdate(t, 5, 6);
  quorvel::TrailUpdate(t, 7, 8);
  quorvel::TrailUpdate(t, 9, 10);
  EXPECT_EQ(xs(t), (std::vector<double>{9, 7, 5, 3}));  // the oldest dropped
  EXPECT_EQ(quorvel::TrailCreate(1, 0, 0).length(), 2);  // at least two points
}

TEST(Trail, AGapMovesAlongAndLeavesAfterNUpdates) {
  Trail t = quorvel::TrailCreate(3, 0, 0);
  quorvel::TrailAddNull(t);
  EXPECT_TRUE(t.isGap(0));
  for (int i = 1; i < 3; ++i) {
    quorvel::TrailUpdate(t, i, i);
    EXPECT_TRUE(t.isGap(i)) << i;
  }
  quorvel::TrailUpdate(t, 9, 9);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(t.isGap(i));
}

TEST(Trail, DriftAndScatterNeverMoveTheGap) {
  PlayerWorld w;
  Trail t = quorvel::TrailCreate(4, 100, 100);
  quorvel::TrailUpdate(t, 110, 120);
  quorvel::TrailAddNull(t);
  quorvel::TrailDrift(t, -5, 2);
  EXPECT_TRUE(t.isGap(0));
  EXPECT_EQ(t.x[1], 105);
  EXPECT_EQ(t.y[1], 122);
  EXPECT_EQ(t.x[2], 95);
  quorvel::TrailScatter(w, t, 4, 0);
  EXPECT_TRUE(t.isGap(0));
  for (int i = 1; i < 4; ++i) {
    EXPECT_GT(t.x[static_cast<std::size_t>(i)], (i == 1 ? 105 : 95) - 2 - 1e-9) << i;  // x + 2 - [0, 4)
    EXPECT_LE(t.x[static_cast<std::size_t>(i)], (i == 1 ? 105 : 95) + 2) << i;
  }
  EXPECT_EQ(t.y[1], 122);  // a scatter of 0 leaves that axis
  EXPECT_EQ(t.y[2], 102);
}

TEST(Trail, SegmentWidthsColoursAndAlphas) {
  // The robot's scarf: 6 points, widths 3 and 2, yellow to red.
  const int yellow = 65535, red = 255;
  const auto newest = quorvel::trailSegment(6, 0, 3, 2, yellow, red, 1, 1);
  const auto oldest = quorvel::trailSegment(6, 4, 3, 2, yellow, red, 1, 1);
  EXPECT_NEAR(newest.width, 3.4, 1e-9);
  EXPECT_EQ(newest.colour, yellow);
  EXPECT_NEAR(newest.alpha, 1.2, 1e-9);  // above 1: drawn opaque
  EXPECT_NEAR(oldest.width, 2.6, 1e-9);
  EXPECT_EQ(oldest.colour, engine::gfx::mergeColour(red, yellow, 0.2));  // 80 percent of the tail
  EXPECT_EQ(engine::gfx::colourGreen(oldest.colour), 51);
}

std::vector<const engine::gfx::DrawCall*> lines(PlayerWorld& w) { return w.recorder->find("line"); }

TEST(Trail, DrawsOldestFirstAndSkipsEqualPointsAndGaps) {
  PlayerWorld w;
  w.enterRoom();
  Trail t = quorvel::TrailCreate(6, 50, 50);
  w.recorder->clear();
  quorvel::TrailDraw(w, t, 3, 2, 65535, 255, 1, 1);
  EXPECT_TRUE(lines(w).empty());  // a new trail: every point equal

  for (int i = 1; i <= 5; ++i) quorvel::TrailUpdate(t, 50 + 10 * i, 50);  // x: 100 90 80 70 60 50
  w.recorder->clear();
  quorvel::TrailDraw(w, t, 3, 2, 65535, 255, 1, 1);
  auto drawn = lines(w);
  ASSERT_EQ(drawn.size(), 5u);
  EXPECT_EQ(drawn.front()->x, 60);  // segment 4, from point 4 (60) to the oldest (50)
  EXPECT_NEAR(drawn.front()->args.back(), 2.6, 1e-9);
  EXPECT_EQ(drawn.back()->x, 100);
  EXPECT_NEAR(drawn.back()->args.back(), 3.4, 1e-9);
  EXPECT_EQ(drawn.back()->colour, 65535);
  EXPECT_EQ(w.gfx().colour(), 65535);  // left at the newest segment's
  EXPECT_EQ(w.gfx().alpha(), 1);

  quorvel::TrailAddNull(t);  // points: gap 100 90 80 70 60
  w.recorder->clear();
  quorvel::TrailDraw(w, t, 3, 2, 65535, 255, 1, 1);
  EXPECT_EQ(lines(w).size(), 4u);  // the segment touching the gap is skipped
  quorvel::TrailUpdate(t, 120, 50);  // 120 gap 100 90 80 70
  w.recorder->clear();
  quorvel::TrailDraw(w, t, 3, 2, 65535, 255, 1, 1);
  EXPECT_EQ(lines(w).size(), 3u);  // both segments beside the gap are skipped
  for (const auto* l : lines(w)) EXPECT_NE(l->x, 120);
}

// ------------------------------------------------------------------ characters

TEST(Characters, TheTableAndTheFallback) {
  struct Case {
    engine::Value value;
    const char* name;
    bool scarf;
    double idle, run;
    int blood;
  } cases[] = {
      {0, "T5N", false, 0.45, 0.52, 8421504},
      {1, "Harlo", true, 0.25, 1.1, 16777215},
      {2, "Tollis", false, 0.5, 0.76, 16711935},
      {3, "Trell", false, 0.5, 0.75, 65280},
      {4, "Nimbus", false, 0, 0.75, 4210752},
      {5, "T5N", false, 0.4, 0.5, 8421504},
      {-1, "T5N", false, 0.4, 0.5, 8421504},
      {1.5, "T5N", false, 0.4, 0.5, 8421504},
      {engine::Value("Harlo"), "T5N", false, 0.45, 0.52, 8421504},  // not a number: the key's default
  };
  for (const Case& c : cases) {
    PlayerWorld w;
    w.save().set("Data_CurrentChar", c.value);
    w.enterRoom();
    quorvel::oPlayer* p = w.robot(100, 100);
    EXPECT_EQ(p->name, c.name);
    EXPECT_EQ(p->HasScarf, c.scarf) << c.name;
    EXPECT_EQ(p->IdleImageSpeed, c.idle) << c.name;
    EXPECT_EQ(p->RunImageSpeed, c.run) << c.name;
    EXPECT_EQ(p->BloodColor, c.blood) << c.name;
    const std::string n = c.name;
    const auto& a = w.assets();
    EXPECT_EQ(a.spriteName(p->IdleSPR), "sPlayerIdle_" + n);
    EXPECT_EQ(a.spriteName(p->RunSPR), "sPlayerRun_" + n);
    EXPECT_EQ(a.spriteName(p->MidJumpSPR), "sPlayerJumpM_" + n);
    EXPECT_EQ(a.spriteName(p->UpJumpSPR), "sPlayerJumpU_" + n);
    EXPECT_EQ(a.spriteName(p->DownJumpSPR), "sPlayerJumpD_" + n);
    EXPECT_EQ(a.spriteName(p->SlideSPR), "sPlayerSlide_" + n);
    EXPECT_EQ(p->trail.empty(), !c.scarf);
  }
}

TEST(Characters, HarloWearsASixPointScarfYellowAtTheNeck) {
  PlayerWorld w;
  w.save().set("Data_CurrentChar", 1);
  w.enterRoom();
  quorvel::oPlayer* p = w.robot(100, 100);
  EXPECT_EQ(p->trail.length(), 6);
  EXPECT_EQ(p->trail.x[5], 100);  // made at (x + 0, y + 2)
  EXPECT_EQ(p->trail.y[5], 102);
  EXPECT_EQ(p->c1, 65535);
  EXPECT_EQ(p->c2, 255);
  EXPECT_EQ(p->w1, 3);
  EXPECT_EQ(p->w2, 2);
}

TEST(Characters, EveryPoseSpriteIsDeclaredAndThePosesLookDifferent) {
  PlayerWorld w;
  const auto& a = w.assets();
  for (const auto& c : quorvel::kOnePlayerCharacters) {
    std::vector<const engine::SpriteDef*> defs;
    for (auto prefix : {quorvel::kSprIdlePrefix, quorvel::kSprRunPrefix, quorvel::kSprMidJumpPrefix,
                        quorvel::kSprUpJumpPrefix, quorvel::kSprDownJumpPrefix, quorvel::kSprSlidePrefix}) {
      const std::string name = std::string(prefix) + std::string(c.name);
      const engine::SpriteDef* d = a.spriteDef(a.sprite(name));
      ASSERT_NE(d, nullptr) << name;
      defs.push_back(d);
    }
    // No two poses of a character share size and shape hint (and slope).
    for (std::size_t i = 0; i < defs.size(); ++i)
      for (std::size_t j = i + 1; j < defs.size(); ++j) {
        const bool same = defs[i]->width == defs[j]->width && defs[i]->height == defs[j]->height &&
                          defs[i]->shape == defs[j]->shape && defs[i]->slope == defs[j]->slope;
        EXPECT_FALSE(same) << defs[i]->name << " and " << defs[j]->name;
      }
  }
}

TEST(Characters, ThePlayerScarfFollowsAndStreamsBehind) {
  PlayerWorld w;
  w.save().set("Data_CurrentChar", 1);
  w.enterRoom();
  w.floor(0, 960, 320);
  quorvel::oPlayer* p = w.robot(400, 312);
  w.step();
  // Standing still facing right: the newest point sits at the robot (x + facing, y + 2) and the
  // scarf drifts 5 px a frame to the left, unscattered across.
  EXPECT_EQ(p->xdrift, -5);
  EXPECT_EQ(p->ydrift, 0);
  EXPECT_EQ(p->xscatter, 0);
  EXPECT_EQ(p->yscatter, 2);
  EXPECT_EQ(p->trail.x[0], 401 - 5);
  // Running right: drifts left, scattered up and down.
  p->h = 4;
  p->onEndStep();
  EXPECT_EQ(p->xdrift, -1);
  EXPECT_EQ(p->xscatter, 0);
  EXPECT_EQ(p->yscatter, 4);
  // Rising fast: drifts down, scattered sideways.
  p->h = 0;
  p->v = -6;
  p->onEndStep();
  EXPECT_EQ(p->ydrift, 1);
  EXPECT_EQ(p->xscatter, 4);
  EXPECT_EQ(p->yscatter, 0);
}

}  // namespace
