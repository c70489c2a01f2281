// The minigames' set-up screen in its room: the toggles and their order, NEXT coming and going in
// the step of the click, the rounds kept in 1..99, the pad's click under the pointer only, the
// description box, and NEXT starting the first round.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/party/games_setup.h"
#include "game/party/next_button.h"
#include "party_fixture.h"

namespace {

using quorvel::PartyState;
using testing::Contains;
using testing_support::PartyWorld;

using Toggle = quorvel::Obj_Multiplayer_PartyGame_Toggle;
using Next = quorvel::Obj_Multiplayer_Menu_Next;
using Arrow = quorvel::Obj_Multiplayer_PartyGame_ChangeRounds;

// The set-up screen of a party of slots 1 and 2.
PartyState& atSetUp(PartyWorld& t) {
  PartyState& s = t.newParty();
  // Slot 1 already has its character from the pick screen that newParty goes through, so a second
  // player is all that is missing here.
  s.slot(2).character = 3;
  t.enter(quorvel::kRoomGamesSetup);
  return s;
}

Toggle* toggleOf(PartyWorld& t, const std::string& key) {
  // Toggles are told apart by the key of their minigame, so the tests do not depend on the order
  // in which the room places them.
  for (auto* i : t.w.all(t.w.kinds().id<Toggle>())) {
    auto* toggle = static_cast<Toggle*>(i);
    if (toggle->minigame().key == key) return toggle;
  }
  return nullptr;
}

// The centre of an instance's box, in room pixels.
std::pair<double, double> centre(PartyWorld& t, engine::Instance& i) {
  const engine::BBox b = t.w.bbox(i);
  return {(b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0};
}

// Clicks an instance with the mouse, or with the first pad's face button under the pointer.
void clickWith(PartyWorld& t, engine::Instance& i, bool pad) {
  const auto [x, y] = centre(t, i);
  if (!pad) return t.clickAt(x, y);
  // The pad has no position of its own: its button clicks whatever lies under the pointer. The
  // pointer therefore moves first and gets a frame to settle, and the tap comes in the next one.
  // Window pixels are twice the room's.
  t.in.moveMouse(x * 2, y * 2);
  t.w.step();
  t.in.tapPad(0, engine::input::PadButton::Face1);
  t.w.step();
}

TEST(GamesSetup, EachToggleKindIsPlacedOnceWithItsKey) {
  PartyWorld t;
  atSetUp(t);
  // The count catches a doubled or extra toggle, and the loop below catches a missing one or one
  // of the wrong kind.
  EXPECT_EQ(t.w.count<Toggle>(), 8);
  for (const auto& m : quorvel::kMinigames) {
    SCOPED_TRACE(m.key);
    Toggle* toggle = toggleOf(t, m.key);
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->kindName(), quorvel::minigameToggleKind(m.key));
    // The image index is the switch's face, 0 for off and 1 for on. A speed of 0 keeps the
    // animation from moving it off that frame.
    EXPECT_EQ(toggle->image_index, 0);
    EXPECT_EQ(toggle->image_speed, 0);
  }
  EXPECT_EQ(t.w.count<Arrow>(), 2);
  EXPECT_FALSE(t.w.exists<Next>());
}

TEST(GamesSetup, NextComesAndGoesInTheStepOfTheClickThatPicksOrDropsTheLastGame) {
  // Both ways of clicking must give the same result, each in a world of its own so that no picked
  // game carries over.
  for (bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "pad" : "mouse");
    PartyWorld t;
    t.in.connectPad(0);
    PartyState& s = atSetUp(t);
    Toggle* boulder = toggleOf(t, "TheBoulder");
    // clickWith returns right after the frame of the click. The checks below add no step, since
    // one more would hide a NEXT that comes or goes a frame late.
    clickWith(t, *boulder, pad);
    EXPECT_EQ(s.GamesPicked, std::vector<std::string>{"TheBoulder"});
    EXPECT_EQ(boulder->image_index, 1);
    EXPECT_TRUE(t.w.exists<Next>()) << "NEXT is there at the end of the click's frame";
    clickWith(t, *boulder, pad);
    EXPECT_TRUE(s.GamesPicked.empty());
    EXPECT_EQ(boulder->image_index, 0);
    EXPECT_FALSE(t.w.exists<Next>()) << "NEXT is gone at the end of the click's frame";
  }
}

TEST(GamesSetup, SwitchingAToggleOffAndOnMovesItsKeyToTheEnd) {
  PartyWorld t;
  PartyState& s = atSetUp(t);
  // The first three clicks give Coloryze, ShyFloor, GemFinders. The fourth takes Coloryze out and
  // the fifth appends it, so it ends up last instead of back in its old place.
  for (const char* key : {"Coloryze", "ShyFloor", "GemFinders", "Coloryze", "Coloryze"}) {
    clickWith(t, *toggleOf(t, key), false);
  }
  EXPECT_EQ(s.GamesPicked, (std::vector<std::string>{"ShyFloor", "GemFinders", "Coloryze"}));
  // Several games are picked, yet there is one NEXT: a pick made while the button is there adds no
  // second one.
  EXPECT_EQ(t.w.count<Next>(), 1);
}

TEST(GamesSetup, TheRoundsArrowsKeepTheRoundsWithinOneToNinetyNine) {
  const struct {
    int from;
    const char* mode;
    int to;
  } table[] = {{8, "ADD", 9}, {8, "SUBTRACT", 7}, {99, "ADD", 99}, {1, "SUBTRACT", 1}, {98, "ADD", 99}, {2, "SUBTRACT", 1}};
  for (const auto& c : table) {
    SCOPED_TRACE(std::to_string(c.from) + " " + c.mode);
    PartyWorld t;
    PartyState& s = atSetUp(t);
    // The rounds are set after the screen was entered, so the arrow has to step from the party's
    // present value. At 99 and at 1 the click leaves the number alone; from 98 and from 2 it still
    // reaches the limit.
    s.Rounds = c.from;
    Arrow* arrow = nullptr;
    for (auto* i : t.w.all(t.w.kinds().id<Arrow>()))
      if (static_cast<Arrow*>(i)->Mode == c.mode) arrow = static_cast<Arrow*>(i);
    ASSERT_NE(arrow, nullptr);
    clickWith(t, *arrow, false);
    EXPECT_EQ(s.Rounds, c.to);
    EXPECT_THAT(t.gfx->texts(), Contains(std::to_string(c.to)));
  }
}

TEST(GamesSetup, ThePadClicksOnlyWhatThePointerLiesOver) {
  PartyWorld t;
  t.in.connectPad(0);
  PartyState& s = atSetUp(t);
  t.in.moveMouse(5 * 2, 350 * 2);  // over nothing
  t.w.step();
  t.in.tapPad(0, engine::input::PadButton::Face1);
  // Two more frames, so that a late reaction to the tap would show as well.
  t.w.stepN(2);
  EXPECT_TRUE(s.GamesPicked.empty());
  // 8 is what a new party starts with, so neither rounds arrow took the click.
  EXPECT_EQ(s.Rounds, 8);
  // Another pad's button does nothing either, even over a toggle.
  t.in.connectPad(1);
  const auto [x, y] = centre(t, *toggleOf(t, "BlockCrush"));
  t.in.moveMouse(x * 2, y * 2);
  t.w.step();
  // The pointer rests on a toggle that pad 0 could switch, which leaves the pad's number as the
  // one reason for nothing to happen.
  t.in.tapPad(1, engine::input::PadButton::Face1);
  t.w.stepN(2);
  EXPECT_TRUE(s.GamesPicked.empty());
}

TEST(GamesSetup, TheDescriptionKeepsTheLastToggleThePointerEntered) {
  PartyWorld t;
  atSetUp(t);
  auto* box = t.w.first<quorvel::Obj_Multiplayer_Minigames_Description>();
  ASSERT_NE(box, nullptr);
  t.w.step();
  EXPECT_EQ(box->Hover, "");
  EXPECT_EQ(box->Text, "");
  // Counts the exact title among the drawn texts: one for the toggle, and a second once the
  // description box shows it too.
  auto titles = [&] {
    const auto texts = t.gfx->texts();
    return std::count(texts.begin(), texts.end(), "Shy floor");
  };
  EXPECT_EQ(titles(), 1) << "only on its toggle";

  const auto [x, y] = centre(t, *toggleOf(t, "ShyFloor"));
  t.in.moveMouse(x * 2, y * 2);
  t.w.step();
  EXPECT_EQ(toggleOf(t, "ShyFloor")->image_xscale, 1.05);
  // The pointer moves off to an empty spot before the box is read. The toggle shrinks back to its
  // normal size at once, while the box must hold on to what it last showed.
  t.in.moveMouse(5 * 2, 350 * 2);
  t.w.step();
  EXPECT_EQ(toggleOf(t, "ShyFloor")->image_xscale, 1);
  EXPECT_EQ(box->Hover, "ShyFloor");
  EXPECT_EQ(box->Text,
            "The floor will start to disapear. Try to survive as long as you can. The winner is the last one standing.");
  // The title on its toggle and at the top of the box, the rules at their place.
  EXPECT_EQ(titles(), 2);
  // Starting from false makes the test fail as well when the rules are not drawn at all.
  bool rulesAtTheirPlace = false;
  for (const auto* c : t.gfx->find("text"))
    if (c->text == box->Text)
      rulesAtTheirPlace = c->x == quorvel::Obj_Multiplayer_Minigames_Description::kRulesX &&
                          c->y == quorvel::Obj_Multiplayer_Minigames_Description::kRulesY;
  EXPECT_TRUE(rulesAtTheirPlace);
}

TEST(GamesSetup, TheScreenShowsWhatThePartyHoldsWhenEntered) {
  PartyWorld t;
  PartyState& s = t.newParty();
  s.slot(2).character = 3;
  // The party is filled before the room is entered, so the toggles, NEXT and the number must come
  // from its state with no click made here.
  s.GamesPicked = {"GiveMeMyJelly"};
  s.Rounds = 17;
  t.enter(quorvel::kRoomGamesSetup);
  for (const auto& m : quorvel::kMinigames)
    EXPECT_EQ(toggleOf(t, m.key)->image_index, std::string(m.key) == "GiveMeMyJelly" ? 1 : 0) << m.key;
  EXPECT_TRUE(t.w.exists<Next>());
  EXPECT_THAT(t.gfx->texts(), Contains("17"));
}

TEST(GamesSetup, NextStartsTheFirstRoundOfAPickedGameAndLeavesTheRounds) {
  PartyWorld t;
  PartyState& s = atSetUp(t);
  clickWith(t, *toggleOf(t, "LaserDanceFloor"), false);
  clickWith(t, *toggleOf(t, "Coloryze"), false);
  s.Rounds = 5;
  t.click<Next>();
  // Which of the two games comes first is left to chance, so the room's name is turned back into a
  // key and either one is accepted.
  const auto key = quorvel::minigameOfRoom(t.w.roomName());
  ASSERT_TRUE(key.has_value()) << t.w.roomName();
  EXPECT_TRUE(*key == "LaserDanceFloor" || *key == "Coloryze") << *key;
  // Starting a round does not use one up: the count is still 5 in the first game's room.
  EXPECT_EQ(s.Rounds, 5);
  // The copy holds the picked games still to be played. With two picked and one started, one is
  // left, and it must be the other: if Coloryze runs, LaserDanceFloor remains.
  ASSERT_EQ(s.CopyGamesPicked.size(), 1u);
  EXPECT_NE(s.CopyGamesPicked.front(), *key);
}

}  // namespace
