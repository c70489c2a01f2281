#pragma once
// The four-slot device set-up, Room_Multiplayer_PartyGame_PlayersSetup: up to four players on one
// machine each pick an input device and a character for the build-to-kill mode.
//   Obj_Multiplayer_PartyGame_GlobalController  the four-slot state: each slot's device and
//                                               character name; it lasts across rooms into the
//                                               mode's room and ends in the multiplayer menu
//   Obj_Multiplayer_PartyGame_PlayersSetup      the screen: makes the sixteen arrows, shows NEXT
//                                               (made or removed in its step), draws the columns
//   Obj_Multiplayer_PartyGame_ArrowChange       one arrow: a step along the device ring or the
//                                               character ring of its slot
//   Obj_Multiplayer_PartyGame_Next              the screen's NEXT: on to the mode's room
//
// Rules:
// - Devices and characters are kept as their names. A new state holds "None" and "Tobin" in
//   every slot. An arrow moves its value one step along its ring, wrapping both ways; a value
//   that is not on its ring stays as it is.
// - NEXT exists exactly while two slots or more have a device and no two of them share one;
//   empty slots never count as sharing.
// - The arrows do not stop two slots from holding the same device or the same character.
// - Escape goes back to the multiplayer menu, which ends the four-slot state.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/party/next_button.h"
#include "game/party/party_buttons.h"

namespace quorvel {

inline constexpr int kFourSlots = 4;

// The device ring, in ring order; "None" means the slot does not play.
enum class InputDevice { None, KeyBoard0, KeyBoard1, KeyBoard2, KeyBoard3, GamePad0, GamePad1, GamePad2, GamePad3 };
struct InputDeviceEntry {
  InputDevice device;
  const char* name;  // what the state stores
  const char* text;  // what the screen shows
};
inline constexpr std::array<InputDeviceEntry, 9> kDeviceRing = {{
    {InputDevice::None, "None", "None"},
    {InputDevice::KeyBoard0, "KeyBoard0", "A, W and D"},
    {InputDevice::KeyBoard1, "KeyBoard1", "F, T and H"},
    {InputDevice::KeyBoard2, "KeyBoard2", "J, I and L"},
    {InputDevice::KeyBoard3, "KeyBoard3", "Arrow keys"},
    {InputDevice::GamePad0, "GamePad0", "GamePad 1"},
    {InputDevice::GamePad1, "GamePad1", "GamePad 2"},
    {InputDevice::GamePad2, "GamePad2", "GamePad 3"},
    {InputDevice::GamePad3, "GamePad3", "GamePad 4"},
}};
// The character ring: nine roster names, in ring order.
inline constexpr std::array<const char*, 9> kCharacterRing = {"Tobin",    "Wren",  "Quillo", "Harlo", "Tollis",
                                                              "Vantrell", "Petra", "Oskel",  "Rafe"};

// The device a name stands for, or nothing for a name off the ring (compared exactly).
std::optional<InputDevice> inputDeviceOf(std::string_view name);
// The display text of a device name; a name off the ring is shown as it stands.
std::string Scr_ReturnInputName(std::string_view device);
// One step forward (+1) or back (-1) along the device or character ring; a value off its ring
// comes back unchanged.
std::string stepDevice(std::string_view device, int step);
std::string stepCharacter(std::string_view name, int step);
// The NEXT rule: two slots or more with a device, no two sharing one.
bool devicesReady(const std::array<std::string, kFourSlots>& controls);

class Obj_Multiplayer_PartyGame_GlobalController : public engine::Instance {
 public:
  void onCreate() override;
  void onStep() override;
  // Slot 1..4's device and character names ("None" and "Tobin" until an arrow moves them).
  std::array<std::string, kFourSlots> controls{"None", "None", "None", "None"};
  std::array<std::string, kFourSlots> characters{"Tobin", "Tobin", "Tobin", "Tobin"};

 private:
  std::uint64_t createdInFrame_ = 0;  // the world's frame count at creation
};

// The four-slot state, or nullptr when none exists.
Obj_Multiplayer_PartyGame_GlobalController* fourSlotState(engine::World& w);
// The four-slot state, made (persistent, at its start values) when none exists.
Obj_Multiplayer_PartyGame_GlobalController& ensureFourSlotState(engine::World& w);

class Obj_Multiplayer_PartyGame_PlayersSetup : public engine::Instance {
 public:
  // Column centres step 160 px from x 80; the rows' heights; the arrows stand this far either
  // side of their text; NEXT in the bottom right corner.
  static constexpr double kFirstColumnX = 80, kColumnStep = 160, kPortraitY = 120, kDeviceY = 215, kCharacterY = 265,
                          kArrowGap = 58, kNextX = 580, kNextY = 335;
  void onCreate() override;
  void onStep() override;
  void onKeyPressed(int key) override;
  void onDraw() override;
};

class Obj_Multiplayer_PartyGame_ArrowChange : public PartyButton {
 public:
  std::string Player = "Player1";  // the slot whose value it changes
  std::string Type = "Controls";   // "Controls" (the device) or "Character"
  std::string Mode = "Add";        // "Add" (forward) or "Subtract" (back)
  void onCreate() override;

 protected:
  void onClick() override;
};

class Obj_Multiplayer_PartyGame_Next : public Obj_Multiplayer_Menu_Next {};

void registerDeviceSetup(engine::World& w);

}  // namespace quorvel
