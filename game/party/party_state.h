#pragma once
// The party state: what a party game carries across its rooms (which slot plays which character,
// the points, the rounds left and played, the picked minigames and the bag of those still to play,
// and the LAN settings). It is per-world state beside the session, held open by the persistent
// Obj_Multiplayer_GlobalController: opened afresh (every field at its start value) when that
// object is created, closed when it ends, so `partyState(world)` answers nothing exactly where no
// party is under way. The object's field table names the fields (rooms, the kinds list and the
// state hash see them there); the lists show as their keys joined by ",".
//
// Rules:
// - The controller ends itself at its first step in Room_Multiplayer or
//   Room_Multiplayer_LAN_UserType. It takes no step in the frame it is made in, so one made by a
//   button that leaves the room in that frame takes its first step in the next room.
// - A LAN host repeats the party set-up to its clients every step while it chooses the game type
//   (mode "") or the minigames (mode "Minigames").
// - A slot is occupied whenever its character is not -1.
// - The end of a party resets the rounds (8), the played rounds and every point (0) and empties
//   both lists; the characters, the CPU flags and the LAN fields stay, so the next party starts
//   with the same players.
// - The next round is the first key of the bag; an empty bag is first filled with every picked
//   key and shuffled (play stream), so each picked game is played once a cycle.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/party/roster.h"

namespace quorvel {

inline constexpr int kStartRounds = 8;
inline constexpr int kMinRounds = 1;
inline constexpr int kMaxRounds = 99;  // one byte on the LAN wire

struct PartySlot {
  int character = kNoCharacter;  // the PartyCharacter playing the slot, -1: empty
  int cpu = 0;                   // copied into the slot's avatar; always 0 (human)
  int points = 0;                // rounds won in this party
  int lanId = -1;                // LAN: the connection of the slot's client (-1: none, or the host)
};

struct PartyState {
  std::array<PartySlot, kLastPartySlot> slots{};
  int Rounds = kStartRounds;  // rounds still to play
  int PlayedRounds = 0;       // rounds played in this party
  std::vector<std::string> GamesPicked;      // picked minigame keys, in the order switched on
  std::vector<std::string> CopyGamesPicked;  // the bag: keys still to play this cycle, in order
  // LAN settings, typed in the LAN menus.
  int LobbyFinder = 0;  // a client finds its host by the lobby finder (1) or a typed address (0)
  std::string IP;       // the host address a client connects to
  int Port = 0;         // that TCP port, or the one a host listens on
  int MaxPlayers = 0;   // a host's player limit
  std::string ServerName;

  // Slot 1..8 (asserting range is the caller's: use valid()).
  PartySlot& slot(int n) { return slots[static_cast<std::size_t>(n - 1)]; }
  const PartySlot& slot(int n) const { return slots[static_cast<std::size_t>(n - 1)]; }
  static bool valid(int n) { return n >= kFirstPartySlot && n <= kLastPartySlot; }
  bool occupied(int n) const { return valid(n) && slot(n).character != kNoCharacter; }
  int occupiedCount() const;
  bool picked(const std::string& key) const;
};

// The open party state, or nullptr while no party is under way.
PartyState* partyState(engine::World& w);
// The party state's fields whether it is open or not (the controller's field table).
PartyState& partyStateFields(engine::World& w);
// Opens the party state with every field at its start value, held by `owner`.
PartyState& openPartyState(engine::World& w, engine::InstanceId owner);
// Closes the party state when `owner` holds it; one opened since by another owner stays open.
void closePartyState(engine::World& w, engine::InstanceId owner);

// The end of a party (see the rules).
void resetParty(PartyState& s);
// Switches a minigame off (its key leaves the list) or on (appended at the end).
void togglePick(PartyState& s, const std::string& key);
// Takes the next round's minigame out of the bag, filling and shuffling it first when it is
// empty; nothing when no minigame is picked.
std::optional<std::string> takeNextMinigame(engine::World& w, PartyState& s);
// The first slot 1..8 whose points are the largest (a tie goes to the lowest slot; with every
// count 0, slot 1, occupied or not).
int leadingSlot(const PartyState& s);
// The share of the played rounds a slot has won, 0..1; 0 before any round is played.
double pointsShare(const PartyState& s, int slot);

// Warns that a party screen runs without a party state (a room entered by itself) and goes back
// to the multiplayer menu.
void leaveWithoutPartyState(engine::World& w, const char* screen);

class Obj_Multiplayer_GlobalController : public engine::Instance {
 public:
  void onCreate() override;
  void onDestroy() override;
  void onStep() override;
  ~Obj_Multiplayer_GlobalController() override;

 private:
  std::uint64_t createdInFrame_ = 0;  // the world's frame count at creation
};

// The global that names the kind of multiplayer game ("PartyMode" on one machine, "LAN").
inline constexpr const char* kMultyModeGlobal = "MultyMode";

void registerPartyState(engine::World& w);

}  // namespace quorvel
