// BlockCrush in its real room: the wave table, the first waves' blocks on the 16-px grid and their
// shared speed, the quiet start, blocks that fall through the arena's solids and crush the avatars
// under them, the last-standing winner, and the removal below the room.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/collision/collision.h"
#include "game/party/avatar.h"
#include "game/party/block_crush.h"
#include "game/party/round.h"
#include "game/platformer/terrain.h"
#include "party_fixture.h"

namespace {

using quorvel::Obj_Multiplayer_Minigames_Block;
using quorvel::Obj_Multiplayer_Minigames_Controller_BlockCrush;
using quorvel::Obj_Multiplayer_Minigames_Player;
using testing_support::PartyWorld;
using testing_support::RoomBuilder;

constexpr const char* kRoom = "Room_Multiplayer_Minigames_BlockCrush";

struct CrushRound : PartyWorld {
  explicit CrushRound(std::initializer_list<int> players) {
    quorvel::PartyState& s = newParty();
    for (int n : players) s.slot(n).character = n - 1;
    s.GamesPicked = {"BlockCrush"};
    s.Rounds = 3;
    enter(kRoom);
  }
  Obj_Multiplayer_Minigames_Controller_BlockCrush& round() { return *w.nth<Obj_Multiplayer_Minigames_Controller_BlockCrush>(0); }
  Obj_Multiplayer_Minigames_Player* avatar(int slot) {
    Obj_Multiplayer_Minigames_Player* found = nullptr;
    w.with<Obj_Multiplayer_Minigames_Player>([&](Obj_Multiplayer_Minigames_Player& a) {
      if (a.slot == slot) found = &a;
    });
    return found;
  }
  int blocks() { return w.count<Obj_Multiplayer_Minigames_Block>(); }
};

TEST(BlockCrushWaves, EachWaveBringsMoreBlocksFasterAndLater) {
  struct Case {
    int loopsBefore, blocks;
    double speedAfter, nextIn;
  } cases[] = {
      {0, 5, 3.3, 25.2},  {1, 5, 3.6, 25.4},   {2, 5, 3.9, 25.6},   {4, 6, 4.5, 26.0},
      {9, 7, 6.0, 27.0},  {30, 10, 12.3, 31.2}, {60, 15, 21.3, 37.2},
      {3, 6, 4.2, 25.8},  // a half rounds away from zero: Quantity 4 + round(0.5)
  };
  for (const Case& c : cases) {
    const quorvel::BlockWave wv = quorvel::blockWave(c.loopsBefore);
    EXPECT_EQ(wv.blocks, c.blocks) << "wave " << c.loopsBefore + 1;
    EXPECT_NEAR(wv.speedAfter, c.speedAfter, 1e-9) << "wave " << c.loopsBefore + 1;
    EXPECT_NEAR(wv.nextIn, c.nextIn, 1e-9) << "wave " << c.loopsBefore + 1;
  }
  // The speed stops growing once it has reached 90.
  const double late = quorvel::blockWave(1000).speedAfter;
  EXPECT_GE(late, 90);
  EXPECT_LT(late, 90.3 + 1e-9);
  EXPECT_DOUBLE_EQ(quorvel::blockWave(2000).speedAfter, late);
}

TEST(BlockCrush, NoBlockBeforeTheFirstWaveThenWavesOnTheGridAllAtOneSpeed) {
  CrushRound t({1, 2, 3});
  auto& c = t.round();
  EXPECT_EQ(c.Quantity, 4);
  EXPECT_EQ(c.Loops, 0);
  EXPECT_EQ(c.TotalSpeed, 3);
  // Through the title card and the countdown, and the first 90 frames of play (the countdown's
  // last frame is the first): nothing falls. The first wave is made 90 frames after the start,
  // above the room.
  ASSERT_TRUE(t.w.pumpUntil([&] { return t.avatar(1) && t.avatar(1)->CanMove; }, 400));
  for (int f = 2; f <= 90; ++f) {
    t.w.step();
    ASSERT_EQ(t.blocks(), 0) << "frame " << f << " of play";
  }
  t.w.step();
  EXPECT_EQ(t.blocks(), 5);
  EXPECT_EQ(c.Loops, 1);
  EXPECT_NEAR(c.TotalSpeed, 3.3, 1e-9);
  t.w.with<Obj_Multiplayer_Minigames_Block>([](Obj_Multiplayer_Minigames_Block& b) {
    EXPECT_NEAR(b.speed(), 3.3, 1e-9);
    EXPECT_NEAR(b.direction(), 270, 1e-9);
    const double column = b.x / 16;
    EXPECT_NEAR(column, std::round(column), 1e-6) << b.x;
    EXPECT_GE(std::round(column), 1);
    EXPECT_LE(std::round(column), 38);
    EXPECT_LT(b.y, 0) << "made above the room";
  });
  // The second wave speeds up the first one's blocks with its own.
  ASSERT_TRUE(t.w.pumpUntil([&] { return c.Loops == 2; }, 30));
  EXPECT_EQ(t.blocks(), 10);
  t.w.with<Obj_Multiplayer_Minigames_Block>([](Obj_Multiplayer_Minigames_Block& b) { EXPECT_NEAR(b.speed(), 3.6, 1e-9); });
  // Over many waves (run at once) the columns cover the grid from 16 to 608 and nothing else.
  std::set<int> columns;
  for (int n = 0; n < 200; ++n) {
    c.onTimer(Obj_Multiplayer_Minigames_Controller_BlockCrush::kWaveTimer);
    t.w.with<Obj_Multiplayer_Minigames_Block>([&](Obj_Multiplayer_Minigames_Block& b) {
      columns.insert(static_cast<int>(std::lround(b.x)));
      t.w.destroy(&b);
    });
    t.w.step();
  }
  EXPECT_EQ(columns.size(), 38u);
  EXPECT_EQ(*columns.begin(), 16);
  EXPECT_EQ(*columns.rbegin(), 608);
  for (int x : columns) EXPECT_EQ(x % 16, 0) << x;
}

TEST(BlockCrush, ABlockFallsThroughTheLedgeAndCrushesTheAvatarsUnderIt) {
  CrushRound t({1, 2, 3});
  ASSERT_TRUE(t.w.pumpUntil([&] { return t.avatar(1) && t.avatar(1)->CanMove; }, 400));
  auto* two = t.avatar(2);
  auto* three = t.avatar(3);
  ASSERT_TRUE(two && three);
  ASSERT_TRUE(engine::collision::placeMeeting<quorvel::oParSolid>(t.w, *two, two->x, two->y + 2)) << "standing on the ledge";
  // Two blocks at one height over slots 2 and 3: both crushed in one frame.
  for (auto* a : {two, three}) {
    auto* b = t.w.create<Obj_Multiplayer_Minigames_Block>(a->x, a->y - 60);
    b->setSpeed(6);
  }
  ASSERT_TRUE(t.w.pumpUntil([&] { return t.w.count<Obj_Multiplayer_Minigames_Player>() < 3; }, 30));
  EXPECT_EQ(t.w.count<Obj_Multiplayer_Minigames_Player>(), 1) << "both in the same frame";
  EXPECT_NE(t.avatar(1), nullptr);
  t.w.step();  // the controller's own test names the one left
  EXPECT_EQ(t.round().Winner, "Player1");
  EXPECT_EQ(t.party()->slot(1).points, 1);
  EXPECT_EQ(t.blocks(), 2) << "the blocks fall on";
  // They pass through the ledge and the floor and leave the room at the bottom.
  ASSERT_TRUE(t.w.pumpUntil([&] {
    bool low = false;
    t.w.with<Obj_Multiplayer_Minigames_Block>([&](Obj_Multiplayer_Minigames_Block& b) { low = low || b.y > 330; });
    return low;
  }, 120));
}

TEST(BlockCrush, TheWavesGoOnAfterTheWinnerAndTheRoundEnds) {
  CrushRound t({1, 2});
  ASSERT_TRUE(t.w.pumpUntil([&] { return t.avatar(2) && t.avatar(2)->CanMove; }, 400));
  quorvel::partyKill(t.w, *t.avatar(2));
  t.w.step();
  EXPECT_EQ(t.round().Winner, "Player1");
  const int loops = t.round().Loops;
  t.w.stepN(89);
  EXPECT_GT(t.round().Loops, loops) << "the first wave comes after the winner";
  ASSERT_TRUE(t.w.pumpUntil([&] { return t.w.roomName() != kRoom; }, 10));
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomScoreTable);
}

TEST(BlockCrush, ABlockIsRemovedOnlyOnceItPassesFiftyBelowTheRoom) {
  PartyWorld t;
  RoomBuilder("Room_BlockTest").size(640, 360).view(0, 0, 640, 360).addTo(t.w);
  t.enter("Room_BlockTest");
  struct Case {
    double y;
    bool kept;
  } cases[] = {{410, true}, {410.5, false}, {-50, true}};
  for (const Case& c : cases) {
    auto* b = t.w.create<Obj_Multiplayer_Minigames_Block>(320, c.y);
    EXPECT_EQ(b->speed(), 2) << "made falling at 2";
    b->setSpeed(0);
    const engine::InstanceId id = b->id();
    t.w.step();
    EXPECT_EQ(t.w.find(id) != nullptr, c.kept) << c.y;
    if (auto* left = t.w.find(id)) t.w.destroy(left);
    t.w.step();
  }
}

}  // namespace
