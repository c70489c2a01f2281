#pragma once
// A scarf as a short chain of points that follows its wearer: point 0 is the newest, the last
// point the oldest. The gap point (-1000, -1000) marks a break across which nothing is drawn
// (a teleport). The robot, the party avatars and the LAN drawers wear one.
#include <vector>

#include "engine/core/world.h"

namespace quorvel {

inline constexpr double kTrailGap = -1000;

struct Trail {
  std::vector<double> x, y;  // column i of the chain: (x[i], y[i])

  int length() const { return static_cast<int>(x.size()); }
  bool empty() const { return x.empty(); }
  bool isGap(int i) const { return x[static_cast<std::size_t>(i)] == kTrailGap && y[static_cast<std::size_t>(i)] == kTrailGap; }
};

// A new chain of n points (at least 2), every one at (x, y).
Trail TrailCreate(int n, double x, double y);
// Every point moves one column older (the oldest is dropped) and (x, y) becomes the newest.
void TrailUpdate(Trail& trail, double x, double y);
// The same shift with the gap point as the newest.
void TrailAddNull(Trail& trail);
// Every point but the gap point moves by (dx, dy).
void TrailDrift(Trail& trail, double dx, double dy);
// Every point but the gap point is jittered: x + 0.5 sx - r and y + 0.5 sy - q, with r drawn
// from [0, sx) and q from [0, sy) for each point.
void TrailScatter(engine::World& w, Trail& trail, double sx, double sy);

// What one segment of a drawn chain looks like.
struct TrailSegment {
  double width = 0;
  int colour = 0;
  double alpha = 0;
};
// Segment i (from point i to point i + 1) of a chain of n points drawn with widths w1 at the
// newest end and w2 at the oldest, colours c1 and c2, alphas a1 and a2.
TrailSegment trailSegment(int n, int i, double w1, double w2, int c1, int c2, double a1, double a2);

// Draws the chain, the oldest segment first so newer ones lie over it; a segment between two
// equal points or touching the gap point is skipped. Leaves the drawing colour and alpha at the
// newest segment's.
void TrailDraw(engine::World& w, const Trail& trail, double w1, double w2, int c1, int c2, double a1, double a2);

// How a wearer's scarf blows this frame: it streams behind the motion (px per frame of drift,
// px of scatter), and standing or nearly still vertically it hangs back from the facing. The
// robot and the party's players share the rule.
struct ScarfWind {
  double xdrift = 0, ydrift = 0;
  double xscatter = 0, yscatter = 0;
};
ScarfWind scarfWind(double h, double v, double facing, double jumpHeight);
// Adds this frame's point at (x, y) and blows the trail by `wind`.
void TrailBlow(engine::World& w, Trail& trail, double x, double y, const ScarfWind& wind);

}  // namespace quorvel
