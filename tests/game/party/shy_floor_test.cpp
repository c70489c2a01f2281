// ShyFloor in its real room: the picking clock (the first pick 60 frames after the start, then one
// every 6 frames), a lost pick on a fading tile, a fading tile that holds until it goes, the spikes'
// kill and the last-standing end; and an arena where every spread of players stands on a tile above
// an unbroken bed of spikes.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collision/collision.h"
#include "game/party/avatar.h"
#include "game/party/round.h"
#include "game/party/shy_floor.h"
#include "party_fixture.h"

namespace {

using quorvel::Obj_Multiplayer_Minigames_Controller_ShyFloor;
using quorvel::Obj_Multiplayer_Minigames_Player;
using quorvel::Obj_Multiplayer_Minigames_ShyFloor;
using quorvel::Obj_Multiplayer_Minigames_ShyFloor_Spikes;
using testing_support::PartyWorld;

constexpr const char* kRoom = "Room_Multiplayer_Minigames_ShyFloor";
constexpr int kPick = Obj_Multiplayer_Minigames_Controller_ShyFloor::kPickTimer;

struct ShyFloorRound : PartyWorld {
  explicit ShyFloorRound(std::initializer_list<int> players) {
    quorvel::PartyState& s = newParty();
    for (int n : players) s.slot(n).character = n - 1;
    s.GamesPicked = {"ShyFloor"};
    s.Rounds = 3;
    enter(kRoom);
  }
  Obj_Multiplayer_Minigames_Controller_ShyFloor& round() {
    return *w.nth<Obj_Multiplayer_Minigames_Controller_ShyFloor>(0);
  }
  Obj_Multiplayer_Minigames_Player* avatar(int slot) {
    Obj_Multiplayer_Minigames_Player* found = nullptr;
    w.with<Obj_Multiplayer_Minigames_Player>([&](Obj_Multiplayer_Minigames_Player& a) {
      if (a.slot == slot) found = &a;
    });
    return found;
  }
  int fading() {
    int n = 0;
    w.with<Obj_Multiplayer_Minigames_ShyFloor>([&](Obj_Multiplayer_Minigames_ShyFloor& t) { n += t.destroying ? 1 : 0; });
    return n;
  }
  // The tiles in the column an avatar's box spans (both rows).
  std::vector<Obj_Multiplayer_Minigames_ShyFloor*> tilesUnder(const Obj_Multiplayer_Minigames_Player& a) {
    std::vector<Obj_Multiplayer_Minigames_ShyFloor*> out;
    const engine::BBox box = w.bbox(a);
    w.with<Obj_Multiplayer_Minigames_ShyFloor>([&](Obj_Multiplayer_Minigames_ShyFloor& t) {
      const engine::BBox tb = w.bbox(t);
      if (tb.right >= box.left && tb.left <= box.right) out.push_back(&t);
    });
    return out;
  }
  // Frames until the countdown is over (the avatars may move); the start frame has run.
  int toTheStart() {
    int frames = 0;
    while (!(avatar(1) && avatar(1)->CanMove) && frames < 400) {
      w.step();
      ++frames;
    }
    return frames;
  }
  // Steps until the avatar of `slot` is gone; the frames taken, or -1.
  int untilGone(int slot, int limit) {
    for (int f = 1; f <= limit; ++f) {
      w.step();
      if (!avatar(slot)) return f;
    }
    return -1;
  }
};

TEST(ShyFloor, TheFirstPickComes60FramesAfterTheStartAndThenOneEvery6) {
  ShyFloorRound t({1, 2, 3});
  const int tiles = t.w.count<Obj_Multiplayer_Minigames_ShyFloor>();
  ASSERT_GE(tiles, 20);
  // Nothing fades during the title card and the countdown.
  t.toTheStart();
  EXPECT_EQ(t.fading(), 0);
  // Frames after the start frame; a pick is the frame the clock is set again to 6.
  std::vector<int> picks;
  double clock = t.round().timer[kPick];
  for (int f = 1; f <= 200; ++f) {
    t.w.step();
    if (t.round().timer[kPick] > clock) picks.push_back(f);  // set again: a pick in this frame
    clock = t.round().timer[kPick];
    if (f < 60) ASSERT_EQ(t.fading(), 0) << "frame " << f;
  }
  ASSERT_GE(picks.size(), 20u);
  EXPECT_EQ(picks[0], 60);
  for (std::size_t k = 1; k < picks.size(); ++k) EXPECT_EQ(picks[k] - picks[k - 1], 6) << k;
  EXPECT_GE(t.fading() + (tiles - t.w.count<Obj_Multiplayer_Minigames_ShyFloor>()), 1);
}

TEST(ShyFloor, APickOnAFadingTileIsLostAndThePickingEndsWithTheLastTile) {
  ShyFloorRound t({1, 2});
  t.toTheStart();
  // One tile left, already fading: the pick changes nothing and the next follows 6 frames later.
  std::vector<Obj_Multiplayer_Minigames_ShyFloor*> all;
  t.w.with<Obj_Multiplayer_Minigames_ShyFloor>([&](Obj_Multiplayer_Minigames_ShyFloor& s) { all.push_back(&s); });
  for (std::size_t k = 1; k < all.size(); ++k) t.w.destroy(all[k]);
  Obj_Multiplayer_Minigames_ShyFloor* last = all[0];
  last->destroying = true;
  last->image_alpha = 0.5;
  t.round().timer[kPick] = 1;
  t.w.step();
  ASSERT_EQ(t.w.count<Obj_Multiplayer_Minigames_ShyFloor>(), 1);
  EXPECT_TRUE(last->destroying);
  EXPECT_NEAR(last->image_alpha, 0.45, 1e-9) << "one fade step, no restart";
  EXPECT_EQ(t.round().timer[kPick], 6);
  // It goes at 0.05; after it the clock is not set again.
  t.w.stepN(8);
  EXPECT_EQ(t.w.count<Obj_Multiplayer_Minigames_ShyFloor>(), 0);
  t.w.stepN(12);
  EXPECT_LT(t.round().timer[kPick], 0) << "no pick after the last tile";
}

TEST(ShyFloor, AFadingTileHoldsItsAvatarFor19FramesAndTheSpikesBelowKillIt) {
  ShyFloorRound t({1, 2, 3});
  t.toTheStart();
  t.round().timer[kPick] = -1;  // no random picks in the way
  Obj_Multiplayer_Minigames_Player* a = t.avatar(2);
  ASSERT_NE(a, nullptr);
  t.w.stepN(10);  // settled on the tiles
  const double y = a->y;
  const auto under = t.tilesUnder(*a);
  ASSERT_GE(under.size(), 2u) << "a tile in each row";
  for (auto* tile : under) tile->destroying = true;
  // The frame of the pick is the first of 19: the tiles fade 0.95 .. 0.05 and hold the avatar.
  for (int f = 1; f <= 18; ++f) {
    t.w.step();
    ASSERT_EQ(t.tilesUnder(*a).size(), under.size()) << "frame " << f;
    EXPECT_NEAR(under[0]->image_alpha, 1 - 0.05 * f, 1e-9) << "frame " << f;
    EXPECT_EQ(a->y, y) << "frame " << f;
  }
  t.w.step();
  EXPECT_TRUE(t.tilesUnder(*a).empty()) << "removed in the 19th frame";
  // Down through both rows onto the spikes: out, and the round goes on with two.
  EXPECT_GT(t.untilGone(2, 120), 0) << (t.avatar(2) ? t.avatar(2)->y : -1);
  EXPECT_EQ(t.round().lastRemoved, "Player2");
  EXPECT_EQ(t.round().Winner, "");
  EXPECT_EQ(t.w.count<Obj_Multiplayer_Minigames_Player>(), 2);
}

TEST(ShyFloor, TheLastStandingWinsAndKeepsTheWinWhenTheSpikesTakeItToo) {
  ShyFloorRound t({1, 3});
  t.toTheStart();
  t.round().timer[kPick] = -1;
  t.w.stepN(10);
  for (auto* tile : t.tilesUnder(*t.avatar(1))) t.w.destroy(tile);
  ASSERT_GT(t.untilGone(1, 120), 0);
  t.w.step();  // the controller's own test names the one standing
  EXPECT_EQ(t.round().Winner, "Player3");
  EXPECT_EQ(t.party()->slot(3).points, 1);
  // The winner falls as well: the point stays and the round ends 90 frames after the win.
  for (auto* tile : t.tilesUnder(*t.avatar(3))) t.w.destroy(tile);
  const int fall = t.untilGone(3, 80);
  ASSERT_GT(fall, 0);
  EXPECT_EQ(t.round().Winner, "Player3");
  EXPECT_EQ(t.party()->slot(3).points, 1);
  EXPECT_EQ(t.party()->slot(1).points, 0);
  EXPECT_TRUE(t.reaches(quorvel::kRoomScoreTable, 90 - fall + 1));
}

// Every spread of two to eight players starts over a tile, and below the tiles the spikes cover
// the whole floor between the walls: no place to stand out the round.
TEST(ShyFloorArena, EverySpreadStartsOnATileAboveAnUnbrokenBedOfSpikes) {
  ShyFloorRound t({1, 2});
  const quorvel::MinigameRules& rules = *quorvel::minigameRules("ShyFloor");
  for (int n = 2; n <= 8; ++n) {
    std::array<bool, 8> occupied{};
    for (int k = 0; k < n; ++k) occupied[static_cast<std::size_t>(k)] = true;
    for (const quorvel::Placement& p : quorvel::placeAvatars(rules, occupied)) {
      SCOPED_TRACE(std::to_string(n) + " players, x " + std::to_string(p.x));
      EXPECT_NE(engine::collision::collisionPoint<Obj_Multiplayer_Minigames_ShyFloor>(t.w, p.x, p.y + 14, false), nullptr);
    }
  }
  for (double x = 33; x < 608; x += 4) {
    SCOPED_TRACE(x);
    EXPECT_NE(engine::collision::collisionPoint<Obj_Multiplayer_Minigames_ShyFloor_Spikes>(t.w, x, 320, false), nullptr);
    EXPECT_EQ(engine::collision::collisionPoint<quorvel::oParSolid>(t.w, x, 300, false), nullptr) << "nothing to stand on";
  }
}

}  // namespace
