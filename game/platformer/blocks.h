#pragma once
// The breakable block, which the guns destroy for good, and the fade block, which vanishes after
// the robot touches it and comes back while no robot exists.
//
// Rules:
// - Both are solids. A fade block stays solid until the frame it vanishes.
// - A fade block starts fading when the robot touches any of its four sides; its opacity falls
//   by 0.1 a frame from the frame of the touch, and in the tenth frame it leaves a marker in its
//   place and is gone. The marker puts a new block back as soon as no robot exists (a death), so
//   the block is whole again before the robot reappears.
// - Of two fade blocks that overlap, one removes itself, so a level's double copy leaves one.
#include "engine/core/world.h"
#include "game/platformer/terrain.h"

namespace quorvel {

// The breakable block: shows a frame of its sprite picked at random, and does nothing else.
class Obj_BlockDestruible : public oParSolid {
 public:
  void onCreate() override;
};

class oFadeBlock : public oParSolid {
 public:
  static constexpr double kFadeStep = 0.1;  // opacity lost per frame while fading
  static constexpr double kDepth = 0;

  bool fade = false;  // fading since the robot touched it

  void onCreate() override;
  void onBeginStep() override;
  void onStep() override;
};

// Where a fade block vanished: invisible, it waits for the robot's absence.
class Obj_FadeBlockPose : public engine::Instance {
 public:
  void onCreate() override;
  void onStep() override;
};

// Registers the three kinds (after the terrain).
void registerBlocks(engine::World& w);

}  // namespace quorvel
