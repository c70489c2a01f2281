#pragma once
// Obj_Multiplayer_Minigames_StubRound: stands in a minigame's room until that minigame is built.
// It names the minigame of its room and, after its wait, ends the round as a round ends (one
// round fewer to play, one more played, on to the score table), with no winner and no point.
// So a party runs its whole loop of rounds, score tables and its end before any minigame exists.
#include "engine/core/instance.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_Multiplayer_Minigames_StubRound : public engine::Instance {
 public:
  static constexpr int kEndTimer = 1;
  static constexpr double kWaitFrames = 90;
  void onCreate() override;
  void onTimer(int n) override;
  void onDraw() override;
};

void registerStubRound(engine::World& w);

}  // namespace quorvel
