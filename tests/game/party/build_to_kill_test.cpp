// The build-to-kill mode without its players' movement: the placing cursor's roulette, moves,
// turns, fit test and placing in a small room built here, its inputs by device, the camera fit,
// and the controller's turns in the mode's own room (each player builds once, a player gone
// before its turn is skipped, no players at all goes straight to play, Escape leaves).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "engine/input/keys.h"
#include "game/party/build_to_kill.h"
#include "game/party/build_to_kill_player.h"
#include "game/party/device_setup.h"
#include "game/party/place_object.h"
#include "game/platformer/terrain.h"
#include "party_fixture.h"

namespace {

namespace key = engine::input::key;
using engine::input::PadButton;
using testing_support::PartyWorld;
using testing_support::RoomBuilder;
using Cursor = quorvel::Obj_Multiplayer_PartyMode_PlaceObject;
using Controller = quorvel::Obj_Multiplayer_PartyGame_BuildToKill_Controller;
using Player = quorvel::Obj_Multiplayer_PartyMode_BuildToKill_Player;
using quorvel::oBlock;

// A 640 x 480 room with one block at (320, 240), the cursor's start, and a four-slot state whose
// slot 1 plays on `device`.
struct CursorRoom {
  // The device name goes into controls[0], the entry for slot 1. A cursor is tied to it through
  // the owner name "Player1" set in cursor().
  explicit CursorRoom(const std::string& device = "KeyBoard0") {
    RoomBuilder("Room_CursorTest").size(640, 480).view(0, 0, 640, 480).place("oBlock", 320, 240).addTo(t.w);
    t.enter("Room_CursorTest");
    quorvel::ensureFourSlotState(t.w).controls[0] = device;
  }
  Cursor* cursor(double x = 320, double y = 240) {
    auto* c = t.w.create<Cursor>(x, y);
    c->Player = "Player1";
    return c;
  }
  // Frames until the cursor's roulette is over, at most 200.
  int rouletteFrames(Cursor& c) {
    // The cap turns a roulette that never ends into a wrong count instead of a hang. The longest
    // one expected, 16 ticks, needs 2 + 8 * 16 = 130 frames.
    int frames = 0;
    while (c.ShuffleAmount > 0 && frames < 200) t.w.step(), ++frames;
    return frames;
  }
  PartyWorld t;
};

TEST(BuildToKillCursor, TheRouletteStopsAfterTwoAndEightFramesATickOnItsPieces) {
  CursorRoom r;
  std::set<int> ends, ticks;
  for (int run = 0; run < 40; ++run) {
    Cursor* c = r.cursor(100, 100);
    // Both values are read before the first step, because the roulette changes them as it turns
    // and the checks below need where it began.
    const int start = c->ShufflePos, n = c->ShuffleAmount;
    ASSERT_THAT(start, testing::AnyOf(0, 1));
    ASSERT_GE(n, 12);
    ASSERT_LE(n, 16);
    EXPECT_EQ(c->image_blend, 0xFFFFFF) << "no tint while it turns";
    EXPECT_EQ(r.rouletteFrames(*c), 2 + 8 * n);
    // The position wraps over eight pieces: from 0 with 12 ticks it ends on 4, from 1 with 16
    // ticks on 17 % 8 = 1.
    EXPECT_EQ(c->ShufflePos, (start + n) % 8);
    EXPECT_EQ(c->image_blend, quorvel::kLime) << "it fits out in the open";
    ends.insert(c->ShufflePos);
    ticks.insert(n);
    // The old cursor goes, with a frame to settle, before the next run makes its own.
    c->destroySelf();
    r.t.w.step();
  }
  // Start 0 or 1 plus 12 to 16 ticks gives 12 to 17, which is 4, 5, 6, 7, 0 or 1 after the wrap.
  // Pieces 2 and 3 can't come up.
  EXPECT_THAT(ends, testing::IsSubsetOf({4, 5, 6, 7, 0, 1}));
  EXPECT_GE(ticks.size(), 3u) << "the ticks vary from cursor to cursor";
}

TEST(BuildToKillCursor, AHeldMoveRepeatsEveryThreeFramesAndOppositeInputsCancel) {
  CursorRoom r;
  Cursor* c = r.cursor(100, 100);
  r.rouletteFrames(*c);
  r.t.in.hold(key::D);
  r.t.w.stepN(30);
  r.t.in.release(key::D);
  // The idle frames let the three-frame repeat run out, so the next input acts on its first frame.
  // The same wait follows each release below.
  r.t.w.stepN(3);
  EXPECT_DOUBLE_EQ(c->x, 100 + 160) << "ten steps of 16 px in 30 frames";
  r.t.in.hold(key::W);
  r.t.in.hold(key::S);
  r.t.in.hold(key::Q);
  r.t.in.hold(key::E);
  // Nine frames are long enough for three repeats, so a pair that failed to cancel would show as a
  // shifted y or a turned angle.
  r.t.w.stepN(9);
  r.t.in.releaseAll();
  r.t.w.stepN(3);
  EXPECT_DOUBLE_EQ(c->y, 100);
  EXPECT_DOUBLE_EQ(c->image_angle, 0) << "both turns held leave the angle";
  r.t.in.hold(key::Q);
  r.t.in.hold(key::S);
  // One frame is one step: the turn adds 90 to the angle and the move adds 16 to y, 100 to 116.
  r.t.w.step();
  r.t.in.releaseAll();
  r.t.w.stepN(3);
  EXPECT_DOUBLE_EQ(c->image_angle, 90) << "a quarter turn counter-clockwise";
  EXPECT_DOUBLE_EQ(c->y, 116) << "a move and a turn in the same frame";
  // The cursor may leave the room.
  r.t.in.hold(key::A);
  // Sixty frames make 20 steps of 16 px, so x goes from 260 to -60.
  r.t.w.stepN(60);
  EXPECT_LT(c->x, 0);
}

TEST(BuildToKillCursor, ItTurnsRedOverASolidRefusesToPlaceAndPlacesATurnedBlockOnceClear) {
  CursorRoom r;
  Cursor* c = r.cursor();  // right on the room's block
  r.rouletteFrames(*c);
  r.t.w.step();
  EXPECT_EQ(c->image_blend, quorvel::kRed);
  EXPECT_EQ(c->CanPlace, 0);
  r.t.in.tap(key::Z);
  r.t.w.step();
  EXPECT_EQ(r.t.w.count<oBlock>(), 1) << "no place while red";
  ASSERT_TRUE(r.t.w.exists<Cursor>());
  // Four steps right and a quarter turn clockwise (about the piece's origin) clear the block.
  r.t.in.hold(key::D);
  // E is held for a single frame, which gives one quarter turn. D stays down for 1 + 9 = 10 frames
  // and moves on frames 1, 4, 7 and 10, so x ends at 320 + 4 * 16 = 384.
  r.t.in.hold(key::E);
  r.t.w.step();
  r.t.in.release(key::E);
  r.t.w.stepN(9);
  r.t.in.release(key::D);
  r.t.w.step();
  EXPECT_DOUBLE_EQ(c->x, 384);
  EXPECT_EQ(c->image_blend, quorvel::kLime);
  EXPECT_EQ(c->CanPlace, 1);
  r.t.in.tap(key::Z);
  r.t.w.step();
  ASSERT_EQ(r.t.w.count<oBlock>(), 2);
  // Index 0 is the block the room was built with, so the placed one is at index 1.
  oBlock* placed = r.t.w.nth<oBlock>(1);
  EXPECT_DOUBLE_EQ(placed->x, 384);
  EXPECT_DOUBLE_EQ(placed->y, 240);
  // Clockwise turns count down from 0, and the placed block takes over the cursor's angle as well
  // as its position.
  EXPECT_DOUBLE_EQ(placed->image_angle, -90);
  EXPECT_TRUE(placed->visible);
  EXPECT_FALSE(r.t.w.exists<Cursor>()) << "the cursor goes once it has placed";
}

TEST(BuildToKillCursor, APlayerBlocksThePieceAsASolidDoes) {
  // The player stands 8 px right of and below the spot where the cursor is made next, so the two
  // overlap. The room's own block is far off at (320, 240) and plays no part.
  CursorRoom r;
  auto* p = r.t.w.create<Player>(108, 108);
  p->y = 108;  // standing still in the air, past its drop at creation
  Cursor* c = r.cursor(100, 100);
  r.rouletteFrames(*c);
  r.t.w.step();
  EXPECT_EQ(c->CanPlace, 0);
  p->destroySelf();
  r.t.w.stepN(2);
  EXPECT_EQ(c->CanPlace, 1);
}

TEST(BuildToKillCursor, EachDeviceDrivesTheCursorWithItsOwnInputs) {
  struct Case {
    const char* device;
    int right, rotateLeft, place;  // keys, or -1 for the pad's
  };
  const Case cases[] = {
      {"KeyBoard0", key::D, key::Q, key::Z},        {"KeyBoard1", key::H, key::R, key::V},
      {"KeyBoard2", key::L, key::U, key::M},        {"KeyBoard3", key::Right, key::digit(9), key::Enter},
      {"GamePad2", -1, -1, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.device);
    CursorRoom r(k.device);
    Cursor* c = r.cursor(100, 100);
    r.t.in.connectPad(2);
    // A negative key selects the pad inputs. Right and rotate left are held while place is only
    // tapped, so the second step below can tell a lasting input from a momentary one.
    if (k.right < 0) {
      r.t.in.holdPad(2, PadButton::PadRight);
      r.t.in.holdPad(2, PadButton::TriggerL);
      r.t.in.tapPad(2, PadButton::Face1);
    } else {
      r.t.in.hold(k.right);
      r.t.in.hold(k.rotateLeft);
      r.t.in.tap(k.place);
    }
    r.t.w.step();
    EXPECT_EQ(c->Controls, k.device);
    // Only right, rotate left and place may read 1. The zeros catch a device whose inputs are
    // mapped to the wrong action.
    EXPECT_EQ(std::vector<int>({c->kLeft, c->kRight, c->kUp, c->kDown, c->kRotateLeft, c->kRotateRight, c->kPlace}),
              std::vector<int>({0, 1, 0, 0, 1, 0, 1}));
    r.t.w.step();
    EXPECT_EQ(c->kPlace, 0) << "the place input counts in the frame of its release only";
  }
  // Another slot's keys do nothing, and a slot without a device writes nothing.
  CursorRoom r("None");
  Cursor* c = r.cursor(100, 100);
  // This mark is set by hand. If the cursor wrote its inputs without a device, kUp would fall back
  // to 0; kRight staying 0 could not show the difference.
  c->kUp = 1;
  r.t.in.hold(key::D);
  r.t.w.step();
  EXPECT_EQ(c->Controls, "None");
  EXPECT_EQ(c->kRight, 0);
  EXPECT_EQ(c->kUp, 1);
}

TEST(BuildToKillCamera, TheViewFitsTheInstancesWithinTheRoom) {
  struct Case {
    const char* what;
    int roomW, roomH;
    std::vector<std::pair<double, double>> at;
    double x, y, h;  // the view's corner and height afterwards
  };
  // The expected height is the largest of 400, the horizontal spread and the vertical spread times
  // this ratio. The view is centred on the spread, then kept inside the room: in the corner case y
  // would be 990 - 200 = 790 but stops at 1000 - 400 = 600. A view larger than the room is centred
  // on the room instead, which makes its corner negative.
  constexpr double a = 1280.0 / 720.0;
  const Case cases[] = {
      {"one instance", 2000, 1000, {{1000, 500}}, 1000 - 200 * a, 300, 400},
      {"one in a corner", 2000, 1000, {{10, 990}}, 0, 600, 400},
      {"a wide spread", 3000, 1200, {{500, 500}, {1500, 500}}, 1000 - 500 * a, 0, 1000},
      {"a tall spread", 2000, 1000, {{500, 100}, {500, 400}}, 500 - 150 * a * a, 0, 300 * a},
      {"larger than the room", 640, 360, {{100, 100}, {600, 100}}, (640 - 500 * a) / 2, (360 - 500.0) / 2, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PartyWorld t;
    RoomBuilder(std::string("Room_Camera") + std::to_string(c.roomW) + "_" + std::to_string(c.at.size()))
        .size(c.roomW, c.roomH)
        .view(0, 0, 640, 360)
        .addTo(t.w);
    // The room just added is the last in the order, so it is entered without repeating its built
    // name.
    t.enter(t.w.roomOrder().back());
    for (auto [x, y] : c.at) {
      Player* p = t.w.create<Player>(x, y);
      p->y = y;  // held where it was made, past the player's drop onto a floor
    }
    quorvel::Scr_CameraTrack_BuildToKill(t.w, t.w.kinds().id<Player>(), 400);
    const engine::View& v = t.w.view();
    EXPECT_NEAR(v.h, c.h, 1e-6);
    EXPECT_NEAR(v.w, c.h * a, 1e-6);
    EXPECT_NEAR(v.x, c.x, 1e-6);
    EXPECT_NEAR(v.y, c.y, 1e-6);
  }
  PartyWorld t;
  t.enter(quorvel::kRoomMultiplayer);
  const engine::View before = t.w.view();
  quorvel::Scr_CameraTrack_BuildToKill(t.w, t.w.kinds().id<Player>(), 400);
  EXPECT_EQ(t.w.view().h, before.h) << "no instance: the view stays";
  EXPECT_EQ(t.w.view().x, before.x);
}

// The mode's room with the given slots' devices.
Controller* enterMode(PartyWorld& t, std::array<std::string, 4> controls) {
  // Entering the set-up room provides the four-slot state that the next line writes to. The
  // devices must be in it before the mode's room is entered, since the players present there
  // depend on them.
  t.enter(quorvel::kRoomDeviceSetup);
  quorvel::fourSlotState(t.w)->controls = controls;
  t.enter(quorvel::kRoomBuildToKill);
  return t.w.first<Controller>();
}

// Waits for the turn's cursor and its roulette, moves it `steps` cells right with its slot's
// keys (KeyBoard0 for slot 1, KeyBoard3 for slot 3) and places; answers the builder's slot.
std::string buildOneTurn(PartyWorld& t, int steps) {
  // This is an EXPECT because ASSERT can't be used in a function that returns a value. The null
  // check below then ends the turn with an empty name.
  EXPECT_TRUE(t.w.pumpUntil([&] { return t.w.exists<Cursor>() && t.w.first<Cursor>()->ShuffleAmount <= 0; }, 200));
  Cursor* c = t.w.first<Cursor>();
  if (!c) return "";
  // The name is copied out now, as the cursor is gone once it has placed.
  const std::string who = c->Player;
  const bool slot1 = who == "Player1";
  t.in.hold(slot1 ? key::D : key::Right);
  // A held key moves on frames 1, 4, 7 and so on, so 3 steps need 3 * 3 - 2 = 7 frames. Holding on
  // for 3 * steps + 1 frames would add a step.
  t.w.stepN(3 * steps - 2);
  t.in.releaseAll();
  t.w.stepN(3);
  t.in.tap(slot1 ? key::Z : key::Enter);
  t.w.step();
  return who;
}

TEST(BuildToKillMode, EachPlayerBuildsOnceThenThePlayPhaseStarts) {
  PartyWorld t;
  Controller* m = enterMode(t, {"KeyBoard0", "None", "KeyBoard3", "None"});
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(t.w.count<Player>(), 2);
  EXPECT_EQ(m->Mode, "BUILD");
  EXPECT_EQ(m->ShowIntroMessage, 1);
  EXPECT_THAT(t.gfx->texts(), testing::Contains("WELCOME TO BUILD TO KILL"));
  for (Player* p : {t.w.nth<Player>(0), t.w.nth<Player>(1)}) {
    // A player's y lies 8 px above its feet, so standing on the floor at 640 means y is 632.
    EXPECT_EQ(p->y + 8, 640) << p->Player << " stands on the floor";
    EXPECT_FALSE(p->CanMove);
  }
  t.w.stepN(58);
  EXPECT_FALSE(t.w.exists<Cursor>()) << "no cursor during the intro";
  const int blocks = t.w.count<oBlock>();
  // A set is used because the test does not fix who builds first, only that both do.
  std::set<std::string> builders;
  builders.insert(buildOneTurn(t, 0));
  EXPECT_EQ(m->Mode, "BUILD");
  builders.insert(buildOneTurn(t, 3));  // the first block stands at the centre
  EXPECT_EQ(builders, (std::set<std::string>{"Player1", "Player3"}));
  EXPECT_EQ(t.w.count<oBlock>(), blocks + 2);
  EXPECT_EQ(m->Mode, "GAME");
  EXPECT_FALSE(t.w.exists<Cursor>());
  t.w.with<Player>([](Player& p) { EXPECT_TRUE(p.CanMove); });
  // A long wait in play shows that no further turn starts.
  t.w.stepN(200);
  EXPECT_EQ(m->Mode, "GAME");
  EXPECT_FALSE(t.w.exists<Cursor>()) << "nobody builds twice";
}

TEST(BuildToKillMode, APlayerGoneBeforeItsTurnIsSkippedAndNoPlayersMeansPlay) {
  PartyWorld t;
  Controller* m = enterMode(t, {"KeyBoard0", "GamePad0", "None", "None"});
  ASSERT_EQ(t.w.count<Player>(), 2);
  // Slot 2 is removed before any cursor exists. A turn given to it would make buildOneTurn answer
  // "Player2" and fail the check below.
  t.w.nth<Player>(1)->destroySelf();  // slot 2's player dies in the intro
  const std::string builder = buildOneTurn(t, 0);
  EXPECT_EQ(builder, "Player1");
  EXPECT_EQ(m->Mode, "GAME");
  EXPECT_FALSE(t.w.exists<Cursor>());

  PartyWorld empty;
  Controller* none = enterMode(empty, {"None", "None", "None", "None"});
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(empty.w.count<Player>(), 0);
  // With nobody to build, the mode goes to play as soon as the intro is over, within these 61
  // frames.
  empty.w.stepN(61);
  EXPECT_EQ(none->Mode, "GAME");
  EXPECT_FALSE(empty.w.exists<Cursor>());
}

TEST(BuildToKillMode, TheCameraFollowsTheCursorAndEscapeLeavesForTheMenu) {
  PartyWorld t;
  enterMode(t, {"KeyBoard0", "KeyBoard1", "None", "None"});
  const engine::View start = t.w.view();
  EXPECT_DOUBLE_EQ(start.h, 400);
  // Centred on the players the view would reach past the room's left edge, so it is held at 0.
  EXPECT_DOUBLE_EQ(start.x, 0) << "the players stand near the left wall";
  ASSERT_TRUE(t.w.pumpUntil([&] { return t.w.exists<Cursor>(); }, 80));
  t.w.step();
  EXPECT_NEAR(t.w.view().x + t.w.view().w / 2, t.w.roomWidth() / 2.0, 1e-6) << "centred on the cursor";
  t.press(key::Escape);
  t.w.step();
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomMultiplayer);
  // The four-slot state is checked one frame after the room has changed to the menu.
  t.w.step();
  EXPECT_EQ(quorvel::fourSlotState(t.w), nullptr);
}

TEST(BuildToKillMode, ALookComesFromThePartyStateElseCharacterZero) {
  PartyWorld t;
  EXPECT_EQ(quorvel::partyLook(t.w, 2), 0) << "no party state";
  quorvel::PartyState& s = t.newParty();
  // Only slot 2 gets a character, so slot 3 shows the fallback to 0 with a party state present,
  // unlike the first check, which has none.
  s.slot(2).character = 21;
  EXPECT_EQ(quorvel::partyLook(t.w, 2), 21);
  EXPECT_EQ(quorvel::partyLook(t.w, 3), 0) << "a slot that plays no character";
}

}  // namespace
