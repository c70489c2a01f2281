// The score table and the loop of rounds, driven through the real party rooms with stand-in
// rounds: the bag's cycles, the texts, the bars, the winner, the end of a party and a LAN host's
// and client's part.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/party/games_setup.h"
#include "game/party/next_button.h"
#include "game/party/score_table.h"
#include "party_fixture.h"

namespace {

using quorvel::PartyState;
using testing::Contains;
using testing_support::PartyWorld;

// A party of slots 1 and 2 with these games picked and rounds, started from the set-up's NEXT.
PartyState& startParty(PartyWorld& t, std::vector<std::string> games, int rounds) {
  // The party is filled in before the room is entered and NEXT is clicked, so the set-up already
  // holds these picks and this round count when it starts the loop. The returned reference points
  // at the world's own party state and is good only while `t` lives.
  PartyState& s = t.newParty();
  s.slot(2).character = 5;
  s.GamesPicked = std::move(games);
  s.Rounds = rounds;
  t.enter(quorvel::kRoomGamesSetup);
  t.w.step();
  t.click<quorvel::Obj_Multiplayer_Menu_Next>();
  return s;
}

// The minigames played, in order, until the party is back at the character pick.
std::vector<std::string> playToTheEnd(PartyWorld& t) {
  // A game is noted only when the room name changes, not once per frame. The same game twice in a
  // row still counts twice, because the score table's room lies between the rounds and changes
  // `last`. The 20000 frames only bound a party that never ends; the list is then returned as it
  // stands and the caller's comparison has to catch it.
  std::vector<std::string> played;
  std::string last;
  for (int frame = 0; frame < 20000 && t.w.roomName() != quorvel::kRoomPlayersSetup; ++frame) {
    if (t.w.roomName() != last) {
      last = t.w.roomName();
      if (auto key = quorvel::minigameOfRoom(last)) played.push_back(*key);
    }
    t.w.step();
  }
  return played;
}

TEST(PartyLoop, ThreeGamesOverSevenRoundsArePlayedInCyclesEachItsOwnShuffle) {
  const std::vector<std::string> games = {"TheBoulder", "ShyFloor", "Coloryze"};
  const std::set<std::string> all(games.begin(), games.end());
  // Several seeds, so that a fixed order or a reused shuffle shows.
  std::set<std::vector<std::string>> firstCycles;
  // Seven rounds over three games make two full cycles and one game of a third: 3 + 3 + 1.
  for (std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    SCOPED_TRACE(seed);
    PartyWorld t;
    // Seeded before the party starts, so the bag's first shuffle already depends on the seed.
    t.w.playRng().seed(seed);
    PartyState& s = startParty(t, games, 7);
    const std::vector<std::string> played = playToTheEnd(t);
    ASSERT_EQ(played.size(), 7u);
    // Three entries form a set equal to `all` only if no game repeats within the cycle.
    EXPECT_EQ(std::set<std::string>(played.begin(), played.begin() + 3), all);
    EXPECT_EQ(std::set<std::string>(played.begin() + 3, played.begin() + 6), all);
    EXPECT_TRUE(all.count(played[6]));
    firstCycles.insert({played.begin(), played.begin() + 3});
    // Back at the pick with the same players and a fresh party.
    EXPECT_EQ(t.w.roomName(), quorvel::kRoomPlayersSetup);
    // The party is reset in place: `s` is still the world's party after the end, which is why the
    // checks below can read through it. The slots keep their characters while picks and round
    // counts go back.
    EXPECT_EQ(&s, t.party());
    EXPECT_EQ(s.Rounds, 8);
    EXPECT_EQ(s.PlayedRounds, 0);
    EXPECT_TRUE(s.GamesPicked.empty());
    EXPECT_TRUE(s.CopyGamesPicked.empty());
    EXPECT_EQ(s.slot(1).character, 0);
    EXPECT_EQ(s.slot(2).character, 5);
  }
  EXPECT_GT(firstCycles.size(), 1u) << "every seed played the same order";
}

TEST(PartyLoop, OneGamePickedIsEveryRound) {
  PartyWorld t;
  startParty(t, {"GemFinders"}, 4);
  EXPECT_EQ(playToTheEnd(t), std::vector<std::string>(4, "GemFinders"));
}

TEST(PartyLoop, TheBagTakesTheNextKeyAndRefillsOnlyWhenEmpty) {
  PartyWorld t;
  PartyState s;
  s.GamesPicked = {"A", "B"};
  // The bag holds only B while the picks start with A, so getting B shows that the key came from
  // the bag and not from a fresh refill.
  s.CopyGamesPicked = {"B"};
  EXPECT_EQ(quorvel::takeNextMinigame(t.w, s), "B");
  EXPECT_TRUE(s.CopyGamesPicked.empty());
  const auto next = quorvel::takeNextMinigame(t.w, s);
  ASSERT_TRUE(next.has_value());
  // The refill puts both keys in and one is taken at once, leaving one. Which comes first depends
  // on the shuffle, so only their difference is tested.
  EXPECT_EQ(s.CopyGamesPicked.size(), 1u);
  EXPECT_NE(s.CopyGamesPicked.front(), *next);
  PartyState none;
  EXPECT_FALSE(quorvel::takeNextMinigame(t.w, none).has_value());
}

TEST(ScoreTable, AfterTheThirdOfFiveRoundsItShowsTheCountAndCountsDownFromFive) {
  PartyWorld t;
  PartyState& s = t.newParty();
  s.slot(2).character = 1;
  s.slot(1).points = 2;
  s.slot(2).points = 1;
  s.GamesPicked = {"ShyFloor"};
  // `Rounds` counts the rounds still to play, so the total in the heading is the sum: 3 played + 2
  // left = 5.
  s.Rounds = 2;
  s.PlayedRounds = 3;
  t.enter(quorvel::kRoomScoreTable);
  EXPECT_THAT(t.gfx->texts(), Contains("ROUND 3 OUT OF 5 RESULTS"));
  EXPECT_THAT(t.gfx->texts(), Contains("NEXT GAME STARTS IN: 5"));
  EXPECT_THAT(t.gfx->texts(), Contains("P1 POINTS: 2"));
  EXPECT_THAT(t.gfx->texts(), Contains("P2 POINTS: 1"));
  // Each number stands for about 30 frames: 120 steps use up 5, 4, 3 and 2, and the rest of the
  // wait fits into the 40 frames allowed below.
  t.w.stepN(120);
  EXPECT_THAT(t.gfx->texts(), Contains("NEXT GAME STARTS IN: 1"));
  EXPECT_TRUE(t.reaches("Room_Multiplayer_Minigames_ShyFloor", 40));
}

TEST(ScoreTable, TheBarsShareOfThePlayedRoundsAndNothingBeforeTheFirst) {
  const struct {
    int points, played;
    // The first two rows have no played rounds: the share must be 0 there, not the result of a
    // division by zero.
    double share;
  } table[] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {3, 3, 1}, {1, 4, 0.25}};
  for (const auto& c : table) {
    SCOPED_TRACE(std::to_string(c.points) + " of " + std::to_string(c.played));
    PartyState s;
    s.slot(2).points = c.points;
    s.PlayedRounds = c.played;
    EXPECT_DOUBLE_EQ(quorvel::pointsShare(s, 2), c.share);
  }

  // Drawn before any round: every bar is empty, and no rectangle has a width that is no number.
  PartyWorld t;
  PartyState& s = t.newParty();
  s.slot(2).character = 1;
  s.GamesPicked = {"ShyFloor"};
  t.enter(quorvel::kRoomScoreTable);
  for (const auto* r : t.gfx->find("rect")) {
    for (double v : r->args) EXPECT_TRUE(std::isfinite(v));
    // An empty bar is not drawn at all, so a rectangle in either player's colour means a bar
    // appeared too early.
    EXPECT_NE(r->colour, quorvel::PlayerSlotColor(1));
    EXPECT_NE(r->colour, quorvel::PlayerSlotColor(2));
  }
  EXPECT_THAT(t.gfx->texts(), Contains("ROUND 0 OUT OF 8 RESULTS"));
}

TEST(ScoreTable, TheWinnerIsTheFirstSlotWithTheMostPoints) {
  const struct {
    const char* what;
    std::vector<std::pair<int, int>> points;  // slot, points
    std::vector<int> occupied;
    // Ties go to the lowest slot. The last row shows that points alone decide: with all at 0 the
    // answer is slot 1, though nobody sits there.
    int winner;
  } table[] = {
      {"slots 2 and 3 tied on the most", {{1, 1}, {2, 3}, {3, 3}}, {1, 2, 3}, 2},
      {"slot 4 alone on the most", {{1, 2}, {4, 3}}, {1, 4}, 4},
      {"nobody scored, slot 1 empty", {}, {2, 3}, 1},
  };
  for (const auto& c : table) {
    SCOPED_TRACE(c.what);
    PartyState s;
    // Character 0 is a real pick, so it marks a slot as taken.
    for (int n : c.occupied) s.slot(n).character = 0;
    for (auto [n, p] : c.points) s.slot(n).points = p;
    // With no rounds left the footer names the winner instead of counting down.
    s.Rounds = 0;
    s.PlayedRounds = 3;
    EXPECT_EQ(quorvel::leadingSlot(s), c.winner);
    EXPECT_EQ(quorvel::scoreTexts(s, 100).footer, "THE WINNER IS: PLAYER " + std::to_string(c.winner));
  }
}

TEST(ScoreTable, AfterTheLastRoundTheWinnerShowsForTheWholeWaitAndThePartyEnds) {
  PartyWorld t;
  PartyState& s = t.newParty();
  for (int n = 2; n <= 3; ++n) s.slot(n).character = n;
  s.slot(2).points = 2;
  s.slot(3).points = 2;
  // A game is still picked, so it is `Rounds` at 0 that ends the party, not a lack of games.
  s.GamesPicked = {"ShyFloor"};
  s.Rounds = 0;
  s.PlayedRounds = 4;
  t.enter(quorvel::kRoomScoreTable);
  // The text is checked before each step, so frame 0 covers the table as it stands on entry.
  for (int frame = 0; frame < 149; ++frame) {
    ASSERT_EQ(t.w.roomName(), quorvel::kRoomScoreTable) << frame;
    EXPECT_THAT(t.gfx->texts(), Contains("THE WINNER IS: PLAYER 2")) << frame;
    t.w.step();
  }
  EXPECT_TRUE(t.reaches(quorvel::kRoomPlayersSetup, 3));
  EXPECT_EQ(s.Rounds, 8);
  EXPECT_EQ(s.slot(2).points, 0);
  EXPECT_EQ(s.slot(3).character, 3);
}

TEST(ScoreTable, ALanHostSendsItsCountdownAndTakesItsClientsAlong) {
  PartyWorld t;
  PartyState& s = t.newParty();
  s.slot(2).character = 1;
  s.GamesPicked = {"BlockCrush"};
  s.Rounds = 1;
  // The world takes ownership and hands back the base type; the downcast holds because the object
  // was created in this very call. It is installed before the room is entered, so no message of
  // the table is missed.
  auto& lan = static_cast<quorvel::RecordingPartyLan&>(
      quorvel::installPartyLan(t.w, std::make_unique<quorvel::RecordingPartyLan>()));
  lan.host = true;
  t.enter(quorvel::kRoomScoreTable);
  ASSERT_TRUE(t.reaches("Room_Multiplayer_Minigames_BlockCrush", 200));
  std::vector<double> timers;
  std::vector<quorvel::RecordingPartyLan::Message> changes;
  // Everything that is not a timer lands in `changes`, so the comparison below also fails on an
  // unexpected kind of message or a second room change.
  for (const auto& m : lan.sent) (m.kind == "ScoreTimer" ? timers.push_back(m.number) : changes.push_back(m));
  ASSERT_GE(timers.size(), 140u);
  // Sorted when read backwards means never rising; equal neighbours are allowed.
  EXPECT_TRUE(std::is_sorted(timers.rbegin(), timers.rend())) << "the countdown runs down";
  EXPECT_EQ(changes, (std::vector<quorvel::RecordingPartyLan::Message>{
                         {"ChangeRoom", "Room_Multiplayer_Minigames_BlockCrush", 0, {}}}));
}

TEST(ScoreTable, ALanClientOnlyWaitsForItsHost) {
  PartyWorld t;
  PartyState& s = t.newParty();
  s.slot(2).character = 1;
  s.GamesPicked = {"BlockCrush"};
  auto& lan = static_cast<quorvel::RecordingPartyLan&>(
      quorvel::installPartyLan(t.w, std::make_unique<quorvel::RecordingPartyLan>()));
  lan.client = true;
  t.enter(quorvel::kRoomScoreTable);
  // 400 frames is far beyond the wait of about 150 after which a table that is no client moves on.
  t.w.stepN(400);
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomScoreTable);
  EXPECT_TRUE(lan.sent.empty());
  EXPECT_THAT(t.gfx->texts(), testing::Not(Contains(testing::HasSubstr("NEXT GAME STARTS IN"))));
}

}  // namespace
