// The character pick in its room: slot 1 always plays, the others join and leave with their jump
// key or pad, left and right step through the roster one press at a time, and NEXT shows only for
// two players or more.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/keys.h"
#include "game/party/character_pick.h"
#include "game/party/next_button.h"
#include "party_fixture.h"

namespace {

namespace key = engine::input::key;
using quorvel::PartyState;
using testing_support::PartyWorld;
using Next = quorvel::Obj_Multiplayer_Menu_Next;

std::vector<int> characters(const PartyState& s) {
  std::vector<int> out;
  for (int n = 1; n <= 8; ++n) out.push_back(s.slot(n).character);
  return out;
}

TEST(CharacterPick, SlotOneAlwaysPlaysAndNextWaitsForASecondPlayer) {
  PartyWorld t;
  PartyState& s = t.newParty();
  t.w.step();
  EXPECT_EQ(characters(s), (std::vector<int>{0, -1, -1, -1, -1, -1, -1, -1}));
  EXPECT_FALSE(t.w.exists<Next>());
  t.press(key::W);  // slot 1's jump: it cannot leave
  EXPECT_EQ(s.slot(1).character, 0);
  t.press(key::A);  // left from the first character wraps to the last
  EXPECT_EQ(s.slot(1).character, 28);
  t.press(key::D);
  t.press(key::D);
  EXPECT_EQ(s.slot(1).character, 1);
  EXPECT_THAT(t.gfx->texts(), testing::Contains("A SECOND PLAYER MUST JOIN"));
}

TEST(CharacterPick, OtherSlotsJoinAndLeaveWithTheirJumpAndPickWithTheirOwnKeys) {
  PartyWorld t;
  PartyState& s = t.newParty();
  t.press(key::T);  // slot 2 joins on its own number less one
  EXPECT_EQ(s.slot(2).character, 1);
  EXPECT_TRUE(t.w.exists<Next>());
  t.press(key::H);
  t.press(key::H);
  EXPECT_EQ(s.slot(2).character, 3);
  EXPECT_EQ(s.slot(1).character, 0) << "slot 2's keys are not slot 1's";
  t.press(key::Up);  // slot 4 joins
  t.press(key::Left);
  EXPECT_EQ(characters(s), (std::vector<int>{0, 3, -1, 2, -1, -1, -1, -1}));
  t.press(key::T);  // slot 2 leaves, and comes back on the character it had
  EXPECT_EQ(s.slot(2).character, -1);
  t.press(key::T);
  EXPECT_EQ(s.slot(2).character, 3);
  t.press(key::T);
  t.press(key::Up);
  EXPECT_EQ(s.occupiedCount(), 1);
  EXPECT_FALSE(t.w.exists<Next>()) << "NEXT goes with the second player";
}

TEST(CharacterPick, AHeldDirectionStepsOnceAndThePadStepsLikeTheKeys) {
  PartyWorld t;
  PartyState& s = t.newParty();
  t.in.hold(key::D);
  t.w.stepN(10);
  t.in.release(key::D);
  t.w.step();
  EXPECT_EQ(s.slot(1).character, 1);

  t.in.connectPad(2);
  t.in.tapPad(2, engine::input::PadButton::Face1);  // slot 3 joins with its pad
  t.w.step();
  EXPECT_EQ(s.slot(3).character, 2);
  t.in.setAxis(2, engine::input::PadAxis::LeftX, 0.5);  // not past the half
  t.w.stepN(2);
  EXPECT_EQ(s.slot(3).character, 2);
  t.in.setAxis(2, engine::input::PadAxis::LeftX, 0.51);
  t.w.stepN(5);
  EXPECT_EQ(s.slot(3).character, 3);
}

TEST(CharacterPick, TheNextPartyKeepsItsPlayersAndOnlyTheFourLocalSlots) {
  PartyWorld t;
  PartyState& s = t.newParty();
  s.slot(3).character = 20;
  s.slot(6).character = 4;  // no binding here: left empty
  s.slot(1).character = 99;  // no character: the first one
  t.enter(quorvel::kRoomScoreTable);
  t.enter(quorvel::kRoomPlayersSetup);
  EXPECT_EQ(characters(s), (std::vector<int>{0, -1, 20, -1, -1, -1, -1, -1}));
  t.press(key::L);
  EXPECT_EQ(s.slot(3).character, 21);
}

TEST(CharacterPick, NextGoesToTheSetUpAndEscapeBackToTheMenu) {
  PartyWorld t;
  PartyState& s = t.newParty();
  t.press(key::I);
  t.click<Next>();
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomGamesSetup);
  EXPECT_EQ(characters(s), (std::vector<int>{0, -1, 2, -1, -1, -1, -1, -1}));

  t.enter(quorvel::kRoomPlayersSetup);
  t.press(key::Escape);
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomMultiplayer);
  t.w.step();
  EXPECT_EQ(t.party(), nullptr);
}

}  // namespace
