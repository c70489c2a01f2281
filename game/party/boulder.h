#pragma once
// Obj_Multiplayer_Minigames_Boulder: TheBoulder's boulder. It rests where the room placed it
// until the round starts, then flies in straight lines (no gravity, no friction), bouncing off
// every solid by the precise bounce (reflected about the surface met, speed kept), faster the
// longer it flies, and kills every avatar it touches with the party kill effect.
//
// Rules:
// - The launch, in the first step after the round's start: one of 30, 45, 60, 120, 135 or 150
//   degrees (all upward) with equal chance, from the play stream, at speed 4.
// - The speed is 4 for 30 frames, then 0.3 more every 15 frames while below 60: 4.3 at frame 30,
//   60.1 at frame 2820 and no faster. A bounce never changes it.
// - It kills on every touch, also after a winner is named; it goes on unchanged.
#include <array>

#include "engine/core/world.h"
#include "game/party/round.h"

namespace quorvel {

class Obj_Multiplayer_Minigames_Boulder : public oParRoundStarted {
 public:
  static constexpr std::array<double, 6> kLaunchDirections = {30, 45, 60, 120, 135, 150};
  static constexpr double kLaunchSpeed = 4;
  static constexpr double kFirstGrowth = 30, kGrowthEvery = 15;  // frames
  static constexpr double kGrowth = 0.3, kGrowthUntil = 60;
  enum Timer { kGrowthTimer = 0 };

  bool CanChoose = false;  // a launch is pending

  void roundStarts() override { CanChoose = true; }
  void onCreate() override;
  void onStep() override;
  void onTimer(int n) override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
};

void registerBoulder(engine::World& w);

}  // namespace quorvel
