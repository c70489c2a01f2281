#pragma once
// Obj_Buddy: the companion that flies a figure-eight round the robot, facing it. Its centre sits
// 32 px above the robot with gravity down, eases a tenth of the way toward the robot's x each
// frame, and with gravity up eases back toward the point above (so it settles 25.6 px below).
// It lives only while a robot exists: made without one, or in the first step without one
// (every death), it removes itself.
#include "engine/core/world.h"

namespace quorvel {

class Obj_Buddy : public engine::Instance {
 public:
  static constexpr double kLift = 32;     // px from the robot to the figure's centre
  static constexpr double kEase = 0.1;    // share of the gap the centre closes each frame

  void onCreate() override;
  void onStep() override;

  double center_x = 0, center_y = 0;  // the figure's centre, px
  double amplitude_x = 50;            // horizontal half-width, px
  double amplitude_y = 25;            // vertical half-height, px
  double frequency = 5;               // degrees per frame of the horizontal sweep
  // Frames since creation (the figure's phase); the engine's timers already hold the name timer.
  double figureTimer = 0;
  double old_centerx = 0, old_centery = 0;  // the centre before this frame's easing, px
};

// The companion's look by "Shop_Buddies_Picked": 1 RedHead, 2 Snatch, 3 Blue, 4 Draco,
// 5 Mousche; any other value, or none, RedHead.
const char* buddySpriteName(engine::World& w);

// Registers the companion's kind.
void registerBuddyKind(engine::World& w);

}  // namespace quorvel
