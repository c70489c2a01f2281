#pragma once
// Obj_Multiplayer_PartyMode_BuildToKill_Player, for now a stand-in: a marker for one slot's
// player in the build-to-kill room. It drops to the floor below it when made, draws its look and
// its slot's name, blocks the placing cursor and stands still. The party avatar takes its place
// (movement, hazards, the fixed slot bindings) when the avatar is built; the mode makes its
// players through createBuildToKillPlayer only, so that is the one place to change.
//
// Rules:
// - Its look is its slot's character in the party state; with no party state, or a slot that
//   plays no character there, character 0.
// - CanMove is 0 through the build phase; the mode sets it to 1 when the play phase starts.
#include <string>

#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_Multiplayer_PartyMode_BuildToKill_Player : public engine::Instance {
 public:
  void onCreate() override;
  void onDraw() override;
  std::string Player = "Player1";  // the slot's name
  int CanMove = 0;                 // 1 once the play phase starts
};

// The look of a slot's player: its party character, else character 0.
int buildToKillLook(engine::World& w, int slot);
// Makes the player of a slot ("Player1" .. "Player4") at a start position; nullptr when it
// could not be made.
Obj_Multiplayer_PartyMode_BuildToKill_Player* createBuildToKillPlayer(engine::World& w, const std::string& slot,
                                                                      double x, double y);

void registerBuildToKillPlayer(engine::World& w);

}  // namespace quorvel
