#include "engine/motion/motion.h"

#include <cmath>
#include <unordered_map>

#include "engine/base/mathutil.h"
#include "engine/collision/collision.h"

namespace engine::motion {

namespace {

// Unit vector of a direction, with the straight ones exact.
void unit(double dir, double& ux, double& uy) {
  ux = lengthdirX(1, dir);
  uy = lengthdirY(1, dir);
  if (std::fabs(ux) < 1e-12) ux = 0;
  if (std::fabs(uy) < 1e-12) uy = 0;
}

// The heading of each instance's last potential step, so the next one turns smoothly.
struct PotentialMemory {
  struct Heading {
    double dir = 0, gx = 0, gy = 0;
    std::uint64_t frame = 0;
  };
  std::unordered_map<InstanceId, Heading> last;
};

// Reflects the motion (h, v) of `self`, free at (bx, by) and blocked one move ahead, about the
// surface it meets. The mover's own mask, exactly as it stands at (bx, by), is slid along the
// move without snapping it to pixels again, so the point of contact and the probes round it see
// the surfaces as they are.
bool reflect(World& w, Instance& self, KindId against, double bx, double by, double h, double v) {
  collision::Index& ix = collision::index(w);
  const collision::Shape start = collision::maskShape(w.assets(), self, bx, by);
  if (start.none()) return false;
  collision::Index::Probe probe;
  probe.kind = against;
  probe.skip1 = &self;
  auto blockedBy = [&](double dx, double dy) {
    probe.shape = collision::translated(start, dx, dy);
    return ix.any(probe);
  };
  if (blockedBy(0, 0)) return false;
  // Snapping may put the mask a fraction short of the surface: look up to a few moves ahead.
  double lo = 0, hi = 1;
  while (!blockedBy(h * hi, v * hi)) {
    if (hi >= 4) return false;
    lo = hi;
    hi += 1;
  }
  for (int it = 0; it < 40; ++it) {
    double mid = (lo + hi) / 2;
    (blockedBy(h * mid, v * mid) ? hi : lo) = mid;
  }
  // The blocked directions one pixel round the point of contact point into the surface.
  const double cx = h * lo, cy = v * lo;
  double sx = 0, sy = 0;
  for (int a = 0; a < 360; ++a) {
    double ux, uy;
    unit(a, ux, uy);
    if (blockedBy(cx + ux, cy + uy)) sx += ux, sy += uy;
  }
  double len = std::hypot(sx, sy);
  if (!(len > 1e-9)) return false;
  double nx = -sx / len, ny = -sy / len;
  double dot = h * nx + v * ny;
  if (!(dot < 0)) return false;
  double rh = h - 2 * dot * nx, rv = v - 2 * dot * ny;
  self.motionSet(pointDirection(0, 0, rh, rv), self.speed());
  return true;
}

}  // namespace

void moveTowards(Instance& self, double x, double y, double speed) {
  if (x != self.x || y != self.y) self.setDirection(pointDirection(self.x, self.y, x, y));
  self.setSpeed(speed);
}

bool bounce(World& w, Instance& self, KindId against, bool precise) {
  auto blocked = [&](double x, double y) { return collision::placeMeeting(w, self, x, y, against); };
  const double h = self.hspeed(), v = self.vspeed();
  if (h == 0 && v == 0) return false;
  double bx = self.x, by = self.y;
  if (blocked(bx, by)) {
    if (!blocked(bx - h, by - v)) {
      bx -= h;
      by -= v;
    } else if (!blocked(self.xprevious, self.yprevious)) {
      bx = self.xprevious;
      by = self.yprevious;
    } else {
      return false;
    }
  }
  if (!blocked(bx + h, by + v)) return false;

  auto simple = [&]() {
    bool flipH = h != 0 && blocked(bx + h, by);
    bool flipV = v != 0 && blocked(bx, by + v);
    if (!flipH && !flipV) flipH = flipV = true;  // only the diagonal is blocked: a corner
    self.setHspeed(flipH ? -h : h);
    self.setVspeed(flipV ? -v : v);
  };

  if (!precise) {
    simple();
  } else if (!reflect(w, self, against, bx, by, h, v)) {
    // Blocked all round, or no surface found: fall back to the axes.
    simple();
  }
  if (bx != self.x) self.x = bx;
  if (by != self.y) self.y = by;
  return true;
}

bool potentialStep(World& w, Instance& self, double gx, double gy, double stepSize, KindId avoid,
                   const PotentialSettings& settings) {
  if (!std::isfinite(gx) || !std::isfinite(gy) || !std::isfinite(stepSize) || stepSize <= 0) return false;
  const double px = self.x, py = self.y;
  const double dist = pointDistance(px, py, gx, gy);
  if (dist == 0) return true;
  auto freeAt = [&](double x, double y) { return !collision::placeMeeting(w, self, x, y, avoid); };
  // Free pixel by pixel along a straight line from where the instance stands.
  auto lineFree = [&](double ux, double uy, double from, double to) {
    for (double s = from; s < to;) {
      s = std::min(s + 1.0, to);
      if (!freeAt(px + ux * s, py + uy * s)) return false;
    }
    return true;
  };

  const double goalDir = pointDirection(px, py, gx, gy);
  if (dist <= stepSize) {
    double ux, uy;
    unit(goalDir, ux, uy);
    if (lineFree(ux, uy, 0, dist)) {
      self.x = gx;
      self.y = gy;
      w.ext<PotentialMemory>().last.erase(self.id());
      return true;
    }
  }

  auto& memory = w.ext<PotentialMemory>().last;
  if (memory.size() > 64) {
    for (auto it = memory.begin(); it != memory.end();)
      it = (!w.find(it->first) || it->second.frame + 1 < w.frameCount()) ? memory.erase(it) : std::next(it);
  }
  double heading = goalDir;
  auto remembered = memory.find(self.id());
  if (remembered != memory.end() && remembered->second.frame + 1 >= w.frameCount() &&
      std::fabs(remembered->second.gx - gx) < 0.5 && std::fabs(remembered->second.gy - gy) < 0.5)
    heading = remembered->second.dir;

  const double rot = settings.rotationStep > 0 ? settings.rotationStep : 10;
  const double aheadDist = std::min(std::max(settings.ahead, 1.0) * stepSize, dist);
  auto tryPass = [&](bool limitTurn, bool wantRoom, double& chosen) {
    for (int k = 0; k * rot <= 180.0 + 1e-9; ++k) {
      for (int sgn : {1, -1}) {
        if (k == 0 && sgn < 0) continue;
        double d = goalDir + sgn * k * rot;
        if (limitTurn && std::fabs(angleDifference(d, heading)) > settings.maxRotation + 1e-9) continue;
        double ux, uy;
        unit(d, ux, uy);
        if (!lineFree(ux, uy, 0, stepSize)) continue;
        if (wantRoom && aheadDist > stepSize) {
          // Room further on, sampled a step apart.
          bool room = true;
          for (double s = stepSize; s < aheadDist && room;) {
            s = std::min(s + stepSize, aheadDist);
            room = freeAt(px + ux * s, py + uy * s);
          }
          if (!room) continue;
        }
        chosen = d;
        return true;
      }
    }
    return false;
  };
  double d = 0;
  bool found = tryPass(true, true, d) || (settings.turnOnSpot && tryPass(false, true, d)) ||
               tryPass(true, false, d) || (settings.turnOnSpot && tryPass(false, false, d));
  if (!found) return false;
  double ux, uy;
  unit(d, ux, uy);
  self.x = px + ux * stepSize;
  self.y = py + uy * stepSize;
  auto& h = memory[self.id()];
  h.dir = std::fmod(d + 360.0, 360.0);
  h.gx = gx;
  h.gy = gy;
  h.frame = w.frameCount();
  return false;
}

}  // namespace engine::motion
