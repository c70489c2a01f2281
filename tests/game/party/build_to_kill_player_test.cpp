// The build-to-kill player: its slot steered by the device of the four-slot set-up, standing
// still until the play phase and running on its device's keys after it with the view on it, the hazards' deaths by
// the death protocol with no robot made, its single hop sound, the scarf's gap at a teleporter,
// and the slots given back when the room ends.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input/keys.h"
#include "game/party/avatar.h"
#include "game/party/build_to_kill.h"
#include "game/party/build_to_kill_player.h"
#include "game/party/device_setup.h"
#include "game/party/place_object.h"
#include "game/party/roster.h"
#include "game/platformer/death.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"
#include "game/platformer/slots.h"
#include "party_fixture.h"

namespace {

namespace key = engine::input::key;
using engine::input::PadButton;
using testing_support::PartyWorld;
using testing_support::RoomBuilder;
using Player = quorvel::Obj_Multiplayer_PartyMode_BuildToKill_Player;
using Cursor = quorvel::Obj_Multiplayer_PartyMode_PlaceObject;
using Controller = quorvel::Obj_Multiplayer_PartyGame_BuildToKill_Controller;

// The mode's room with the given slots' devices.
Controller* enterMode(PartyWorld& t, std::array<std::string, 4> controls) {
  t.enter(quorvel::kRoomDeviceSetup);
  quorvel::fourSlotState(t.w)->controls = controls;
  t.enter(quorvel::kRoomBuildToKill);
  return t.w.first<Controller>();
}

Player* playerOf(PartyWorld& t, int slot) {
  Player* found = nullptr;
  t.w.with<Player>([&](Player& p) {
    if (p.slot == slot) found = &p;
  });
  return found;
}

// Runs every build turn: once a cursor's roulette is over it is put in open air (a new place each
// turn) and placed with its builder's place input (slot 1 on the arrows' Enter, slot 2 on pad 1's
// face button 1); at most 2000 frames.
void buildEveryTurn(PartyWorld& t, Controller& m) {
  int turn = 0;
  for (int frames = 0; m.Mode != "GAME" && frames < 2000; ++frames) {
    Cursor* c = t.w.first<Cursor>();
    if (c && c->ShuffleAmount <= 0) {
      c->x = 640 + 96 * turn++;
      c->y = 288;
      if (c->Player == "Player1") t.in.tap(key::Enter);
      else t.in.tapPad(1, PadButton::Face1);
    }
    t.w.step();
  }
}

TEST(BuildToKillPlayer, PlayersStandThroughTheBuildAndRunOnTheirSlotsKeysInPlay) {
  PartyWorld t;
  t.in.connectPad(1);
  Controller* m = enterMode(t, {"KeyBoard3", "GamePad1", "None", "None"});
  ASSERT_NE(m, nullptr);
  Player* one = playerOf(t, 1);
  Player* two = playerOf(t, 2);
  ASSERT_TRUE(one && two);
  const double oneX = one->x, twoX = two->x, oneY = one->y;

  // Through the build phase every key and the pad are held: nobody moves or jumps.
  t.in.hold(key::Left);
  t.in.hold(key::Up);
  t.in.holdPad(1, PadButton::PadRight);
  buildEveryTurn(t, *m);
  ASSERT_EQ(m->Mode, "GAME");
  EXPECT_EQ(one->x, oneX);
  EXPECT_EQ(one->y, oneY);
  EXPECT_EQ(two->x, twoX);
  t.in.releaseAll();
  t.w.stepN(2);

  // In play slot 1 runs on its fixed A/D/W group, not on the arrows (its cursor's device); slot
  // 2 on its own group and pad 1.
  t.in.hold(key::Right);
  t.w.stepN(10);
  EXPECT_EQ(one->x, oneX) << "the cursor's device does not steer the player";
  t.in.releaseAll();
  t.in.hold(key::D);
  t.in.holdPad(1, PadButton::PadRight);
  t.w.stepN(10);
  EXPECT_GT(one->x, oneX + 20);
  EXPECT_GT(two->x, twoX + 20);
  t.in.releaseAll();
  t.w.stepN(30);
  t.in.tap(key::W);
  t.w.stepN(5);
  EXPECT_LT(one->y, oneY - 10) << "it jumps on its slot's jump key";
  EXPECT_TRUE(one->CanMove && two->CanMove);
  // The view has left the last cursor (at the room's centre) for the players.
  const engine::View& v = t.w.view();
  EXPECT_DOUBLE_EQ(v.h, Controller::kCameraMinimum);
  for (const Player* p : {one, two}) {
    EXPECT_GE(p->x, v.x);
    EXPECT_LE(p->x, v.x + v.w);
  }
}

TEST(BuildToKillPlayer, LeavingTheRoomGivesSlotOneBackToTheSinglePlayer) {
  PartyWorld t;
  enterMode(t, {"None", "KeyBoard0", "GamePad2", "None"});
  quorvel::PlayerSlots& slots = quorvel::playerSlots(t.w);
  EXPECT_TRUE(slots.joined(2));
  EXPECT_EQ(slots.padOf(3), 2);
  EXPECT_FALSE(slots.joined(4));
  EXPECT_TRUE(slots.joined(1)) << "slot 1 without a device keeps the single player's binding";
  t.press(key::Escape);
  t.w.step();
  ASSERT_EQ(t.w.roomName(), quorvel::kRoomMultiplayer);
  EXPECT_FALSE(slots.joined(2));
  EXPECT_FALSE(slots.joined(3));
  auto* local = dynamic_cast<quorvel::LocalControls*>(slots.source(1));
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local->binding().left, quorvel::ControlBinding{}.left);
}

// A 640 x 360 room with a floor at y 320, spikes at x 96, a standing saw at x 320, a teleporter
// at x 544, and a four-slot state with slot 1 on the A/D/W keys.
struct HazardRoom : PartyWorld {
  HazardRoom() {
    RoomBuilder b("Room_BuildToKillHazards");
    b.size(640, 360).view(0, 0, 640, 360);
    for (int x = 0; x < 640; x += 32) b.place("oBlock", x, 320);
    b.place("Obj_Pinchos", 96, 304);
    b.place("Obj_Sierra", 320, 300);
    b.place("Obj_TeleporterW0", 544, 304);
    b.addTo(w);
    enter("Room_BuildToKillHazards");
    quorvel::ensureFourSlotState(w).controls[0] = "KeyBoard0";
    quorvel::bindBuildToKillSlots(w);
  }
  Player& player(double x) {
    Player* p = quorvel::createBuildToKillPlayer(w, "Player1", x, 290);
    p->CanMove = true;
    return *p;
  }
};

TEST(BuildToKillPlayer, ASawOrSpikesKillItWithTheSpikeSoundAndNoRobotComesBack) {
  struct Case {
    const char* what;
    double startX;
    int runKey;
  };
  const Case cases[] = {{"spikes", 160, key::A}, {"saw", 240, key::D}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HazardRoom t;
    Player& p = t.player(c.startX);
    ASSERT_EQ(quorvel::nearestAvatar(t.w, 0, 0), &p) << "the hazards that aim find it";
    t.in.hold(c.runKey);
    ASSERT_TRUE(t.w.pumpUntil([&] { return !t.w.exists<Player>(); }, 120)) << "it never died";
    t.in.releaseAll();
    auto* marker = t.w.first<quorvel::Obj_PlayerDie>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->Type, "CrushSound");
    EXPECT_EQ(marker->death().slot, 1);
    EXPECT_EQ(t.w.count<quorvel::oBlood>(), Player::kCrushBlood);
    const engine::SoundId spike = t.w.assets().sound("S_SpikeDeath");
    EXPECT_FALSE(t.w.audio().isPlaying(spike)) << "the marker plays it a frame later";
    t.w.step();
    EXPECT_TRUE(t.w.audio().isPlaying(spike));
    t.w.stepN(40);
    EXPECT_FALSE(t.w.exists<quorvel::Obj_PlayerDie>());
    EXPECT_FALSE(t.w.exists<quorvel::oPlayer>()) << "no robot in the party";
    EXPECT_FALSE(t.w.exists<Player>()) << "nobody comes back";
  }
}

TEST(BuildToKillPlayer, TheHopSoundStartsOnlyWhileItIsNotPlaying) {
  HazardRoom t;
  Player& p = t.player(200);
  t.w.step();
  const engine::SoundId hop = t.w.assets().sound("S_Hop");
  ASSERT_NE(hop, engine::kNoSound);
  t.in.tap(key::W);
  t.w.step();
  ASSERT_TRUE(t.w.audio().isPlaying(hop));
  const int voices = t.w.audio().playingCount();
  // Landed again while the first hop still sounds, a second jump adds no voice.
  p.y = 312;
  p.v = 0;
  t.w.step();
  ASSERT_TRUE(t.w.audio().isPlaying(hop)) << "the hop sound is too short for this test";
  t.in.tap(key::W);
  t.w.step();
  EXPECT_LT(p.v, 0) << "it jumped";
  EXPECT_EQ(t.w.audio().playingCount(), voices);
}

TEST(BuildToKillPlayer, ATeleporterBreaksItsScarfAndLeavesItWhereItIs) {
  HazardRoom t;
  int scarved = -1;
  for (int c = 0; c < quorvel::kPartyCharacterCount && scarved < 0; ++c)
    if (quorvel::partyCharacter(c).scarf) scarved = c;
  ASSERT_GE(scarved, 0);
  quorvel::PartyState& s = t.newParty();
  s.slot(1).character = scarved;
  t.enter("Room_BuildToKillHazards");
  quorvel::ensureFourSlotState(t.w).controls[0] = "KeyBoard0";
  quorvel::bindBuildToKillSlots(t.w);
  Player& p = t.player(450);
  t.w.step();
  ASSERT_TRUE(p.HasScarf);
  t.in.hold(key::D);
  bool gap = false, pastIt = false;
  for (int i = 0; i < 60 && !pastIt; ++i) {
    t.w.step();
    for (int k = 0; k < p.trail.length(); ++k) gap = gap || p.trail.isGap(k);
    pastIt = p.x > 600;
  }
  EXPECT_TRUE(gap);
  EXPECT_TRUE(pastIt) << "it runs on through the teleporter";
  EXPECT_NEAR(p.y, 312, 1) << "and is not sent anywhere";
}

}  // namespace
