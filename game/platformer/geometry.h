#pragma once
// Angles, circular motion, surface normals and lightning bolts shared by the hazards and enemies.
// Angles are degrees counterclockwise from the right with y growing downward (90 points up).
#include "engine/core/world.h"

namespace quorvel {

// value wrapped into [min, max) with a truncated remainder: cycle(180, -180, 180) = -180,
// cycle(-30, 0, 360) = 330. An empty range (max == min) answers min.
double cycle(double value, double min, double max);

// angle turned toward target the short way by at most maxstep degrees. The result is not
// wrapped (350 toward 10 by 4.4 gives 354.4); a target exactly behind turns clockwise.
double angle_rotate(double angle, double target, double maxstep);

// angle in [0, 360) for angle >= 0; a negative angle gives 360 plus its truncated remainder by
// -360 (so a negative whole multiple of 360 gives 360).
double angle_fix(double angle);

// a - b wrapped into [-180, 180).
double angle_diff(double a, double b);

// The two angles a circular step worked with: the caller's bearing from the centre before the
// step and the bearing it was put at.
struct CircularStep {
  double dir_now = 0;
  double dir_new = 0;
};

// Moves self onto the circle of radius r round (cx, cy), at its present bearing from the centre
// plus dAngle degrees (counterclockwise for a positive dAngle). A caller on the centre itself
// counts as bearing 0.
CircularStep Scr_CircularMove(engine::Instance& self, double cx, double cy, double r, double dAngle);

// The direction of free space round (x, y): the sum of the offsets of the grid points (res
// apart) of the disc of radius rad round (x, y) that lie in no instance of kind, the caller left
// out and exact shapes tested. -1 when kind does not touch the disc or the sum is (0, 0). A
// point resting on a flat floor gives 90, one against a wall on its left 0. A rad of 0 or less
// counts as 4, a res of 0 or less as 1.
double Scr_CollisionNormal(engine::Instance& self, double x, double y, engine::KindId kind, double rad = 4,
                           double res = 1);

// Draws one freshly random lightning bolt from (x1, y1) to within 7 px of (x2, y2) on each axis:
// a jittered line broken at random points, a glow in `colour` under a white core. With branches,
// side bolts (which never branch further) and a glow disc at the start. The drawing alpha is 1
// afterwards. Called every frame it flickers.
void draw_lightning(engine::World& world, double x1, double y1, double x2, double y2, bool branches, int colour);

}  // namespace quorvel
