/*
 * Drops waves of blocks on a timer that each wave sets again for the next. A wave takes its size
 * from the waves already made, creates its blocks, then raises the one speed shared by all blocks.
 * blockWave works out the same figures through the same helpers, without needing a world.
 */
#include "game/party/block_crush.h"

#include "engine/base/mathutil.h"
#include "game/party/avatar.h"

namespace quorvel {

using Controller = Obj_Multiplayer_Minigames_Controller_BlockCrush;

namespace {

int waveQuantity(int loops) {
  // The cast keeps the fraction that integer division would lose: 2 / 6 rounds to 0 and gives 4, 9
  // / 6 = 1.5 rounds to 2 and gives 6.
  return Controller::kFirstQuantity + static_cast<int>(engine::roundHalfAway(loops / static_cast<double>(Controller::kLoopsPerBlock)));
}

// The limit is tested before adding, so the last growth may end slightly above it.
double grownSpeed(double speed) { return speed < Controller::kSpeedUntil ? speed + Controller::kSpeedGrowth : speed; }

double waveInterval(int loopsAfter) { return Controller::kWaveInterval + Controller::kIntervalGrowth * loopsAfter; }

}  // namespace

BlockWave blockWave(int loopsBefore) {
  // The speed grows once per wave from its start, so it is summed wave by wave as play does.
  double speed = Controller::kFirstSpeed;
  // The bound is inclusive because a wave speeds up before its blocks fall: 0 waves before already
  // gives 3.3.
  for (int l = 0; l <= loopsBefore; ++l) speed = grownSpeed(speed);
  return {waveQuantity(loopsBefore) + 1, speed, waveInterval(loopsBefore + 1)};
}

// ------------------------------------------------------------------ block

void Obj_Multiplayer_Minigames_Block::onCreate() {
  sprite_index = world().assets().sprite("Spr_Block_BlockCrush");
  image_speed = 0;
  depth = kDepth;
  motionSet(kDown, kMadeSpeed);
}

void Obj_Multiplayer_Minigames_Block::onStep() {
  if (y > world().roomHeight() + kGoneBelow) world().destroy(this);
}

void Obj_Multiplayer_Minigames_Block::onContact(engine::KindId, engine::Instance& other) {
  if (auto* a = dynamic_cast<Obj_Multiplayer_Minigames_Player*>(&other)) partyKill(world(), *a);
}

// ------------------------------------------------------------------ controller

void Controller::onTimer(int n) {
  Obj_Multiplayer_Minigames_Controller::onTimer(n);
  if (n == kWaveTimer) wave();
}

void Controller::wave() {
  engine::World& w = world();
  Quantity = waveQuantity(Loops);
  for (int i = 0; i <= Quantity; ++i) {
    const double column = static_cast<double>(w.playRng().irandomRange(kFirstColumn, kLastColumn));
    w.create<Obj_Multiplayer_Minigames_Block>(kColumn * column, kBlockY);
  }
  TotalSpeed = grownSpeed(TotalSpeed);
  // Counted after the quantity is taken but before the interval, so the first wave uses 0 for its
  // size and 1 for its 25.2 frames.
  ++Loops;
  // All blocks fall together: the earlier waves' speed up with the new one.
  const double speed = TotalSpeed;
  // Must follow the creation loop, or the new blocks would keep kMadeSpeed.
  w.with<Obj_Multiplayer_Minigames_Block>([speed](Obj_Multiplayer_Minigames_Block& b) { b.setSpeed(speed); });
  timer[kWaveTimer] = waveInterval(Loops);
}

void registerBlockCrush(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_Multiplayer_Minigames_Block>("Obj_Multiplayer_Minigames_Block");
  k.contact<Obj_Multiplayer_Minigames_Block, Obj_Multiplayer_Minigames_Player>();
  k.add<Controller, Obj_Multiplayer_Minigames_Controller>("Obj_Multiplayer_Minigames_Controller_BlockCrush");
  k.stateField("Quantity", &Controller::Quantity);
  k.stateField("Loops", &Controller::Loops);
  k.stateField("TotalSpeed", &Controller::TotalSpeed);
}

}  // namespace quorvel
