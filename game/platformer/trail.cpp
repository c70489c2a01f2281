/*
 * Keeps a scarf as two parallel coordinate arrays and blows, jitters and draws it. For one frame
 * TrailBlow shifts in the new point, then drifts and scatters the whole chain by the wind that
 * scarfWind works out, so even the newest point is displaced. TrailDraw only reads the chain.
 */
#include "game/platformer/trail.h"

#include <algorithm>
#include <cmath>

#include "engine/base/mathutil.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"

namespace quorvel {

Trail TrailCreate(int n, double x, double y) {
  n = std::max(2, n);
  Trail t;
  t.x.assign(static_cast<std::size_t>(n), x);
  t.y.assign(static_cast<std::size_t>(n), y);
  return t;
}

void TrailUpdate(Trail& trail, double x, double y) {
  if (trail.empty()) return;
  // Runs from the oldest end so each point is copied before it is overwritten; the other way
  // round, point 0 would spread over the whole chain.
  for (std::size_t i = trail.x.size() - 1; i > 0; --i) {
    trail.x[i] = trail.x[i - 1];
    trail.y[i] = trail.y[i - 1];
  }
  trail.x[0] = x;
  trail.y[0] = y;
}

void TrailAddNull(Trail& trail) { TrailUpdate(trail, kTrailGap, kTrailGap); }

void TrailDrift(Trail& trail, double dx, double dy) {
  for (int i = 0; i < trail.length(); ++i) {
    if (trail.isGap(i)) continue;
    trail.x[static_cast<std::size_t>(i)] += dx;
    trail.y[static_cast<std::size_t>(i)] += dy;
  }
}

void TrailScatter(engine::World& w, Trail& trail, double sx, double sy) {
  auto& rng = w.effectsRng();
  for (int i = 0; i < trail.length(); ++i) {
    if (trail.isGap(i)) continue;
    // With sx = 4 the shift lies between -2 and 2, centred on no movement.
    trail.x[static_cast<std::size_t>(i)] += 0.5 * sx - rng.random(sx);
    trail.y[static_cast<std::size_t>(i)] += 0.5 * sy - rng.random(sy);
  }
}

TrailSegment trailSegment(int n, int i, double w1, double w2, int c1, int c2, double a1, double a2) {
  // t runs from 1 at the newest segment to 1 / (n - 1) at the oldest; t + u = n / (n - 1), so the
  // blend runs a little above a plain one (alphas above 1 draw opaque).
  const double t = double(n - 1 - i) / double(n - 1);
  // Needs n of at least 2. For n = 5, segment 0 has t = 1 and u = 0.25, segment 3 has t = 0.25 and
  // u = 1; equal widths of 4 therefore draw as 5.
  const double u = double(i + 1) / double(n - 1);
  return {w1 * t + w2 * u, engine::gfx::mergeColour(c2, c1, t), a1 * t + a2 * u};
}

void TrailDraw(engine::World& w, const Trail& trail, double w1, double w2, int c1, int c2, double a1, double a2) {
  const int n = trail.length();
  if (n < 2) return;
  auto& g = w.gfx();
  for (int i = n - 2; i >= 0; --i) {
    const TrailSegment s = trailSegment(n, i, w1, w2, c1, c2, a1, a2);
    // Set before the skips below, so the last pass leaves the newest segment's look even if that
    // segment isn't drawn.
    g.setColour(s.colour);
    g.setAlpha(s.alpha);
    const auto a = static_cast<std::size_t>(i), b = a + 1;
    if (trail.isGap(i) || trail.isGap(i + 1)) continue;
    if (trail.x[a] == trail.x[b] && trail.y[a] == trail.y[b]) continue;
    g.drawLine(trail.x[a], trail.y[a], trail.x[b], trail.y[b], s.width);
  }
}

ScarfWind scarfWind(double h, double v, double facing, double jumpHeight) {
  ScarfWind s;
  s.ydrift = -engine::sign(v);
  s.xdrift = -engine::sign(h);
  if (std::fabs(h) > std::fabs(v)) s.yscatter = 4;
  else s.xscatter = 4;
  // Overrides the streaming above. With jumpHeight 8 and h = 0, v = 3 drifts 2 px against the
  // facing and v = 0 drifts 5, but v = 4 keeps streaming.
  if (std::fabs(v) < jumpHeight / 2 && h == 0) {
    s.xdrift = -engine::sign(facing) * (v != 0 ? 2 : 5);
    s.ydrift = 0;
    s.xscatter = 0;
    s.yscatter = 2;
  }
  return s;
}

void TrailBlow(engine::World& w, Trail& trail, double x, double y, const ScarfWind& wind) {
  TrailUpdate(trail, x, y);
  TrailDrift(trail, wind.xdrift, wind.ydrift);
  TrailScatter(w, trail, wind.xscatter, wind.yscatter);
}

}  // namespace quorvel
