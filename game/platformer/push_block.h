#pragma once
// oPushBlock: a solid block that falls, slides when pushed, rides the movers and is destroyed by
// saws, lava and leaving the room.
//
// Rules:
// - Its step runs in the step phase, before the robot moves in its end step: a push the robot
//   writes (its own h) moves the block from the next frame on.
// - It moves one whole pixel at a time, ceil(|speed|) pixels a frame, nothing carried over.
// - Falling or rising, it carries the robots standing on it (unless a solid other than the block
//   is in their way) and moves those touching its underside; it lands through PlatformCheck,
//   which also keeps the platform it stands on for the movers.
// - A block stopped by another push block leaves its own speed and hands the pushing robot's
//   speed to that block, so a row of blocks moves at the robot's pace; any other obstacle (a
//   solid or an enemy) stops it.
// - Type 0 and 2 are the small block, 1 and 3 the large; 2 and 3 go back to their placed
//   position while no robot exists (a death), 0 and 1 stay where they were left.
#include "engine/core/world.h"
#include "game/platformer/movement.h"
#include "game/platformer/movers.h"
#include "game/platformer/terrain.h"

namespace quorvel {

class oPushBlock : public oParSolid {
 public:
  static constexpr double kGravity = 0.5;       // px per frame per frame
  static constexpr double kMaxFall = 16;        // px per frame
  static constexpr double kGroundFriction = 0.66;
  static constexpr double kAirFriction = 0.1;
  static constexpr double kImageSpeed = 0.4;    // frames per frame
  static constexpr double kSpread = 8;          // px either side for the fragments and the dust

  // What the block's Type says: its size and whether a death brings it back.
  enum class Size { Small, Large };
  static Size sizeOf(double type);
  static bool returnsAfterDeath(double type);

  double h = 0;  // horizontal speed, px per frame, right positive
  double v = 0;  // vertical speed, px per frame, down positive, at most 16
  GravitySide Gravedad = GravitySide::Down;            // push blocks always fall down
  engine::InstanceId platformTarget = engine::kNoone;  // the solid it landed on and stands on
  double Type = 0;  // 0..3, from the level

  void onCreate() override;
  void onStep() override;
  void onContact(engine::KindId handledKind, engine::Instance& other) override;
  void onOutsideRoom() override;

  // A saw's cut (the saw calls it as it shatters itself): fragments, then the block is gone.
  void shatter();
  // Lava: dust from its bottom edge, then the block is gone.
  void burn();

 private:
  void fallAndLand();
  void slide();
  void takeTypeLook();
  // Whether a solid meets the block's shape placed at (px, py).
  bool solidAt(double px, double py);
  bool warnedType_ = false;
  CarryKinds kinds_;
  engine::SpriteId smallSprite_ = engine::kNoSprite, largeSprite_ = engine::kNoSprite;
};

// Registers the push block and its contacts (after the terrain, the particles and the hazards).
void registerPushBlock(engine::World& w);

}  // namespace quorvel
