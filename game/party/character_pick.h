#pragma once
// Obj_Multiplayer_PlayersSetup: the character pick of a party on one machine, the one object of
// Room_Multiplayer_PlayersSetup. Each of the four local slots has a panel.
//
// Rules:
// - Slot 1 always plays: a new party starts it on character 0, and it cannot leave. So every
//   party has slot 1 occupied.
// - A free slot joins with its jump key or its pad's face button 1, on the character it last had
//   here (at first its own number less one); a slot 2 to 4 that plays leaves with the same key.
// - Left and right (keys, d-pad or stick beyond 0.5) step through the 29 characters, wrapping, one
//   step a press.
// - Every change is written at once into the party state: a playing slot holds its character,
//   every other slot -1 (slots 5 to 8 included: only 1 to 4 have bindings here).
// - NEXT shows while at least two slots play and goes on to the minigames' set-up; Escape goes
//   back to the multiplayer menu, which ends the party state.
// - Without a party state the screen goes back to the multiplayer menu (warning
//   party.no_party_state).
#include <array>

#include "engine/core/instance.h"
#include "engine/core/world.h"
#include "game/party/roster.h"

namespace quorvel {

class Obj_Multiplayer_PlayersSetup : public engine::Instance {
 public:
  static constexpr double kNextX = 560, kNextY = 330;
  void onCreate() override;
  void onStep() override;
  void onKeyPressed(int key) override;
  void onDraw() override;

 private:
  struct Held {
    bool left = false, right = false;
  };
  std::array<Held, kLocalPartySlots> held_{};              // the directions held last step
  std::array<int, kLocalPartySlots> lastCharacter_{0, 1, 2, 3};  // a slot joins on this again
};

void registerCharacterPick(engine::World& w);

}  // namespace quorvel
