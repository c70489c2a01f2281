// The level generator's filler pieces: each one, built into a level, stands on the floor at both
// ends, stays inside its width, places only registered kinds and nothing inside the terrain, and
// gives never-sleeping hazards ground that never sleeps; the chapters bring the kinds in one by
// one, the new ones oftener, and draw only from the stream they are given.
#include "tools/level_fillers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "game/app/game.h"

namespace {

using namespace level_gen;

constexpr int kStart = 3;  // the column a piece is built from

bool solid(int gid) { return gid == kBlock || gid == kBlockAwake; }

struct Built {
  Level level{kBaseRows};
  int width = 0;
};

Built build(const Piece& p) {
  Built b;
  p.build(b.level, kStart);
  b.width = p.width;
  return b;
}

// The kinds a chapter's fillers place, over many draws from one seed.
std::map<std::string, int> kindsOfChapter(int chapter, int draws, std::uint64_t seed = 7) {
  engine::Rng rng;
  rng.seed(seed);
  std::map<std::string, int> out;
  for (int i = 0; i < draws; ++i) {
    Built b = build(filler(rng, Chapter{chapter}));
    std::set<std::string> once;
    for (const Obj& o : b.level.objs()) once.insert(o.kind);
    for (const auto& k : once) ++out[k];
  }
  return out;
}

const std::set<std::string> kNeverSleeping = {"Obj_Enemy0", "Obj_Enemy6", "Obj_Enemy7_Generator", "Obj_GuidedTurret_Terminal"};

TEST(LevelFillers, EveryPieceIsWellFormedAtEveryAge) {
  engine::World w;
  quorvel::registerGame(w);
  for (const auto& f : fillerKinds()) {
    for (int age = 0; age <= 6; ++age) {
      for (std::uint64_t seed : {1u, 2u, 3u}) {
        engine::Rng rng;
        rng.seed(seed);
        Built b = build(fillerPiece(f.kind, age, rng));
        Level& L = b.level;
        const int first = kStart, last = kStart + b.width - 1;
        SCOPED_TRACE("filler " + std::to_string(static_cast<int>(f.kind)) + " age " + std::to_string(age));
        ASSERT_GE(b.width, 4);
        EXPECT_LE(L.cols(), last + 1) << "writes beyond its width";
        for (int c = 0; c < first; ++c)
          for (int r = 0; r < L.rows(); ++r) EXPECT_EQ(L.at(c, r), kEmpty) << "writes before its start";
        // Flat floor at both ends, with head room above it.
        for (int c : {first, first + 1, last - 1, last}) {
          EXPECT_TRUE(solid(L.at(c, kFloorRow))) << "column " << c;
          for (int r = kFloorRow - 3; r < kFloorRow; ++r) EXPECT_EQ(L.at(c, r), kEmpty) << "column " << c << " row " << r;
        }
        bool awake = false;
        for (const Obj& o : L.objs()) {
          EXPECT_NE(w.kinds().find(o.kind), engine::kNoKind) << o.kind;
          EXPECT_GE(o.x, X(first)) << o.kind;
          EXPECT_LE(o.x, X(last + 1)) << o.kind;
          EXPECT_GE(o.y, 0) << o.kind;
          // Nothing stands inside the terrain (feet and top-left origins just above the point).
          const int c = static_cast<int>(std::floor(o.x / kTile)), r = static_cast<int>(std::floor((o.y - 1) / kTile));
          EXPECT_EQ(L.at(c, r), kEmpty) << o.kind << " at " << o.x << "," << o.y;
          EXPECT_EQ(std::fmod(o.rotation, 90.0), 0.0) << o.kind;
          awake = awake || kNeverSleeping.count(o.kind) > 0;
        }
        if (awake) {
          for (int c = first; c <= last; ++c)
            if (L.at(c, kFloorRow) != kEmpty) EXPECT_EQ(L.at(c, kFloorRow), kBlockAwake) << "column " << c;
        }
      }
    }
  }
}

// Rows of the same hazard grow with the chapters a kind has been in.
TEST(LevelFillers, RowsGrowWithAge) {
  for (Filler k : {Filler::Spikes, Filler::HyperLasers, Filler::FlameSlots, Filler::Arrows}) {
    int widest0 = 0, widest3 = 0;
    engine::Rng rng;
    rng.seed(11);
    for (int i = 0; i < 40; ++i) {
      widest0 = std::max(widest0, fillerPiece(k, 0, rng).width);
      widest3 = std::max(widest3, fillerPiece(k, 3, rng).width);
    }
    EXPECT_LT(widest0, widest3) << static_cast<int>(k);
  }
}

// What each chapter may place, beyond coins and checkpoints.
TEST(LevelFillers, ChaptersBringTheirKindsInOneByOne) {
  const std::map<int, std::set<std::string>> newIn = {
      {2, {"Obj_Pinchos"}},
      {3, {"Obj_PinchosSalir", "Obj_ArrowShooter", "Obj_Enemy0"}},
      {4, {"Obj_LavaUP", "Obj_FlameThrower", "Obj_Enemy2"}},
      {5, {"Obj_Enemy1", "Obj_MisilLauncher", "Obj_GeneradorOndaExplosiva"}},
      {6, {"Obj_ThunderPort", "Obj_Enemy4", "Obj_Enemy6"}},
      {7, {"Obj_HyperLaser", "Obj_Enemy9", "Obj_Enemy10", "Obj_Enemy7_Generator", "Obj_FlameThrowerRotative",
           "Obj_FlameThrowerRotativeInv", "Obj_FlameThrowerDual"}},
      {8, {"Obj_GuidedTurret_Terminal", "Obj_MisilLauncherAlpha"}},
  };
  // The ghost's and the drone's runs end at a checkpoint of their own.
  std::set<std::string> allowed = {"Obj_Coin", "Obj_CheckPointOff"};
  for (int ch = 2; ch <= 8; ++ch) {
    allowed.insert(newIn.at(ch).begin(), newIn.at(ch).end());
    const auto seen = kindsOfChapter(ch, 1500);
    for (const auto& [k, n] : seen) EXPECT_TRUE(allowed.count(k)) << "chapter " << ch << " places " << k;
    for (const auto& k : allowed)
      if (k != "Obj_CheckPointOff" || ch >= 7) EXPECT_TRUE(seen.count(k)) << "chapter " << ch << " never places " << k;
  }
}

TEST(LevelFillers, NewKindsComeOftenerInTheirFirstChapter) {
  const auto c3 = kindsOfChapter(3, 1500), c6 = kindsOfChapter(6, 1500), c7 = kindsOfChapter(7, 1500);
  EXPECT_GT(c3.at("Obj_PinchosSalir"), 2 * c6.at("Obj_PinchosSalir"));
  EXPECT_GT(c6.at("Obj_ThunderPort"), 2 * c7.at("Obj_ThunderPort"));
  // Chapter 2 pads with spikes and gaps only: some of its pieces place nothing but a coin.
  const auto c2 = kindsOfChapter(2, 200);
  EXPECT_LT(c2.at("Obj_Pinchos"), 200);
}

TEST(LevelFillers, TheSameStreamGivesTheSamePieces) {
  auto layout = [](std::uint64_t seed) {
    engine::Rng rng;
    rng.seed(seed);
    std::string s;
    for (int i = 0; i < 50; ++i) {
      Built b = build(filler(rng, Chapter{8}));
      s += std::to_string(b.width) + ":";
      for (const Obj& o : b.level.objs()) s += o.kind + "@" + std::to_string(o.x) + ",";
    }
    return s;
  };
  EXPECT_EQ(layout(5), layout(5));
  EXPECT_NE(layout(5), layout(6));
}

}  // namespace
