/*
 * Answers questions about characters and slots from fixed tables, and turns a local slot into a
 * control binding. Character lookups go through one range check that falls back to row 0, while
 * slot lookups return an empty or neutral value when out of range. Nothing here changes after
 * start-up, so the order of calls does not matter.
 */
#include "game/party/roster.h"

#include "engine/input/keys.h"

namespace quorvel {

namespace {

namespace key = engine::input::key;

// Blue sits in the high byte: 16711680 is 0xFF0000, full blue, and 32896 is 0x8080, half green and
// half red.
constexpr int kBlue = 16711680;
constexpr int kRed = 255;
constexpr int kOlive = 32896;

// The row index is the character's number, so inserting or moving a row renumbers characters. An
// idle speed of 0.1 shows each sprite frame for 10 game frames.
const std::array<PartyCharacter, kPartyCharacterCount> kRoster = {{
    {"Tobin", kBlue, 0.1},      {"Wren", kRed, 0.2},          {"Pello", {}, 0.18},     {"Quillo", {}, 0.18},
    {"Harlo", {}, 0.16},        {"Wickham", {}, 0.2},         {"Fennick", {}, 0.2},    {"Zeb", {}, 0.4},
    {"Pim", {}, 0.2},           {"Doral", {}, 0.2},           {"Tamsin", {}, 0.2},     {"Rusk", {}, 0.2},
    {"MochiTan", {}, 0.2},      {"Corbin", {}, 0.2},          {"Brannock", {}, 0.2},   {"Pibble", {}, 0.2},
    {"Tansy", {}, 0.2},         {"Orla", {}, 0.2},            {"Bastien", {}, 0.2},    {"Umber", {}, 0.2},
    {"Tollis", {}, 0.3},        {"Vantrell", {}, 0.22},       {"Petra", {}, 0.22},     {"Oskel", {}, 0.28},
    {"Rafe", {}, 0.2},          {"Perrin", kOlive, 0.2},      {"Gus", {}, 0.2},        {"Mabry", {}, 0.2},
    {"Beacon", {}, 0.15},
}};

// Lime, aqua, yellow, red, fuchsia, maroon, orange, dark grey.
constexpr std::array<int, kLastPartySlot> kSlotColours = {65280, 16776960, 65535, 255, 16711935, 128, 4235519, 4210752};

const std::array<PartyKeys, kLocalPartySlots> kSlotKeys = {{
    {key::A, key::D, key::W, "A", "D", "W"},
    {key::F, key::H, key::T, "F", "H", "T"},
    {key::J, key::L, key::I, "J", "L", "I"},
    {key::Left, key::Right, key::Up, "LEFT", "RIGHT", "UP"},
}};

}  // namespace

bool isPartyCharacter(int id) { return id >= 0 && id < kPartyCharacterCount; }

const PartyCharacter& partyCharacter(int id) { return kRoster[static_cast<std::size_t>(isPartyCharacter(id) ? id : 0)]; }

// A result of 0 means either "Tobin" or an unknown name; a caller that must tell them apart has to
// compare the name itself.
int Scr_PlayerNameToNumb(std::string_view name) {
  for (int i = 0; i < kPartyCharacterCount; ++i)
    if (name == kRoster[static_cast<std::size_t>(i)].name) return i;
  return 0;
}

std::string Scr_PlayerNumbToName(int id) { return partyCharacter(id).name; }

// kPrefix follows the order of Pose. Run with character 1 gives "sPlayerRun_Wren".
std::string poseSprite(Pose pose, int id) {
  static constexpr const char* kPrefix[] = {"sPlayerIdle_", "sPlayerRun_",   "sPlayerJumpM_",
                                            "sPlayerJumpU_", "sPlayerJumpD_", "sPlayerSlide_"};
  return std::string(kPrefix[static_cast<int>(pose)]) + partyCharacter(id).name;
}

std::string slotName(int slot) {
  if (slot < kFirstPartySlot || slot > kLastPartySlot) return "";
  return "Player" + std::to_string(slot);
}

// Compares with slotName's own output, so the two conversions stay inverse; "player1" and
// "Player01" match nothing.
std::optional<int> slotOfName(std::string_view name) {
  for (int s = kFirstPartySlot; s <= kLastPartySlot; ++s)
    if (name == slotName(s)) return s;
  return std::nullopt;
}

int PlayerSlotColor(int slot) {
  if (slot < kFirstPartySlot || slot > kLastPartySlot) return 0xFFFFFF;
  return kSlotColours[static_cast<std::size_t>(slot - 1)];
}

std::optional<PartyKeys> partyKeys(int slot) {
  if (slot < kFirstPartySlot || slot > kLocalPartySlots) return std::nullopt;
  return kSlotKeys[static_cast<std::size_t>(slot - 1)];
}

std::optional<ControlBinding> partyBinding(int slot) {
  const std::optional<PartyKeys> keys = partyKeys(slot);
  if (!keys) return std::nullopt;
  ControlBinding b;
  b.left = {keys->left};
  b.right = {keys->right};
  b.jump = {keys->jump};
  b.selfDestruct = {};
  b.pad = slot - 1;
  return b;
}

ControlState readPartyControls(const engine::input::InputState& in, int slot) {
  const std::optional<ControlBinding> b = partyBinding(slot);
  if (!b) return {};
  return readControls(in, *b, kPartyStickThreshold);
}

ControlState PartyControls::read(engine::World& w) { return readControls(w.input(), binding_, kPartyStickThreshold); }

}  // namespace quorvel
