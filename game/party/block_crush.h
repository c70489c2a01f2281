#pragma once
// BlockCrush: waves of deadly blocks fall from above the room in random columns; each wave brings a
// few more blocks, every block falls faster with each wave, and the waves come a little more
// slowly. The last one standing wins (the round skeleton's last-standing rule).
//
// Rules:
// - The first wave comes 90 frames after the start countdown (timer 11, set by the start action);
//   none falls during the title card or the countdown. Waves never stop, also not once a winner
//   is named.
// - A wave: Quantity = 4 + round(Loops / 6) (halves away from zero: Loops 3 gives 5 blocks);
//   Quantity + 1 blocks at y -50 and x 16 * k, k drawn from 1 to 38 for each block (two may share
//   a column); TotalSpeed grows by 0.3 while below 90; Loops grows by 1; every block in the room
//   then falls at TotalSpeed; the next wave comes in 25 + 0.2 * Loops frames (a fraction counts
//   as a whole frame, by the timers' rule).
//   Wave 1: 5 blocks at 3.3; wave 10: 7 at 6.0; wave 61: 15 at 21.3.
// - A block falls straight down through every solid; it kills every avatar it touches with the
//   party kill effect and falls on; it is removed once its y passes the room's height plus 50.
#include "engine/core/world.h"
#include "game/party/round.h"

namespace quorvel {

// One wave's figures, from the number of waves made before it.
struct BlockWave {
  int blocks = 5;             // blocks in the wave (Quantity + 1)
  double speedAfter = 3.3;    // TotalSpeed after the wave, px/frame
  double nextIn = 25.2;       // frames to the next wave
};
BlockWave blockWave(int loopsBefore);

class Obj_Multiplayer_Minigames_Block : public engine::Instance {
 public:
  static constexpr double kMadeSpeed = 2;      // px/frame, replaced at once by the wave's speed
  static constexpr double kDown = 270;         // degrees
  static constexpr double kGoneBelow = 50;     // px below the room's bottom
  static constexpr double kDepth = -5;         // over the arena's solids it falls through

  void onCreate() override;
  void onStep() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
};

class Obj_Multiplayer_Minigames_Controller_BlockCrush : public MinigameController<4> {
 public:
  static constexpr int kWaveTimer = 11;
  static constexpr int kFirstQuantity = 4, kLoopsPerBlock = 6;
  static constexpr double kFirstSpeed = 3, kSpeedGrowth = 0.3, kSpeedUntil = 90;
  static constexpr double kWaveInterval = 25, kIntervalGrowth = 0.2;  // frames, frames per wave
  static constexpr double kBlockY = -50, kColumn = 16;                 // px
  static constexpr int kFirstColumn = 1, kLastColumn = 38;            // x 16 .. 608

  int Quantity = kFirstQuantity;  // the current wave's size less one
  int Loops = 0;                  // waves made so far
  double TotalSpeed = kFirstSpeed;  // every block's falling speed, px/frame

  void onTimer(int n) override;

 private:
  void wave();
};

void registerBlockCrush(engine::World& w);

}  // namespace quorvel
