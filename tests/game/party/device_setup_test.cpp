// The four-slot device set-up: the two rings wrap both ways and leave a value off the ring alone,
// the NEXT rule over the slots' devices, the sixteen arrows in their room stepping their own
// slot's value, and the way in from the multiplayer menu and back out with Escape.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/input/keys.h"
#include "game/party/device_setup.h"
#include "party_fixture.h"

namespace {

using quorvel::devicesReady;
using quorvel::stepCharacter;
using quorvel::stepDevice;
using testing_support::PartyWorld;
using State = quorvel::Obj_Multiplayer_PartyGame_GlobalController;
using Arrow = quorvel::Obj_Multiplayer_PartyGame_ArrowChange;
using Next = quorvel::Obj_Multiplayer_PartyGame_Next;

TEST(DeviceSetup, TheRingsWrapBothWaysAndLeaveAValueOffTheRingAsItIs) {
  // The device ring has nine places, None, KeyBoard0 to KeyBoard3 and GamePad0 to GamePad3, so a
  // step back from None lands on GamePad3.
  EXPECT_EQ(stepDevice("None", -1), "GamePad3");
  EXPECT_EQ(stepDevice("GamePad3", 1), "None");
  EXPECT_EQ(stepDevice("None", 1), "KeyBoard0");
  EXPECT_EQ(stepDevice("KeyBoard3", 1), "GamePad0");
  EXPECT_EQ(stepCharacter("Rafe", 1), "Tobin");
  EXPECT_EQ(stepCharacter("Tobin", -1), "Rafe");
  EXPECT_EQ(stepCharacter("Wren", 1), "Quillo") << "the ring skips the roster's characters it does not hold";
  // This name differs from KeyBoard0 just by its small b. It is on no place of the ring, so the
  // step hands it back unchanged.
  EXPECT_EQ(stepDevice("Keyboard0", 1), "Keyboard0") << "names are compared exactly";
  EXPECT_EQ(stepCharacter("Pello", -1), "Pello");
  std::string device = "KeyBoard2", character = "Petra";
  // One pass moves the device forward and the character back. Both rings hold nine values, so nine
  // steps end where they began; from KeyBoard2 the sixth step is on None and the ninth on
  // KeyBoard2 again. An entry added to or dropped from either ring breaks this.
  for (int i = 0; i < 9; ++i) device = stepDevice(device, 1), character = stepCharacter(character, -1);
  EXPECT_EQ(device, "KeyBoard2");
  EXPECT_EQ(character, "Petra");
  // The ring names count from 0 and the pad labels from 1, so GamePad0 is shown as GamePad 1.
  EXPECT_EQ(quorvel::Scr_ReturnInputName("KeyBoard3"), "Arrow keys");
  EXPECT_EQ(quorvel::Scr_ReturnInputName("GamePad0"), "GamePad 1");
}

TEST(DeviceSetup, NextNeedsTwoSlotsWithDistinctDevices) {
  struct Case {
    const char* what;
    std::array<std::string, 4> controls;
    bool next;
  };
  // None may repeat because it counts as no device. The rule needs two real devices and no real
  // device twice: the fourth row has two different ones, yet slot 3 repeating KeyBoard0 is enough
  // to refuse it.
  const Case cases[] = {
      {"no device", {"None", "None", "None", "None"}, false},
      {"one device", {"KeyBoard0", "None", "None", "None"}, false},
      {"two distinct", {"KeyBoard0", "GamePad0", "None", "None"}, true},
      {"a repeated device", {"KeyBoard0", "GamePad0", "KeyBoard0", "None"}, false},
      {"the repeat moved on", {"KeyBoard0", "GamePad0", "KeyBoard1", "None"}, true},
      {"slots 3 and 4 only", {"None", "None", "GamePad2", "KeyBoard3"}, true},
      {"four distinct", {"KeyBoard0", "KeyBoard1", "KeyBoard2", "GamePad3"}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(devicesReady(c.controls), c.next) << c.what;
}

// The arrow of a slot, type and mode.
Arrow* arrow(PartyWorld& t, const std::string& player, const std::string& type, const std::string& mode) {
  // The lookup is by the Arrow's own kind, which is what makes the cast below valid.
  for (engine::Instance* i : t.w.all(t.w.kinds().id<Arrow>())) {
    auto* a = static_cast<Arrow*>(i);
    if (a->Player == player && a->Type == type && a->Mode == mode) return a;
  }
  // Null means that no arrow fits all three fields, so callers test the result before they use it.
  return nullptr;
}

TEST(DeviceSetup, TheMenuButtonLeadsInAndEachArrowStepsItsOwnSlot) {
  PartyWorld t;
  t.enter(quorvel::kRoomMultiplayer);
  t.clickAt(320, 260);  // BUILD TO KILL
  t.w.step();
  ASSERT_EQ(t.w.roomName(), quorvel::kRoomDeviceSetup);
  State* s = quorvel::fourSlotState(t.w);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->controls, (std::array<std::string, 4>{"None", "None", "None", "None"}));
  EXPECT_EQ(s->characters, (std::array<std::string, 4>{"Tobin", "Tobin", "Tobin", "Tobin"}));
  // Four slots, each with the types Controls and Character, each of those with Add and Subtract: 4
  // x 2 x 2 = 16.
  EXPECT_EQ(t.w.count<Arrow>(), 16);
  EXPECT_FALSE(t.w.exists<Next>());

  Arrow* sub = arrow(t, "Player1", "Controls", "Subtract");
  ASSERT_NE(sub, nullptr);
  EXPECT_DOUBLE_EQ(sub->image_angle, 180) << "a Subtract arrow points left";
  // The failed assertion inside returns from the lambda alone, so the test would run on to the
  // checks after the click. That assertion also requires the lambda to return void.
  auto clickArrow = [&](const std::string& player, const std::string& type, const std::string& mode) {
    Arrow* a = arrow(t, player, type, mode);
    ASSERT_NE(a, nullptr);
    const engine::BBox b = t.w.bbox(*a);
    t.clickAt((b.left + b.right) / 2.0, (b.top + b.bottom) / 2.0);
  };
  clickArrow("Player1", "Controls", "Subtract");  // None wraps to the last pad
  EXPECT_EQ(s->controls[0], "GamePad3");
  clickArrow("Player2", "Controls", "Add");
  EXPECT_EQ(s->controls, (std::array<std::string, 4>{"GamePad3", "KeyBoard0", "None", "None"}));
  EXPECT_TRUE(t.w.exists<Next>()) << "two distinct devices";
  for (int i = 0; i < 9; ++i) clickArrow("Player3", "Character", "Add");
  EXPECT_EQ(s->characters[2], "Tobin") << "nine steps come round";
  clickArrow("Player4", "Character", "Subtract");
  EXPECT_EQ(s->characters, (std::array<std::string, 4>{"Tobin", "Tobin", "Tobin", "Rafe"}));
  // A third slot on slot 2's device takes NEXT away; moving it on brings NEXT back.
  clickArrow("Player3", "Controls", "Add");
  // Slot 3 has stepped from None to KeyBoard0, which slot 2 holds. The next step gives it
  // KeyBoard1, and the three devices are distinct again.
  EXPECT_FALSE(t.w.exists<Next>());
  clickArrow("Player3", "Controls", "Add");
  EXPECT_TRUE(t.w.exists<Next>());
  EXPECT_THAT(t.gfx->texts(), testing::Contains("F, T and H"));

  t.press(engine::input::key::Escape);
  // The state is ended by the menu, not by Escape itself, so the menu needs frames of its own
  // before the check.
  t.w.stepN(2);
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomMultiplayer);
  EXPECT_EQ(quorvel::fourSlotState(t.w), nullptr) << "the state ends in the multiplayer menu";
}

TEST(DeviceSetup, NextGoesToTheModesRoomWithTheStateKept) {
  PartyWorld t;
  t.enter(quorvel::kRoomDeviceSetup);
  State* s = quorvel::fourSlotState(t.w);
  ASSERT_NE(s, nullptr) << "a screen entered by itself makes its state";
  // The devices are written straight into the state, past the arrows. Two distinct ones in slots 2
  // and 4 are enough, and the step that follows lets the screen apply the NEXT rule.
  s->controls = {"None", "GamePad1", "None", "KeyBoard2"};
  t.w.step();
  ASSERT_TRUE(t.w.exists<Next>());
  t.click<Next>();
  t.w.step();
  EXPECT_EQ(t.w.roomName(), quorvel::kRoomBuildToKill);
  // This compares pointers: the very same object has to survive the room change, not a new one
  // with equal values.
  ASSERT_EQ(quorvel::fourSlotState(t.w), s);
  EXPECT_EQ(s->controls[3], "KeyBoard2");
}

}  // namespace
