// The party's roster, slots and local bindings: pure values.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/party/roster.h"

namespace {

namespace key = engine::input::key;
using engine::input::PadAxis;
using engine::input::PadButton;

TEST(PartyRoster, NamesAndNumbersConvertWithTheirFallbacks) {
  const struct {
    const char* name;
    int id;
  } toNumber[] = {{"Wren", 1}, {"wren", 0}, {"", 0}, {"Tobin", 0}, {"Beacon", 28}, {"MochiTan", 12}, {"Wren ", 0}};
  // An unknown name gives 0, the same answer as Tobin, so a caller cannot tell the two apart by
  // the number. The match is exact: a small first letter or a trailing space already makes a name
  // unknown.
  for (const auto& c : toNumber) EXPECT_EQ(quorvel::Scr_PlayerNameToNumb(c.name), c.id) << '"' << c.name << '"';

  const struct {
    int id;
    const char* name;
  } toName[] = {{29, "Tobin"}, {-1, "Tobin"}, {0, "Tobin"}, {1, "Wren"}, {28, "Beacon"}, {25, "Perrin"}};
  // Valid numbers run from 0 to 28. The first ones outside, -1 and 29, both fall back to Tobin.
  for (const auto& c : toName) EXPECT_EQ(quorvel::Scr_PlayerNumbToName(c.id), c.name) << c.id;

  // Every character's name is its own and leads back to its number.
  std::set<std::string> names;
  // Going from number to name and back catches two characters that share a name: the lookup could
  // answer with just one of their numbers, and the set would hold fewer than 29 names.
  for (int id = 0; id < quorvel::kPartyCharacterCount; ++id) {
    names.insert(quorvel::Scr_PlayerNumbToName(id));
    EXPECT_EQ(quorvel::Scr_PlayerNameToNumb(quorvel::Scr_PlayerNumbToName(id)), id);
  }
  EXPECT_EQ(names.size(), 29u);
}

TEST(PartyRoster, LooksScarvesAndIdleSpeedsFallBackToCharacterZero) {
  // Colours keep red in the lowest byte and blue in the highest: 16711680 is FF0000 in hex and so
  // blue, 255 is red, and 32896 is 8080, half red and half green.
  EXPECT_EQ(quorvel::partyCharacter(0).scarf, 16711680);  // blue
  EXPECT_EQ(quorvel::partyCharacter(1).scarf, 255);       // red
  EXPECT_EQ(quorvel::partyCharacter(25).scarf, 32896);    // olive
  int scarves = 0;
  // A scarf of 0 stands for none, so the sum counts the characters that wear one. The three
  // checked above are therefore all there are.
  for (int id = 0; id < quorvel::kPartyCharacterCount; ++id) scarves += quorvel::partyCharacter(id).scarf ? 1 : 0;
  EXPECT_EQ(scarves, 3);
  EXPECT_DOUBLE_EQ(quorvel::partyCharacter(7).idleSpeed, 0.4);
  EXPECT_DOUBLE_EQ(quorvel::partyCharacter(28).idleSpeed, 0.15);
  for (int outside : {29, -1, 1000}) {
    EXPECT_STREQ(quorvel::partyCharacter(outside).name, "Tobin");
    EXPECT_DOUBLE_EQ(quorvel::partyCharacter(outside).idleSpeed, 0.1);
    // A sprite's name is the pose's prefix followed by the character's name, and a number outside
    // the roster gets Tobin's sprites, not a name that no sprite has.
    EXPECT_EQ(quorvel::poseSprite(quorvel::Pose::Idle, outside), "sPlayerIdle_Tobin");
  }
  EXPECT_EQ(quorvel::poseSprite(quorvel::Pose::MidJump, 12), "sPlayerJumpM_MochiTan");
  EXPECT_EQ(quorvel::poseSprite(quorvel::Pose::Slide, 1), "sPlayerSlide_Wren");
}

TEST(PartySlots, NamesAndColoursOfTheEightSlots) {
  // The same byte order as the scarves: 65535 is full red and green, which is yellow, and 4210752
  // is 404040 in hex, a dark grey.
  const int colours[] = {65280, 16776960, 65535, 255, 16711935, 128, 4235519, 4210752};
  for (int slot = 1; slot <= 8; ++slot) {
    EXPECT_EQ(quorvel::PlayerSlotColor(slot), colours[slot - 1]) << slot;
    EXPECT_EQ(quorvel::slotName(slot), "Player" + std::to_string(slot));
    EXPECT_EQ(quorvel::slotOfName(quorvel::slotName(slot)), slot);
  }
  // The whole text must match: a number outside 1 to 8, a small p, nothing at all and a trailing
  // space are each refused, not read as a nearby slot.
  for (const char* text : {"Player0", "Player9", "player1", "", "Player1 "})
    EXPECT_FALSE(quorvel::slotOfName(text).has_value()) << text;
  // A number that is no slot gives an empty name, which slotOfName refuses in turn.
  EXPECT_EQ(quorvel::slotName(0), "");
  EXPECT_EQ(quorvel::slotName(9), "");
}

TEST(PartyBindings, EachLocalSlotHasItsKeyGroupAndThePadBelowItsNumber) {
  const struct {
    int slot, left, right, jump;
  } table[] = {{1, key::A, key::D, key::W}, {2, key::F, key::H, key::T}, {3, key::J, key::L, key::I},
               {4, key::Left, key::Right, key::Up}};
  for (const auto& c : table) {
    SCOPED_TRACE(c.slot);
    const auto b = quorvel::partyBinding(c.slot);
    ASSERT_TRUE(b.has_value());
    // A binding holds lists of keys, and here each list has exactly one.
    EXPECT_EQ(b->left, std::vector<int>{c.left});
    EXPECT_EQ(b->right, std::vector<int>{c.right});
    EXPECT_EQ(b->jump, std::vector<int>{c.jump});
    EXPECT_TRUE(b->selfDestruct.empty());
    // Pads count from 0 and slots from 1, so slot 4 plays on pad 3.
    EXPECT_EQ(b->pad, c.slot - 1);
  }
  // 0 and 9 are no slots at all, while 5 and 8 are slots without local controls. Both sorts give
  // no binding, so a caller has to test for one first.
  for (int slot : {0, 5, 8, 9}) EXPECT_FALSE(quorvel::partyBinding(slot).has_value()) << slot;
}

// Tests the held and released states of jump as well as the press, so a leftover of any of them
// counts as input.
bool readsNothing(const quorvel::ControlState& c) {
  return !c.left && !c.right && !c.jump && !c.jumpHold && !c.jumpRelease;
}

TEST(PartyBindings, SlotTwoReadsItsOwnKeysAndPadWithTheStickBeyondOneHalf) {
  // The limit itself is still rest: -0.5 and 0.5 steer nowhere, 0.51 either way does. One half is
  // exact in a double, so rounding cannot blur this.
  const struct {
    const char* what;
    double stick;
    bool left, right;
  } sticks[] = {{"just past the half, left", -0.51, true, false},
                {"at the half", -0.5, false, false},
                {"at the half, right", 0.5, false, false},
                {"just past the half, right", 0.51, false, true}};
  for (const auto& c : sticks) {
    SCOPED_TRACE(c.what);
    // A new input state for each row, so that no stick position carries over. Slot 2 reads pad 1.
    engine::input::InputState in;
    in.pads[1].connected = true;
    in.pads[1].axes[static_cast<std::size_t>(PadAxis::LeftX)] = c.stick;
    const quorvel::ControlState got = quorvel::readPartyControls(in, 2);
    EXPECT_EQ(got.left, c.left);
    EXPECT_EQ(got.right, c.right);
  }

  // Slot 1's keys and pad steer nothing of slot 2; its own key and pad button both jump.
  engine::input::InputState in;
  // Both pads are connected, so slot 2 ignores the stick because it is on pad 0, not because a pad
  // is missing.
  in.pads[0].connected = in.pads[1].connected = true;
  in.pads[0].axes[static_cast<std::size_t>(PadAxis::LeftX)] = -1;
  in.setHeld(engine::input::KeySet().set(key::A).set(key::W));
  EXPECT_TRUE(readsNothing(quorvel::readPartyControls(in, 2)));
  // T was up before and is down now, so it gives the press and the hold together. Left and right
  // do not cancel each other at this level: both are reported.
  in.setHeld(engine::input::KeySet().set(key::F).set(key::H).set(key::T));
  const quorvel::ControlState both = quorvel::readPartyControls(in, 2);
  EXPECT_TRUE(both.left && both.right && both.jump && both.jumpHold);
  // Slots without a binding read nothing.
  EXPECT_TRUE(readsNothing(quorvel::readPartyControls(in, 5)));
}

}  // namespace
