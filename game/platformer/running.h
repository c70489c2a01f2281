#pragma once
// The running body's rules that the robot and the party avatars share: the wall cling, the run
// on the controls, the wall jump's speeds, the jump cut and the one-pixel sideways stepping with
// its slopes. Each body keeps its own the rest (gravity sides, guns, statistics, zones).
#include "engine/core/world.h"

namespace quorvel {

inline constexpr double kWallJumpRise = 1.1;        // x jumpHeight, upward
inline constexpr double kWallJumpPush = 0.75 * 1.2; // x jumpHeight, away, when pressing toward the wall
inline constexpr double kJumpCut = 0.25;            // what a released jump keeps of its rise

// The wall cling: armed on the ground or away from the walls; pressing away from a wall in the
// air starts it (then left and right are ignored until it ends). Answers whether it starts this
// frame; the caller then sets its cling timer.
bool wallCling(bool onGround, bool cLeft, bool cRight, bool kLeft, bool kRight, bool& canStick, bool& sticking);

// The run on the controls: one direction held (not sticking) brakes first when moving the other
// way, then accelerates toward the top speed; neither held brakes; both held keep h. Answers the
// direction taken, -1 or 1, or 0.
int runOnControls(double& h, bool kLeft, bool kRight, bool sticking, double accel, double fric, double maxH);

// The horizontal speed of a wall jump off a wall on `wallSide` (-1 left, 1 right): away from the
// wall, 0.9 jumpHeight while pressing toward the wall, else the top speed.
inline double wallJumpPush(int wallSide, bool pressingTowardWall, double jumpHeight, double maxH) {
  return -wallSide * (pressingTowardWall ? jumpHeight * kWallJumpPush : maxH);
}

// The jump cut: a release while rising no faster than a ground jump keeps a quarter of the rise;
// the faster rise of a wall jump is not cut.
inline void jumpCut(double& v, double jumpHeight) {
  if (-jumpHeight <= v && v < 0) v *= kJumpCut;
}

// Moves self sideways by up to ceil(|h|) whole pixels through the solids: a one-pixel rise ahead
// is climbed, a one-pixel drop followed (`down` is +1 or -1, toward the body's floor). Blocked, a
// push block ahead takes h (the body keeps it and goes on pushing); any other solid stops h.
// Answers the pixels moved.
int moveAlongGround(engine::World& w, engine::Instance& self, double& h, double down = 1);

}  // namespace quorvel
