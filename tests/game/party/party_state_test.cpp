// The party state: what a new one holds, where it ends, what the end of a party resets, its
// field table, and the LAN host's repeated set-up.
#include <gtest/gtest.h>

#include "game/party/character_pick.h"
#include "game/party/party_menu.h"
#include "party_fixture.h"

namespace {

using quorvel::Obj_Multiplayer_GlobalController;
using quorvel::PartyState;
using testing_support::PartyWorld;
using testing_support::RoomBuilder;

TEST(PartyState, ANewOneHoldsEmptySlotsEightRoundsAndEmptyLists) {
  PartyWorld t;
  // The state exists through its controller, so before one is created the lookup answers null.
  EXPECT_EQ(t.party(), nullptr);
  t.w.create<Obj_Multiplayer_GlobalController>(0, 0);
  PartyState* s = t.party();
  ASSERT_NE(s, nullptr);
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // -1 marks an empty slot. 0 cannot, because it is the number of a real character.
    EXPECT_EQ(s->slot(n).character, -1);
    EXPECT_EQ(s->slot(n).cpu, 0);
    EXPECT_EQ(s->slot(n).points, 0);
    EXPECT_FALSE(s->occupied(n));
  }
  EXPECT_EQ(s->Rounds, 8);
  EXPECT_EQ(s->PlayedRounds, 0);
  EXPECT_TRUE(s->GamesPicked.empty());
  EXPECT_TRUE(s->CopyGamesPicked.empty());

  // A second party starts afresh, whatever the first held.
  s->Rounds = 3;
  s->GamesPicked = {"ShyFloor"};
  s->slot(2).character = 5;
  // No frame is run between this and the next check: the state has to be gone as soon as its
  // controller is destroyed.
  t.w.first<Obj_Multiplayer_GlobalController>()->destroySelf();
  EXPECT_EQ(t.party(), nullptr);
  t.w.create<Obj_Multiplayer_GlobalController>(0, 0);
  EXPECT_EQ(t.party()->Rounds, 8);
  EXPECT_TRUE(t.party()->GamesPicked.empty());
  EXPECT_EQ(t.party()->slot(2).character, -1);
}

TEST(PartyState, TheEntryButtonsPartySurvivesTheRoomChangeOfItsFrameAndEndsBackInTheMenu) {
  PartyWorld t;
  t.enter(quorvel::kRoomMultiplayer);
  t.clickAt(320, 180);  // the entry button: a new party, and the room change in the same frame
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomPlayersSetup);
  ASSERT_NE(t.party(), nullptr);
  EXPECT_EQ(t.w.globals().stringOr("MultyMode", ""), "PartyMode");
  // A party found by the menu's step is ended, so this one lives on because the room changed in
  // the frame that made it. Three more frames show that nothing in the pick screen ends or doubles
  // it.
  t.w.stepN(3);
  ASSERT_NE(t.party(), nullptr);
  EXPECT_EQ(t.w.count<Obj_Multiplayer_GlobalController>(), 1);

  t.enter(quorvel::kRoomMultiplayer);
  EXPECT_EQ(t.party(), nullptr);
  EXPECT_FALSE(t.w.exists<Obj_Multiplayer_GlobalController>());
}

TEST(PartyState, ItLivesAcrossThePartyRoomsAndEndsAtTheMenuAndTheLanRoleChoice) {
  // The flag tells whether a party that enters the room is gone afterwards. Each room gets a fresh
  // world, so an ending in one cannot affect the next.
  const struct {
    std::string room;
    bool ends;
  } rooms[] = {{quorvel::kRoomMultiplayer, true},      {quorvel::kRoomLanUserType, true},
               {quorvel::kRoomPlayersSetup, false},    {quorvel::kRoomGamesSetup, false},
               {quorvel::kRoomScoreTable, false},      {"Room_Multiplayer_Minigames_ShyFloor", false},
               {quorvel::kRoomChooseGameType, false}};
  for (const auto& c : rooms) {
    SCOPED_TRACE(c.room);
    PartyWorld t;
    // The LAN rooms are not built yet: empty ones of their names.
    for (const char* name : {quorvel::kRoomLanUserType, quorvel::kRoomChooseGameType})
      t.w.addRoom(RoomBuilder(name).size(640, 360).build());
    // The controller is made by hand in the empty start room. Going through the entry button would
    // lead by way of the menu, which is itself one of the rooms under test.
    t.w.create<Obj_Multiplayer_GlobalController>(0, 0);
    t.enter(c.room);
    t.w.step();
    EXPECT_EQ(t.party() == nullptr, c.ends);
  }
}

TEST(PartyState, OneMadeInTheMenuWithoutLeavingItEndsAtTheNextStep) {
  PartyWorld t;
  t.enter(quorvel::kRoomMultiplayer);
  t.w.create<Obj_Multiplayer_GlobalController>(0, 0);
  EXPECT_NE(t.party(), nullptr);
  // Creating the controller in the menu does not fail; the party is there until the next step runs
  // and ends it.
  t.w.step();
  EXPECT_EQ(t.party(), nullptr);
}

TEST(PartyState, TheEndOfAPartyKeepsThePlayersAndResetsTheRest) {
  // resetParty works on a plain value, so no world is needed. Every field set below differs from
  // its value in a new party, which makes both a missing reset and an unwanted one visible.
  PartyState s;
  s.slot(1).character = 4;
  s.slot(3).character = 20;
  s.slot(3).points = 2;
  s.slot(1).lanId = 7;
  s.Rounds = 0;
  s.PlayedRounds = 5;
  s.GamesPicked = {"Coloryze", "ShyFloor"};
  s.CopyGamesPicked = {"ShyFloor"};
  s.ServerName = "LOBBY";
  quorvel::resetParty(s);
  EXPECT_EQ(s.Rounds, 8);
  EXPECT_EQ(s.PlayedRounds, 0);
  EXPECT_EQ(s.slot(3).points, 0);
  EXPECT_TRUE(s.GamesPicked.empty());
  EXPECT_TRUE(s.CopyGamesPicked.empty());
  EXPECT_EQ(s.slot(1).character, 4);
  EXPECT_EQ(s.slot(3).character, 20);
  // The LAN id and the server name stay along with the characters, unlike the points, the rounds
  // and the two game lists.
  EXPECT_EQ(s.slot(1).lanId, 7);
  EXPECT_EQ(s.ServerName, "LOBBY");
}

TEST(PartyState, TheControllersFieldTableShowsTheState) {
  PartyWorld t;
  auto* c = t.w.create<Obj_Multiplayer_GlobalController>(0, 0);
  const engine::KindRegistry& k = t.w.kinds();
  auto field = [&](const char* name) { return k.findField(c->kind(), name); };
  // Numbers pass through the table as doubles, and the slot stores 12.0 as character 12.
  field("Player3Character")->set(*c, 12.0);
  // A list passes through as one text joined by commas. Setting it splits the text into keys in
  // the same order, and getting it joins them again.
  field("GamesPicked")->set(*c, std::string("TheBoulder,ShyFloor"));
  EXPECT_EQ(t.party()->slot(3).character, 12);
  EXPECT_EQ(t.party()->GamesPicked, (std::vector<std::string>{"TheBoulder", "ShyFloor"}));
  // Now the other direction: what is written to the state directly must be read through the table,
  // so the table cannot keep a copy of its own.
  t.party()->slot(8).points = 4;
  t.party()->Rounds = 42;
  EXPECT_EQ(field("Player8Points")->get(*c).num(), 4);
  EXPECT_EQ(field("Rounds")->get(*c).num(), 42);
  EXPECT_EQ(field("GamesPicked")->get(*c).str(), "TheBoulder,ShyFloor");
  // An empty list reads as an empty text.
  EXPECT_EQ(field("CopyGamesPicked")->get(*c).str(), "");
  EXPECT_EQ(field("Player1CPU")->get(*c).num(), 0);
}

TEST(PartyState, ALanHostRepeatsThePartySetUpEveryStepWhileItChooses) {
  PartyWorld t;
  t.w.addRoom(RoomBuilder(quorvel::kRoomChooseGameType).size(640, 360).build());
  // The LAN object is handed over to the world, and the reference that comes back is how the test
  // still reaches it. The cast holds because the object was made as a RecordingPartyLan in the
  // same statement.
  auto& lan = static_cast<quorvel::RecordingPartyLan&>(
      quorvel::installPartyLan(t.w, std::make_unique<quorvel::RecordingPartyLan>()));
  lan.host = true;
  t.w.create<Obj_Multiplayer_GlobalController>(0, 0);
  t.enter(quorvel::kRoomChooseGameType);
  // Entering the room runs frames that already send. Clearing here makes the count below exactly
  // one message for each of the three steps.
  lan.sent.clear();
  t.w.stepN(3);
  // In this room no mode is chosen yet, so its text is empty; 8 is the new party's rounds, and no
  // game is picked.
  const quorvel::RecordingPartyLan::Message choosing{"PartySetup", "", 8, {}};
  EXPECT_EQ(lan.sent, std::vector<quorvel::RecordingPartyLan::Message>(3, choosing));

  t.party()->slot(1).character = 0;
  t.party()->slot(2).character = 1;
  t.enter(quorvel::kRoomGamesSetup);
  t.party()->GamesPicked = {"Coloryze", "GemFinders"};
  t.party()->Rounds = 12;
  lan.sent.clear();
  t.w.step();
  t.party()->GamesPicked = {"GemFinders"};  // one switched off: the shorter list from the next step
  t.w.step();
  // Stops here if the number is wrong, because the next lines index both messages.
  ASSERT_EQ(lan.sent.size(), 2u);
  // Each message carries the whole set-up, not what changed: the rounds are in both, and the
  // dropped game is simply absent from the second.
  EXPECT_EQ(lan.sent[0], (quorvel::RecordingPartyLan::Message{"PartySetup", "Minigames", 12, {"Coloryze", "GemFinders"}}));
  EXPECT_EQ(lan.sent[1], (quorvel::RecordingPartyLan::Message{"PartySetup", "Minigames", 12, {"GemFinders"}}));

  // Elsewhere, or when no host, nothing goes out.
  t.enter(quorvel::kRoomPlayersSetup);
  // The frame that leaves the set-up room may still send from there, so the record is emptied
  // after the change.
  lan.sent.clear();
  t.w.stepN(2);
  EXPECT_TRUE(lan.sent.empty());
  // The record is not cleared again after this, so the frames that enter the set-up room must stay
  // silent too.
  lan.host = false;
  t.enter(quorvel::kRoomGamesSetup);
  t.w.stepN(2);
  EXPECT_TRUE(lan.sent.empty());
}

}  // namespace
