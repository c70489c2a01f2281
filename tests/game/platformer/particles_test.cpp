/*
 * Checks how short-lived particles start, fade, bounce, get drawn and leave, and how decorations
 * pick their pictures, by stepping a fresh game world and reading the instances back. Start values
 * are random, so the tests assert half-open ranges or gather many draws in a set, and they fix
 * speeds by hand where an exact path matters. Particles destroy themselves inside a step, so
 * survival is looked up by instance id, and a raw pointer is read only while its instance is known
 * to live. Drawing is checked through a recording renderer that the world owns.
 */
#include "game/platformer/particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/gfx/recording_renderer.h"
#include "game/core/globals.h"
#include "game/platformer/decorations.h"
#include "game/platformer/terrain.h"
#include "platformer_fixture.h"

namespace {

using platformer_test::GameWorld;
using namespace quorvel;

// The setting picks among the four amounts in the order 3, 2, 1, 0. Anything else gives the first
// amount: a missing entry, a number out of range, a fraction, or the text "2", which is not
// converted to a number.
TEST(NumbParticles, PicksTheAmountBySetting) {
  GameWorld w;
  struct Case { const char* what; std::optional<engine::Value> setting; double want; } cases[] = {
      {"absent", std::nullopt, 40}, {"3", engine::Value(3), 40}, {"2", engine::Value(2), 25},
      {"1", engine::Value(1), 10},  {"0", engine::Value(0), 0},  {"4", engine::Value(4), 40},
      {"-1", engine::Value(-1), 40}, {"2.5", engine::Value(2.5), 40}, {"text", engine::Value("2"), 40},
  };
  for (const auto& c : cases) {
    // One world serves the whole table, so each row sets or erases the entry itself and does not
    // depend on the row before it.
    if (c.setting) saveGame(w).set("Sys_Particles", *c.setting);
    else saveGame(w).erase("Sys_Particles");
    EXPECT_DOUBLE_EQ(Scr_Settings_NumbParticles(w, 40, 25, 10, 0), c.want) << c.what;
  }
  // As a threshold the off value 110 is never exceeded by a random number below 100.
  saveGame(w).set("Sys_Particles", 0);
  // The last two arguments answer settings 1 and 0: 95 is still exceeded by some draws below 100,
  // 110 by none.
  EXPECT_DOUBLE_EQ(Scr_Settings_NumbParticles(w, 80, 85, 95, 110), 110);
  saveGame(w).set("Sys_Particles", 1);
  EXPECT_DOUBLE_EQ(Scr_Settings_NumbParticles(w, 80, 85, 95, 110), 95);
}

// Runs frames until the instance is gone; answers how many frames it lived (-1: still there).
int framesToLive(GameWorld& w, engine::InstanceId id, int limit = 200) {
  // Counting starts at 1, so a particle that goes in the first step gives 1. The lookup uses the
  // id because a pointer would dangle once the instance is destroyed.
  for (int f = 1; f <= limit; ++f) {
    w.step();
    if (!w.find(id)) return f;
  }
  return -1;
}

// Lifetimes and fades, each kind in a tall empty room without a view so nothing leaves it.
TEST(Particles, LifetimesAndFades) {
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u}) {
    GameWorld w;
    w.effectsRng().seed(seed);
    w.enterRoom(40000, 40000);
    const double cx = 20000, cy = 20000;

    auto* dust = w.create<oParticle>(cx, cy);
    auto* spark = w.create<Obj_CoinParticle>(cx, cy);
    auto* blood = w.create<oBlood>(cx, cy);
    auto* star = w.create<oStarsBanderin>(cx, cy);
    auto* box = w.create<Obj_ParticleBox>(cx, cy);
    auto* saw = w.create<Obj_ParticleSierra>(cx, cy);
    // The timers are copied before any step, since stepping counts them down and the instances are
    // gone by the time the lifetimes are compared.
    const double tBlood = blood->timer[0], tStar = star->timer[0], tBox = box->timer[0], tSaw = saw->timer[0];
    EXPECT_GE(tBlood, 15); EXPECT_LT(tBlood, 22);
    EXPECT_GE(tStar, 25);  EXPECT_LT(tStar, 30);
    EXPECT_GE(tBox, 75);   EXPECT_LT(tBox, 85);
    EXPECT_GE(tSaw, 60);   EXPECT_LT(tSaw, 75);
    const auto ids = std::vector<engine::InstanceId>{dust->id(), spark->id(), blood->id(), star->id(), box->id(), saw->id()};

    // Dust fades by 0.05 a frame from its first step.
    w.step();
    EXPECT_NEAR(dust->image_alpha, 0.95, 1e-9);
    // The sparkle loses 0.052 a frame: 19 frames take 0.988 and leave 0.012, so it needs a 20th,
    // the same count as dust at 0.05.
    EXPECT_NEAR(spark->image_alpha, 1 - 0.052, 1e-9);
    EXPECT_DOUBLE_EQ(blood->image_alpha, 1);
    // -1 marks a particle still alive, so only the first frame in which it is missing gets
    // recorded. The loop starts at 2 because the step above was frame 1.
    std::vector<int> lived(ids.size(), -1);
    for (int f = 2; f <= 200; ++f) {
      w.step();
      for (std::size_t k = 0; k < ids.size(); ++k)
        if (lived[k] < 0 && !w.find(ids[k])) lived[k] = f;
    }
    // Dust and sparkles: 20 frames. Blood and stars: 8 fading frames, the first in the frame the
    // timer runs out; fragments: 9 (the opacity after eight subtractions is a hair above 0.2).
    EXPECT_EQ(lived[0], 20) << "dust, seed " << seed;
    EXPECT_EQ(lived[1], 20) << "sparkle, seed " << seed;
    // A timer of 15.3 runs out in frame 16, and the 8 fading frames are 16 to 23, hence ceil plus
    // 7. The fragments below fade for 9 frames, hence plus 8.
    EXPECT_EQ(lived[2], static_cast<int>(std::ceil(tBlood)) + 7) << "blood, seed " << seed;
    EXPECT_EQ(lived[3], static_cast<int>(std::ceil(tStar)) + 7) << "star, seed " << seed;
    EXPECT_EQ(lived[4], static_cast<int>(std::ceil(tBox)) + 8) << "box fragment, seed " << seed;
    EXPECT_EQ(lived[5], static_cast<int>(std::ceil(tSaw)) + 8) << "saw fragment, seed " << seed;
  }
}

// Each bound is checked on 200 fresh instances, the lower one included and the upper one excluded.
// Equal x and y scales mean that blood is never stretched.
TEST(Particles, StartValuesFollowTheirTable) {
  GameWorld w;
  w.enterRoom(40000, 40000);
  for (int i = 0; i < 200; ++i) {
    auto* b = w.create<oBlood>(100, 100);
    EXPECT_DOUBLE_EQ(b->image_xscale, b->image_yscale);
    EXPECT_GE(b->image_xscale, 1); EXPECT_LT(b->image_xscale, 2);
    EXPECT_GE(b->speed(), 3);      EXPECT_LT(b->speed(), 8);
    EXPECT_GE(b->image_angle, 0);  EXPECT_LT(b->image_angle, 360);
    EXPECT_DOUBLE_EQ(b->col, 255);
    EXPECT_FALSE(b->visible);
    auto* d = w.create<oParticle>(100, 100);
    EXPECT_DOUBLE_EQ(d->direction(), 0);
    EXPECT_GE(d->speed(), 0.5); EXPECT_LT(d->speed(), 1.5);
    auto* s = w.create<oStarsBanderin>(100, 100);
    EXPECT_GE(s->image_xscale, 0.5); EXPECT_LT(s->image_xscale, 1.5);
    EXPECT_DOUBLE_EQ(s->image_speed, 0);
    // A whole index below the picture count means the star rests on one real picture, and the zero
    // image speed keeps it there.
    EXPECT_EQ(s->image_index, std::floor(s->image_index));
    EXPECT_LT(s->image_index, s->imageNumber());
    auto* c = w.create<Obj_CoinParticle>(100, 100);
    EXPECT_GE(c->speed(), 1); EXPECT_LT(c->speed(), 2);
    auto* f = w.create<Obj_ParticleBox>(100, 100);
    EXPECT_GE(f->speed(), 4); EXPECT_LT(f->speed(), 9);
    EXPECT_GE(f->direction(), 0); EXPECT_LT(f->direction(), 180);
    auto* g = w.create<Obj_ParticleSierra>(100, 100);
    EXPECT_GE(g->image_xscale, 1.5); EXPECT_LT(g->image_xscale, 2.3);
    for (engine::Instance* p : std::vector<engine::Instance*>{b, d, s, c, f, g}) {
      EXPECT_DOUBLE_EQ(p->image_alpha, 1);
      EXPECT_NE(p->sprite_index, engine::kNoSprite) << p->kindName();
      w.destroy(p);
    }
  }
}

TEST(Particles, StarsShowEveryFrameOfTheirSpriteAndBloodFallsBothWays) {
  GameWorld w;
  w.enterRoom(40000, 40000);
  // Indexes are whole numbers, so a set of doubles can count distinct pictures without rounding
  // trouble.
  std::set<double> frames;
  bool left = false, right = false;
  for (int i = 0; i < 200; ++i) {
    auto* s = w.create<oStarsBanderin>(100, 100);
    frames.insert(s->image_index);
    auto* b = w.create<oBlood>(100, 100);
    left |= b->hspeed() < 0;
    right |= b->hspeed() > 0;
  }
  EXPECT_EQ(frames.size(), 4u);
  EXPECT_TRUE(left && right);
}

TEST(Particles, BloodTintedByItsCreatorNeverShowsRed) {
  GameWorld w;
  auto rec = std::make_unique<engine::gfx::RecordingRenderer>();
  // The raw pointer is taken before the move, because the world owns the renderer afterwards; it
  // stays usable while the world keeps that renderer.
  auto* gfx = rec.get();
  w.setRenderer(std::move(rec));
  w.enterRoom(40000, 40000);
  w.step();
  auto* b = w.create<oBlood>(20000, 20000);
  b->col = 65280;  // set right after creation, as the killers do
  auto* red = w.create<oBlood>(20000, 20000);
  int green = 0, plainRed = 0;
  for (int f = 0; f < 5; ++f) {
    w.step();
    // The recorder holds the calls of the latest frame, not a running total. One draw per particle
    // per frame therefore adds up to 5 over five frames, where a running total would give 15.
    for (const auto* c : gfx->find("sprite")) {
      ASSERT_EQ(c->name, "sBlood");
      if (c->colour == 65280) ++green;
      else if (c->colour == 255) ++plainRed;
      else ADD_FAILURE() << "unexpected tint " << c->colour;
    }
  }
  EXPECT_EQ(green, 5);
  EXPECT_EQ(plainRed, 5);
  EXPECT_TRUE(red->visible);
}

// Makes one blood particle in its step and tints it at once, as a killer does.
class BloodMaker : public engine::Instance {
 public:
  // Doubles as the guard that limits the maker to one particle, and lets the test tell that a
  // particle was made.
  engine::InstanceId made = engine::kNoone;
  void onStep() override {
    if (made != engine::kNoone) return;
    auto* b = world().create<oBlood>(x, y);
    // Creation has already set the default tint, so this overwrites it before the particle is
    // first drawn.
    b->col = 16711680;
    made = b->id();
  }
};

TEST(Particles, BloodMadeDuringAStepIsNotDrawnInThatFrame) {
  GameWorld w;
  // The world creates instances through its registered kinds, so this test's own kind is added
  // before the room is entered and the maker created.
  w.kinds().add<BloodMaker>("BloodMaker");
  auto rec = std::make_unique<engine::gfx::RecordingRenderer>();
  auto* gfx = rec.get();
  w.setRenderer(std::move(rec));
  w.enterRoom(40000, 40000);
  auto* maker = w.create<BloodMaker>(20000, 20000);
  w.step();
  ASSERT_NE(maker->made, engine::kNoone);
  EXPECT_TRUE(gfx->find("sprite").empty()) << "invisible until its first step";
  w.step();
  ASSERT_EQ(gfx->find("sprite").size(), 1u);
  EXPECT_EQ(gfx->find("sprite")[0]->colour, 16711680);
}

// A falling particle over a block: follows its vertical speed frame by frame and answers the
// vertical speeds just before and just after each bounce.
struct Bounce {
  // Vertical speeds with down positive: before is the speed of the move that hit, gravity
  // included, and after is the upward, negative speed left by the bounce.
  double before, after;
};
// Two blocks side by side keep ground under the particle as it drifts 0.5 px a frame. Setting both
// speeds replaces the random start, so runs repeat. lowestY, if given, receives the greatest y of
// the particle's origin.
std::vector<Bounce> dropOnto(const char* blockKind, int frames, double* lowestY = nullptr) {
  GameWorld w;
  w.enterRoom(4000, 4000);
  w.create(blockKind, 96, 320);
  w.create(blockKind, 128, 320);
  auto* p = w.create<Obj_ParticleBox>(128, 280);
  const engine::InstanceId id = p->id();
  p->setHspeed(0.5);
  p->setVspeed(2);
  std::vector<Bounce> out;
  double lowest = p->y;
  for (int f = 0; f < frames; ++f) {
    const double v = p->vspeed();
    w.step();
    // Stops before p is read again, as the step may have destroyed it.
    if (!w.find(id)) break;
    lowest = std::max(lowest, p->y.get());
    // The step adds 1 to the speed before moving, so the speed at impact is v + 1. With v at 7 the
    // particle hits at 8 and leaves at -2, recorded as {8, -2}.
    if (v + 1 > 0 && p->vspeed() < 0) out.push_back({v + 1, p->vspeed()});
  }
  if (lowestY) *lowestY = lowest;
  return out;
}

TEST(Particles, BounceOffPlainBlocksKeepsAQuarterOfTheSpeed) {
  double lowest = 0;
  auto bounces = dropOnto("oBlock", 60, &lowest);
  // An assert, not an expect, because the second bounce is indexed below. The 60 frames also end
  // before a fragment's shortest timer of 75, so fading cannot cut the run short.
  ASSERT_GE(bounces.size(), 2u);
  for (const auto& b : bounces) EXPECT_NEAR(b.after, -0.25 * b.before, 1e-9);
  EXPECT_LT(bounces[1].before, bounces[0].before) << "each bounce loses speed again";
  EXPECT_LT(lowest, 320) << "never sinks into the block";
}

TEST(Particles, OtherSolidsDoNotTurnThemBack) {
  for (const char* kind : {"oBlockTransparent", "oBlockNoDeactivation", "oSlopeR", "Obj_PlataformaAtravesable"}) {
    double lowest = 0;
    // Thirty frames are ample: unhindered from y 280, the speeds 3, 4, 5 and so on add up to 75 px
    // in ten frames, which is y 355 and past the bottom of a block at 320 to 352.
    auto bounces = dropOnto(kind, 30, &lowest);
    EXPECT_TRUE(bounces.empty()) << kind;
    EXPECT_GT(lowest, 352) << kind << ": falls on through";
  }
}

TEST(Particles, BounceOffAWallReversesOnlyTheHorizontalMotion) {
  GameWorld w;
  w.enterRoom(4000, 4000);
  // The wall runs far above and below the particle, so a move of 6 px from x 315 meets its side
  // and not a top or bottom edge.
  for (int y = 0; y < 640; y += 32) w.create<oBlock>(320, y);
  auto* p = w.create<oBlood>(315, 300);
  p->setHspeed(6);
  p->setVspeed(-3);
  const double vBefore = p->vspeed() + 1;  // its step adds gravity before it moves
  w.step();
  EXPECT_NEAR(p->hspeed(), -1.5, 1e-9);
  // Both speeds shrink to a quarter but only the horizontal one changes sign: 6 becomes -1.5,
  // while -3 plus gravity is -2 and becomes -0.5.
  EXPECT_NEAR(p->vspeed(), 0.25 * vBefore, 1e-9);
  EXPECT_DOUBLE_EQ(p->x, 315) << "back where the move started";
}

TEST(Particles, LeavingTheViewRemovesThemInsideTheRoom) {
  GameWorld w;
  w.enterRoom(4000, 4000, 0, 0, 640, 360);
  auto* inside = w.create<Obj_ParticleBox>(300, 100);
  // Without its random speed it merely falls, at most 1 + 2 + ... + 10 = 55 px in ten frames, and
  // so stays inside the view.
  inside->setSpeed(0);
  const engine::InstanceId insideId = inside->id();
  auto* leaving = w.create<Obj_ParticleBox>(630, 100);
  leaving->setDirection(0);
  leaving->setSpeed(6);
  const engine::InstanceId leavingId = leaving->id();
  double lastX = 0;
  for (int f = 0; f < 10 && w.find(leavingId); ++f) {
    // Read before the step, while the loop condition has just shown that the instance exists.
    lastX = leaving->x;
    w.step();
  }
  EXPECT_EQ(w.find(leavingId), nullptr);
  EXPECT_LT(lastX, 700) << "removed as soon as it left the view, far from the room's edge";
  EXPECT_NE(w.find(insideId), nullptr);
  const engine::InstanceId dust = w.create<oParticle>(100, -10)->id();  // made outside the view (above it)
  w.step();
  EXPECT_EQ(w.find(dust), nullptr);
}

TEST(Particles, LeavingTheRoomRemovesThem) {
  GameWorld w;
  w.enterRoom(640, 360);
  auto* p = w.create<oParticle>(638, 100);
  p->setSpeed(1.5);
  // The limit of 19 lies below the 20 frames in which dust fades out by itself. A particle that
  // failed to leave the room would give -1 and fail the next check.
  int lived = framesToLive(w, p->id(), 19);
  EXPECT_GT(lived, 0);
  EXPECT_LT(lived, 10);
}

TEST(Decorations, FanAndPanelsAnimateAndAreThinnedAsDecorations) {
  GameWorld w;
  w.enterRoom();
  const engine::KindId deco = w.kinds().find("Obj_Parent_Decorations");
  auto* fan = w.create<Obj_Deco_TestLab_Ventilador>(0, 0);
  EXPECT_EQ(fan->sprite_index, w.assets().sprite("Spr_Deco_TestLab_Ventilador"));
  EXPECT_NEAR(fan->image_speed, 0.4, 1e-12);
  EXPECT_TRUE(fan->isA(deco));
  std::set<std::string> seen;
  for (int i = 0; i < 300; ++i) {
    auto* panel = w.create<Obj_Deco_TestLab_BackHorizontal>(0, 0);
    ASSERT_NE(panel->sprite_index, engine::kNoSprite);
    seen.insert(w.assets().spriteName(panel->sprite_index));
    EXPECT_NEAR(panel->image_speed, 0.4, 1e-12);
    EXPECT_TRUE(panel->isA(deco));
    w.destroy(panel);
  }
  // Comparing whole sets checks two things at once: each of the five sprites turns up in 300
  // draws, and no other sprite does.
  EXPECT_EQ(seen, (std::set<std::string>{"Spr_Deco_TextLab_BackComputer1", "Spr_Deco_TextLab_BackComputer2",
                                         "Spr_Deco_TextLab_BackComputer3", "Spr_Deco_TextLab_BackMeasurer1",
                                         "Spr_Deco_TextLab_BackMeasurer2"}));
}

// Chapter 1's grass and small rocks stand still on one of their sprite's pictures, picked at
// creation (each of the three turns up), and are thinned as decorations.
TEST(Decorations, ChapterOneGrassAndRocksShowOneStillPictureEach) {
  GameWorld w;
  w.enterRoom();
  const engine::KindId deco = w.kinds().find("Obj_Parent_Decorations");
  struct Case {
    const char* kind;
    const char* sprite;
  } cases[] = {{"Obj_Decoration_C1_Grass", "Spr_Deco_C1_Grass"}, {"Obj_Decoration_C1_SmallRock", "Spr_Deco_C1_SmallRock"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::set<double> frames;
    for (int i = 0; i < 100; ++i) {
      engine::Instance* d = w.create(std::string_view(c.kind), 0, 0);
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->sprite_index, w.assets().sprite(c.sprite));
      EXPECT_EQ(d->image_speed, 0);
      EXPECT_TRUE(d->isA(deco));
      frames.insert(d->image_index);
      // Kept to compare after a step, which shows that the picture really holds still and not just
      // that the image speed reads 0.
      const double shown = d->image_index;
      w.step();
      EXPECT_EQ(d->image_index, shown);
      w.destroy(d);
    }
    EXPECT_EQ(frames, (std::set<double>{0, 1, 2}));
  }
}

}  // namespace
