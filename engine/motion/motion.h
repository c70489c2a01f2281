#pragma once
// Motion on top of the built-in motion. The frame's motion phase (after the step, before the
// contacts) applies friction (speed falls toward 0), then gravity (added along its direction),
// then moves x by hspeed and y by vspeed. The helpers here are called by an instance, usually in
// its step or a contact handler:
//
//   if (collision::placeMeeting<oParSolid>(world(), *this, x, y)) motion::bounce(world(), *this, solid, true);
//   motion::potentialStep(world(), *this, xstart, ystart, 8, world().kinds().id<oParSolid>());
#include "engine/core/world.h"

namespace engine::motion {

// Aims the built-in motion at (x, y) with the given speed. At the point itself the direction is
// kept.
void moveTowards(Instance& self, double x, double y, double speed);

// Bounces the built-in motion off instances of `against` (a kind with its descendants, or
// collision::kAll for every instance but itself), keeping the speed:
// - simple: the horizontal part is reversed when the way ahead sideways is blocked, the vertical
//   part when the way ahead up or down is blocked; when only the diagonal is blocked (a corner),
//   both are;
// - precise: the motion is reflected about the surface met, at any angle; the surface's normal is
//   found by sliding the mover's mask along its move to the point of contact and probing one
//   pixel round it (a corner reflects the motion back along itself).
// "Ahead" is the next move (x + hspeed, y + vspeed) from a free place: where the instance stands,
// or, when it already overlaps (it moved in during the last motion phase), where that move
// started (x - hspeed, y - vspeed), else its position at the start of the frame; a bounce puts it
// back there. An instance with no free place behind it, or with nothing ahead, is left alone.
// Answers whether it bounced.
bool bounce(World& w, Instance& self, KindId against, bool precise);

// The potential-field step: one step of `stepSize` pixels toward (x, y) that steers round the
// instances of `avoid`. Headings are tried from the goal's direction outward, `rotationStep`
// degrees apart; a heading is taken when the step along it is free pixel by pixel and there is
// room `ahead` steps further on (never looking past the goal). The heading turns at most
// `maxRotation` degrees from the one taken by the previous step toward the same goal (in this or
// the previous frame); when nothing is free within that turn, `turnOnSpot` lets it turn as far as
// needed, and as a last resort it takes a free step without the room ahead. It moves x and y
// directly and leaves the built-in motion alone. Answers whether the instance now stands on the
// goal (reached when it is within one step and the way there is free).
struct PotentialSettings {
  double rotationStep = 10;  // degrees between the headings tried
  double maxRotation = 30;   // degrees the heading may turn in one step
  double ahead = 3;          // room asked for beyond the step, in steps
  bool turnOnSpot = true;    // turn further than maxRotation rather than stand still
};
bool potentialStep(World& w, Instance& self, double x, double y, double stepSize, KindId avoid,
                   const PotentialSettings& settings = {});

}  // namespace engine::motion
