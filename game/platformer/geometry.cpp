/*
 * Supplies the angle arithmetic, circular motion and surface probing that other code calls, and
 * draws lightning. The angle functions are pure; the circular step writes the caller's position,
 * and the surface probe only reads the world. Lightning takes its shape from the effects random
 * stream and draws at once, keeping nothing between calls.
 */
#include "game/platformer/geometry.h"

#include <cmath>
#include <vector>

#include "engine/collision/collision.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"

namespace quorvel {

double cycle(double value, double min, double max) {
  const double range = max - min;
  // A zero range would make std::fmod return NaN.
  if (range == 0) return min;
  const double r = std::fmod(value - min, range);
  // std::fmod keeps the sign of its first argument, so a negative remainder counts back from max:
  // cycle(-30, 0, 360) has r = -30 and gives 330.
  return r < 0 ? r + max : r + min;
}

double angle_rotate(double angle, double target, double maxstep) {
  // The wrapped difference picks the short way: 350 toward 10 is -340, which becomes 20.
  const double d = cycle(target - angle, -180, 180);
  return angle + engine::clampd(d, -maxstep, maxstep);
}

double angle_fix(double angle) {
  if (angle >= 0) return std::fmod(angle, 360.0);
  // For -90 the remainder is -90 and the result 270.
  return 360.0 + std::fmod(angle, -360.0);
}

double angle_diff(double a, double b) {
  // Adding 540 keeps the inner value positive, and the final -180 centres it: 10 and 350 give
  // -340, then 200, then 20.
  return std::fmod(std::fmod(a - b, 360.0) + 540.0, 360.0) - 180.0;
}

CircularStep Scr_CircularMove(engine::Instance& self, double cx, double cy, double r, double dAngle) {
  CircularStep s;
  s.dir_now = engine::pointDirection(cx, cy, self.x.get(), self.y.get());
  // The extra 360 keeps the sum from going negative for a dAngle down to -360.
  s.dir_new = std::fmod(s.dir_now + dAngle + 360.0, 360.0);
  self.x = cx + r * engine::dcos(s.dir_new);
  // Minus, because y grows downward while angles run counterclockwise.
  self.y = cy - r * engine::dsin(s.dir_new);
  return s;
}

double Scr_CollisionNormal(engine::Instance& self, double x, double y, engine::KindId kind, double rad, double res) {
  // Out-of-range sizes take the defaults (an endless radius or step would never finish).
  if (!(rad > 0) || !std::isfinite(rad)) rad = 4;
  // Written as a negated test so that NaN also takes the default.
  if (!(res > 0) || !std::isfinite(res)) res = 1;
  auto& w = self.world();
  if (!engine::collision::collisionCircle(w, x, y, rad, kind, true, &self)) return -1;
  double nx = 0, ny = 0;
  auto probe = [&](double dx, double dy) {
    if (!engine::collision::collisionPoint(w, x + dx, y + dy, kind, true, &self)) {
      nx += dx;
      ny += dy;
    }
  };
  // One quarter of the disc, turned by quarter turns, covers every grid point but the centre.
  for (double j = res; j <= rad; j += res) {
    for (double i = 0; i < rad; i += res) {
      // With rad 4 and res 1, 12 points pass here, and their quarter turns make the 48 grid points
      // round the centre.
      if (i * i + j * j > rad * rad) continue;
      probe(i, j);
      probe(j, -i);
      probe(-i, -j);
      probe(-j, i);
    }
  }
  // Opposite free offsets cancel, so a thin shape through the centre can leave no direction.
  if (nx == 0 && ny == 0) return -1;
  return engine::pointDirection(0, 0, nx, ny);
}

void draw_lightning(engine::World& world, double x1, double y1, double x2, double y2, bool branches, int colour) {
  constexpr int kWhite = 0xFFFFFF;
  constexpr double kBreakChance = 0.06;   // per whole pixel of length
  constexpr double kJitter = 7;           // px, each axis
  constexpr double kBranchChance = 0.15;  // per segment
  auto& g = world.gfx();
  auto& rng = world.effectsRng();
  const double dir = engine::pointDirection(x1, y1, x2, y2);
  const double length = engine::pointDistance(x1, y1, x2, y2);
  // The loop below ends only when d reaches the length, which it never would for an infinite or
  // NaN one.
  if (!std::isfinite(length)) return;

  std::vector<double> breaks{0};
  for (double d = 1;; d += 1) {
    if (rng.random(1) < kBreakChance) breaks.push_back(d);
    if (d >= length) break;
  }
  breaks.push_back(length);

  double prevJx = 0, prevJy = 0;  // the first segment starts exactly at (x1, y1)
  for (std::size_t k = 0; k + 1 < breaks.size(); ++k) {
    const double jx = rng.randomRange(-kJitter, kJitter), jy = rng.randomRange(-kJitter, kJitter);
    // Each segment starts with the jitter its predecessor ended with, so the line stays joined.
    const double sx = x1 + engine::lengthdirX(breaks[k], dir) + prevJx;
    const double sy = y1 + engine::lengthdirY(breaks[k], dir) + prevJy;
    const double ex = x1 + engine::lengthdirX(breaks[k + 1], dir) + jx;
    const double ey = y1 + engine::lengthdirY(breaks[k + 1], dir) + jy;
    if (branches && rng.random(1) < kBranchChance) {
      const double len = rng.randomRange(5, 30);
      const double off = rng.irandom(1) == 0 ? rng.randomRange(-45, -25) : rng.randomRange(25, 45);
      // Drawn before this segment's own lines, which set alpha and colour afresh afterwards;
      // passing false stops the recursion at one level.
      draw_lightning(world, sx, sy, sx + engine::lengthdirX(len, dir + off), sy + engine::lengthdirY(len, dir + off),
                     false, colour);
    }
    const double w = rng.randomRange(0.1, 1);
    g.setAlpha(0.1);
    g.setColour(colour);
    // The faint wide lines overlap, so the glow grows stronger toward the core.
    g.drawLine(sx, sy, ex, ey, w + 5);
    g.setColour(kWhite);
    g.drawLine(sx, sy, ex, ey, w + 3);
    g.drawLine(sx, sy, ex, ey, w + 1);
    g.setAlpha(1);
    g.drawLine(sx, sy, ex, ey, w);
    prevJx = jx;
    prevJy = jy;
  }

  if (branches) {
    const double s = rng.randomRange(1, 2);
    g.setAlpha(0.1);
    g.setColour(colour);
    for (double extra : {2.5, 1.5, 0.5}) g.drawCircle(x1, y1, s + extra, false);
    g.setAlpha(1);
    g.setColour(kWhite);
    g.drawCircle(x1, y1, s, false);
  }
  g.setAlpha(1);
}

}  // namespace quorvel
