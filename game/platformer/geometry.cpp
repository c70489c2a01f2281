#include "game/platformer/geometry.h"

#include <cmath>

#include "engine/collision/collision.h"
#include "engine/core/mathutil.h"

namespace quorvel {

double cycle(double value, double min, double max) {
  const double range = max - min;
  if (range == 0) return min;
  const double r = std::fmod(value - min, range);
  return r < 0 ? r + max : r + min;
}

double angle_rotate(double angle, double target, double maxstep) {
  const double d = cycle(target - angle, -180, 180);
  return angle + engine::clampd(d, -maxstep, maxstep);
}

double angle_fix(double angle) {
  if (angle >= 0) return std::fmod(angle, 360.0);
  return 360.0 + std::fmod(angle, -360.0);
}

double angle_diff(double a, double b) {
  return std::fmod(std::fmod(a - b, 360.0) + 540.0, 360.0) - 180.0;
}

CircularStep Scr_CircularMove(engine::Instance& self, double cx, double cy, double r, double dAngle) {
  CircularStep s;
  s.dir_now = engine::pointDirection(cx, cy, self.x.get(), self.y.get());
  s.dir_new = std::fmod(s.dir_now + dAngle + 360.0, 360.0);
  self.x = cx + r * engine::dcos(s.dir_new);
  self.y = cy - r * engine::dsin(s.dir_new);
  return s;
}

double Scr_CollisionNormal(engine::Instance& self, double x, double y, engine::KindId kind, double rad, double res) {
  // Out-of-range sizes take the defaults (an endless radius or step would never finish).
  if (!(rad > 0) || !std::isfinite(rad)) rad = 4;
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
      if (i * i + j * j > rad * rad) continue;
      probe(i, j);
      probe(j, -i);
      probe(-i, -j);
      probe(-j, i);
    }
  }
  if (nx == 0 && ny == 0) return -1;
  return engine::pointDirection(0, 0, nx, ny);
}

}  // namespace quorvel
