// The round of a minigame, in TheBoulder's real room and by its rules as data: the placement, the
// timeline from the title card to the score table, the last-standing rule with kills in one frame,
// the ends with nobody left, the top-count winner, the texts, and the boulder's launch and speed.
#include <gtest/gtest.h>

#include <set>

#include "game/party/avatar.h"
#include "game/party/boulder.h"
#include "game/party/round.h"
#include "engine/collision/collision.h"
#include "game/platformer/death.h"
#include "game/platformer/decorations.h"
#include "game/platformer/terrain.h"
#include "party_fixture.h"

namespace {

using quorvel::Obj_Multiplayer_Minigames_Boulder;
using quorvel::Obj_Multiplayer_Minigames_Controller;
using quorvel::Obj_Multiplayer_Minigames_Player;
using quorvel::Obj_Multiplayer_Minigames_Welcome;
using testing_support::PartyWorld;
using testing_support::RoomBuilder;

constexpr const char* kBoulderRoom = "Room_Multiplayer_Minigames_TheBoulder";

std::array<bool, 8> slots(std::initializer_list<int> occupied) {
  std::array<bool, 8> a{};
  for (int n : occupied) a[static_cast<std::size_t>(n - 1)] = true;
  return a;
}

std::vector<double> xs(const std::vector<quorvel::Placement>& p) {
  std::vector<double> out;
  for (const auto& q : p) out.push_back(q.x);
  return out;
}

TEST(RoundPlacement, AvatarsSpreadOverTheWidthInSlotOrder) {
  const quorvel::MinigameRules& boulder = *quorvel::minigameRules("TheBoulder");
  struct Case {
    std::array<bool, 8> occupied;
    std::vector<double> x;
  } cases[] = {
      {slots({1, 2}), {60, 570}},
      {slots({1, 2, 3}), {60, 315, 570}},
      {slots({1, 3, 4, 6, 8}), {60, 188, 316, 444, 572}},
      {slots({1, 2, 3, 4, 5, 6, 7, 8}), {60, 133, 206, 279, 352, 425, 498, 571}},
      {slots({1}), {60}},  // one player: no division by zero
      {slots({}), {}},
  };
  for (const Case& c : cases) {
    const auto p = quorvel::placeAvatars(boulder, c.occupied);
    EXPECT_EQ(xs(p), c.x);
    for (const auto& q : p) EXPECT_EQ(q.y, 250);
  }
  const auto p = quorvel::placeAvatars(boulder, slots({2, 5}));
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].slot, 2);
  EXPECT_EQ(p[1].slot, 5);
}

TEST(RoundPlacement, SuicideSquadPlacesTheFirstTwoSlotsApart) {
  const quorvel::MinigameRules& squad = *quorvel::minigameRules("SuicideSquad");
  auto at = [](const std::vector<quorvel::Placement>& p) {
    std::vector<std::pair<double, double>> out;
    for (const auto& q : p) out.push_back({q.x, q.y});
    return out;
  };
  using P = std::vector<std::pair<double, double>>;
  EXPECT_EQ(at(quorvel::placeAvatars(squad, slots({1, 2, 3}))), (P{{176, 112}, {464, 112}, {315, 250}}));
  EXPECT_EQ(at(quorvel::placeAvatars(squad, slots({1, 3}))), (P{{176, 112}, {315, 250}}));
  EXPECT_EQ(at(quorvel::placeAvatars(squad, slots({1, 2, 3, 4}))), (P{{176, 112}, {464, 112}, {60, 250}, {570, 250}}));
}

TEST(RoundRules, TheTopCountWinnerIsTheLowestSlotOfTheLargestCount) {
  EXPECT_EQ(quorvel::topCountWinner({0, 0, 0, 0, 0, 0, 0, 0}), "Player1");
  EXPECT_EQ(quorvel::topCountWinner({1, 4, 0, 0, 4, 0, 0, 0}), "Player2");
  EXPECT_EQ(quorvel::topCountWinner({0, 0, 0, 0, 0, 0, 0, 3}), "Player8");
}

TEST(RoundRules, TheTexts) {
  EXPECT_EQ(quorvel::winnerText("Player3"), "Player3 WINS THIS GAME");
  EXPECT_EQ(quorvel::countdownText(90), "GAME STARTS IN:#3");
  EXPECT_EQ(quorvel::countdownText(44), "GAME STARTS IN:#1");
  EXPECT_EQ(quorvel::countdownText(1), "GAME STARTS IN:#0");
}

TEST(RoundRules, EveryGameHasItsRulesAndTitleCard) {
  std::set<int> frames;
  for (const auto& r : quorvel::kMinigameRules) {
    ASSERT_NE(quorvel::findMinigame(r.key), nullptr) << r.key;
    frames.insert(r.titleCardFrame);
    if (r.rule == quorvel::WinRule::TopCount) EXPECT_GE(r.countEndsAt, 0) << r.key;
  }
  EXPECT_EQ(frames.size(), 8u);
  EXPECT_EQ(quorvel::minigameRules("GiveMeMyJelly")->titleCardFrame, 4);
  EXPECT_EQ(quorvel::minigameRules("SuicideSquad")->titleCardFrame, 6);
}

// A party of the given slots in TheBoulder's room, at its first frame.
struct BoulderRound : PartyWorld {
  explicit BoulderRound(std::initializer_list<int> players, int rounds = 3) {
    quorvel::PartyState& s = newParty();
    for (int n : players) s.slot(n).character = n - 1;
    s.GamesPicked = {"TheBoulder"};
    s.Rounds = rounds;
    enter(kBoulderRoom);
  }
  Obj_Multiplayer_Minigames_Controller& round() { return *quorvel::roundController(w); }
  Obj_Multiplayer_Minigames_Player* avatar(int slot) {
    Obj_Multiplayer_Minigames_Player* found = nullptr;
    w.with<Obj_Multiplayer_Minigames_Player>([&](Obj_Multiplayer_Minigames_Player& a) {
      if (a.slot == slot) found = &a;
    });
    return found;
  }
  // Runs frames until the countdown is over (the avatars may move).
  void toTheStart() {
    ASSERT_TRUE(w.pumpUntil([&] { return avatar(1) && avatar(1)->CanMove; }, 400));
  }
};

TEST(Round, ThreePlayersStandAt60And315And570AndTheTimelineRunsToTheScoreTable) {
  BoulderRound t({1, 2, 3});
  ASSERT_NE(quorvel::roundController(t.w), nullptr);
  for (int n = 1; n <= 3; ++n) {
    SCOPED_TRACE(n);
    ASSERT_NE(t.avatar(n), nullptr);
    EXPECT_EQ(t.avatar(n)->x, std::vector<double>({60, 315, 570})[static_cast<std::size_t>(n - 1)]);
    EXPECT_FALSE(t.avatar(n)->CanMove);
  }
  EXPECT_EQ(t.round().NumbPlayers, 3);
  EXPECT_EQ(t.round().CreationJump, 255);
  auto* boulder = t.w.nth<Obj_Multiplayer_Minigames_Boulder>(0);
  ASSERT_NE(boulder, nullptr);

  // Frames from the room's first frame: the card, then the countdown, then the start.
  int card = 1;  // the room's first frame has run
  while (t.w.exists<Obj_Multiplayer_Minigames_Welcome>() && card < 200) {
    t.w.step();
    ++card;
  }
  // The card shows in full until its timer ends in frame 60 and fades in that frame's step and
  // the next 24: gone in frame 84, which starts the countdown; frame 85 is the countdown's first
  // of its own.
  EXPECT_EQ(card, 84);
  int countdown = 0;
  while (!t.avatar(1)->CanMove && countdown < 200) {
    EXPECT_EQ(boulder->speed(), 0) << "the boulder rests until the start";
    t.w.step();
    ++countdown;
  }
  EXPECT_EQ(countdown, 90);
  t.w.step();
  EXPECT_EQ(boulder->speed(), 4) << "launched by its first step after the start";

  // Two die (neither is the last: no elimination names them); the controller's own test names the
  // one standing in its next step and gives the point; 90 frames later the score table.
  quorvel::partyKill(t.w, *t.avatar(1));
  quorvel::partyKill(t.w, *t.avatar(3));
  EXPECT_EQ(t.round().Winner, "");
  t.w.step();
  EXPECT_EQ(t.round().Winner, "Player2");
  EXPECT_EQ(t.party()->slot(2).points, 1);
  int result = 0;
  while (t.w.roomName() == kBoulderRoom && result < 200) {
    t.w.step();
    ++result;
  }
  EXPECT_EQ(result, 90);
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomScoreTable);
  EXPECT_EQ(t.party()->Rounds, 2);
  EXPECT_EQ(t.party()->PlayedRounds, 1);
}

TEST(Round, OfTwoKillsInOneFrameTheSecondWinsAndKeepsTheWinWhenKilledLater) {
  BoulderRound t({1, 2});
  t.toTheStart();
  quorvel::partyKill(t.w, *t.avatar(2));
  quorvel::partyKill(t.w, *t.avatar(1));
  EXPECT_EQ(t.round().Winner, "Player1");
  EXPECT_EQ(t.party()->slot(1).points, 1);
  EXPECT_EQ(t.party()->slot(2).points, 0);
  t.w.step();
  EXPECT_EQ(t.round().Winner, "Player1");
  EXPECT_EQ(t.party()->slot(1).points, 1) << "one point only";
}

TEST(Round, TheWinnerKilledDuringTheResultKeepsTheWin) {
  BoulderRound t({1, 2, 4});
  t.toTheStart();
  quorvel::partyKill(t.w, *t.avatar(1));
  quorvel::partyKill(t.w, *t.avatar(4));
  t.w.step();
  ASSERT_EQ(t.round().Winner, "Player2");
  t.w.stepN(30);
  quorvel::partyKill(t.w, *t.avatar(2));
  EXPECT_EQ(t.round().Winner, "Player2");
  EXPECT_EQ(t.party()->slot(2).points, 1);
  EXPECT_TRUE(t.reaches(quorvel::kRoomScoreTable, 70));
}

TEST(Round, AFallAndABlastInOneFrameLeaveNobodyAndTheSlotRemovedLastWins) {
  BoulderRound t({1, 2});
  t.toTheStart();
  // Slot 1 falls (its test finds slot 2 still there), then slot 2 dies by a kill that runs no
  // test: nobody is left and nobody was named.
  quorvel::Scr_PlayerKill(t.w, *t.avatar(1), quorvel::DeathKind::Fall);
  quorvel::partyKill(t.w, *t.avatar(2), quorvel::KillTest::None);
  EXPECT_EQ(t.round().Winner, "");
  t.w.step();
  EXPECT_EQ(t.round().Winner, "Player2");
  EXPECT_EQ(t.party()->slot(2).points, 1);
  EXPECT_TRUE(t.reaches(quorvel::kRoomScoreTable, 95));
}

TEST(Round, ARoundWhoseAvatarsWentWithoutADeathStillEnds) {
  BoulderRound t({1, 2});
  t.w.destroy(t.avatar(1));
  t.w.destroy(t.avatar(2));
  t.w.step();
  EXPECT_EQ(t.round().Winner, "");
  EXPECT_TRUE(t.reaches(quorvel::kRoomScoreTable, 95));
  EXPECT_EQ(t.party()->slot(1).points + t.party()->slot(2).points, 0);
  EXPECT_EQ(t.party()->PlayedRounds, 1);
}

TEST(Round, ALanHostSendsTheScoresBeforeTakingItsClientsToTheScoreTable) {
  BoulderRound t({1, 2});
  auto lan = std::make_unique<quorvel::RecordingPartyLan>();
  lan->host = true;
  auto& rec = static_cast<quorvel::RecordingPartyLan&>(quorvel::installPartyLan(t.w, std::move(lan)));
  quorvel::endRound(t.w);
  ASSERT_EQ(rec.sent.size(), 2u);
  EXPECT_EQ(rec.sent[0].kind, "Scores");
  EXPECT_EQ(rec.sent[1].kind, "ChangeRoom");
  EXPECT_EQ(rec.sent[1].text, quorvel::kRoomScoreTable);
}

TEST(Round, TheRoundBindsTheLocalSlotsAndTheirKeysMoveTheAvatars) {
  BoulderRound t({1, 2});
  t.toTheStart();
  const double x1 = t.avatar(1)->x, x2 = t.avatar(2)->x;
  // Slot 2's key group: F left, H right, T jump.
  t.in.hold(engine::input::key::H);
  t.in.hold(engine::input::key::A);
  t.w.stepN(5);
  EXPECT_GT(t.avatar(2)->x, x2);
  EXPECT_LT(t.avatar(1)->x, x1);
}

TEST(Boulder, ItLaunchesUpwardInOneOfSixDirectionsAndGrowsFasterToItsCap) {
  std::set<double> directions;
  for (std::uint64_t seed = 1; seed <= 60; ++seed) {
    PartyWorld t;
    RoomBuilder("Room_BoulderTest").size(640, 360).view(0, 0, 640, 360).addTo(t.w);
    t.enter("Room_BoulderTest");
    t.w.playRng().seed(seed);
    auto* b = t.w.create<Obj_Multiplayer_Minigames_Boulder>(320, -5000);  // far from anything
    b->roundStarts();
    t.w.step();
    directions.insert(b->direction());
    if (seed > 1) continue;
    // Frames after the launch (frame 0 is the launch's own).
    EXPECT_EQ(b->speed(), 4);
    t.w.stepN(29);
    EXPECT_EQ(b->speed(), 4) << "frame 29";
    t.w.step();
    EXPECT_DOUBLE_EQ(b->speed(), 4.3) << "frame 30";
    t.w.stepN(15);
    EXPECT_DOUBLE_EQ(b->speed(), 4.6) << "frame 45";
    t.w.stepN(2820 - 45 - 1);
    EXPECT_LT(b->speed(), 60) << "frame 2819";
    t.w.step();
    EXPECT_NEAR(b->speed(), 60.1, 1e-6) << "frame 2820";
    t.w.stepN(100);
    EXPECT_NEAR(b->speed(), 60.1, 1e-6) << "no faster";
  }
  EXPECT_EQ(directions, (std::set<double>{30, 45, 60, 120, 135, 150}));
}

TEST(Boulder, ABounceKeepsTheSpeedAndATouchKills) {
  BoulderRound t({1, 2, 3});
  t.toTheStart();
  auto* b = t.w.nth<Obj_Multiplayer_Minigames_Boulder>(0);
  ASSERT_NE(b, nullptr);
  // In the closed arena it bounces off the walls, floor and ceiling: it stays inside and only its
  // timer changes its speed.
  double lastSpeed = b->speed();
  for (int f = 0; f < 400; ++f) {
    t.w.step();
    EXPECT_GE(b->speed(), lastSpeed);
    EXPECT_LE(b->speed() - lastSpeed, 0.3 + 1e-9);
    lastSpeed = b->speed();
    ASSERT_GT(b->x, 0);
    ASSERT_LT(b->x, 640);
    ASSERT_GT(b->y, 0);
    ASSERT_LT(b->y, 360);
  }
  // Put on an avatar, it kills it.
  const int before = t.w.count<Obj_Multiplayer_Minigames_Player>();
  ASSERT_GT(before, 0);
  Obj_Multiplayer_Minigames_Player* a = t.w.nth<Obj_Multiplayer_Minigames_Player>(0);
  b->x = a->x;
  b->y = a->y;
  t.w.step();
  EXPECT_LT(t.w.count<Obj_Multiplayer_Minigames_Player>(), before);
}

// The arena's grass and rocks: behind everything that plays (the blocks, the avatars, the boulder),
// each on a floor or ledge (a solid right under its bottom row) and in no solid.
TEST(BoulderArena, ItsGrassAndRocksStandOnItsFloorsBehindThePlayLayer) {
  BoulderRound t({1, 2});
  const engine::KindId solid = t.w.kinds().id<quorvel::oParSolid>();
  std::set<std::string> kinds;
  int placed = 0;
  double frontmostDeco = 1e9, backmostPlay = -1e9;
  t.w.with<quorvel::Obj_Parent_Decorations>([&](quorvel::Obj_Parent_Decorations& d) {
    SCOPED_TRACE(std::string(d.kindName()) + " at " + std::to_string(d.x) + ", " + std::to_string(d.y));
    kinds.insert(d.kindName());
    ++placed;
    frontmostDeco = std::min(frontmostDeco, d.depth);
    const engine::BBox box = t.w.bbox(d);
    ASSERT_FALSE(box.none);
    EXPECT_EQ(engine::collision::collisionRectangle(t.w, box.left, box.top, box.right, box.bottom, solid, false), nullptr);
    EXPECT_NE(engine::collision::collisionPoint(t.w, (box.left + box.right) / 2.0, box.bottom + 1.5, solid, false), nullptr);
  });
  for (const engine::Instance* i : t.w.all(solid)) backmostPlay = std::max(backmostPlay, i->depth);
  t.w.with<Obj_Multiplayer_Minigames_Player>([&](Obj_Multiplayer_Minigames_Player& a) { backmostPlay = std::max(backmostPlay, a.depth); });
  t.w.with<Obj_Multiplayer_Minigames_Boulder>([&](Obj_Multiplayer_Minigames_Boulder& b) { backmostPlay = std::max(backmostPlay, b.depth); });
  EXPECT_EQ(kinds, (std::set<std::string>{"Obj_Decoration_C1_Grass", "Obj_Decoration_C1_SmallRock"}));
  EXPECT_GE(placed, 4);
  EXPECT_GT(frontmostDeco, backmostPlay) << "a larger depth draws behind";
}

}  // namespace
