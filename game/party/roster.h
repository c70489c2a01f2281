#pragma once
// The party's characters and its player slots, as plain values.
//
// Rules:
// - The roster holds 29 characters, 0 to 28. A character is known by its number (the party
//   state's slots, the LAN wire) and by its name, the last part of its six pose sprites'
//   names ("sPlayerIdle_" + name ...). Names are compared exactly, case included.
// - A name outside the roster is character 0; a number outside 0..28 is named "Tobin" and
//   looks like character 0. No conversion fails.
// - Slots are 1..8, named "Player1" .. "Player8"; each has its colour (the avatar's halo, the
//   score table's bar).
// - Slots 1 to 4 play on this machine, each with a key group and one gamepad (slot N has pad
//   N - 1); slots 5 to 8 have no binding. The pad's stick counts beyond a fixed 0.5 either way:
//   the single player's sensitivity setting does not apply to the party.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "engine/input/input.h"
#include "game/platformer/controls.h"
#include "game/platformer/slots.h"

namespace quorvel {

inline constexpr int kPartyCharacterCount = 29;
inline constexpr int kNoCharacter = -1;  // an empty slot
inline constexpr int kFirstPartySlot = 1;
inline constexpr int kLastPartySlot = 8;    // LAN play
inline constexpr int kLocalPartySlots = 4;  // slots with a binding on this machine
inline constexpr double kPartyStickThreshold = 0.5;

struct PartyCharacter {
  const char* name;
  std::optional<int> scarf;  // the scarf's colour (blue in the high byte), or none
  double idleSpeed;          // the idle sprite's frames per game frame
};

// The roster row of a character; any number outside 0..28 gives character 0's row.
const PartyCharacter& partyCharacter(int id);
// Whether a number is a character of the roster.
bool isPartyCharacter(int id);

// The character whose name is exactly `name`; 0 for any other text.
int Scr_PlayerNameToNumb(std::string_view name);
// The name of a character; "Tobin" (character 0's) for any other number.
std::string Scr_PlayerNumbToName(int id);

// The six pose sprites of a character (a number outside the roster gives character 0's).
enum class Pose { Idle, Run, MidJump, UpJump, DownJump, Slide };
std::string poseSprite(Pose pose, int id);

// "Player1" .. "Player8" for slots 1..8, "" for any other number.
std::string slotName(int slot);
// The slot of "Player1" .. "Player8", or nothing for any other text.
std::optional<int> slotOfName(std::string_view name);
// The colour of a slot 1..8 (white for any other number).
int PlayerSlotColor(int slot);

// The key group of a local slot, with the names its screens show.
struct PartyKeys {
  int left, right, jump;
  const char* leftName;
  const char* rightName;
  const char* jumpName;
};
// The keys of slots 1..4; nothing for any other slot.
std::optional<PartyKeys> partyKeys(int slot);
// The binding of slots 1..4 (its keys, pad slot - 1, no self-destruct); nothing for any other.
std::optional<ControlBinding> partyBinding(int slot);
// This frame's controls of a local slot through its binding and the fixed stick threshold;
// nothing pressed for a slot without one.
ControlState readPartyControls(const engine::input::InputState& in, int slot);

// A local slot's control source in the party: a binding read with the fixed stick threshold.
class PartyControls : public ControlSource {
 public:
  explicit PartyControls(ControlBinding binding) : binding_(std::move(binding)) {}
  ControlState read(engine::World& w) override;
  int pad() const override { return binding_.pad; }
  const ControlBinding& binding() const { return binding_; }

 private:
  ControlBinding binding_;
};

}  // namespace quorvel
