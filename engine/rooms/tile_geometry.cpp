#include "engine/rooms/tile_geometry.h"

#include <cmath>
#include <map>

namespace engine::rooms::tiled {

bool alignmentFrac(const std::string& a, Frac& out) {
  static const std::map<std::string, Frac> kAlign = {
      {"topleft", {0, 0}},      {"top", {0.5, 0}},    {"topright", {1, 0}},
      {"left", {0, 0.5}},       {"center", {0.5, 0.5}}, {"right", {1, 0.5}},
      {"bottomleft", {0, 1}},   {"bottom", {0.5, 1}}, {"bottomright", {1, 1}},
  };
  auto it = kAlign.find(a);
  if (it == kAlign.end()) return false;
  out = it->second;
  return true;
}

namespace {

// Exact sine and cosine at multiples of 90 degrees, so quarter turns land on whole pixels.
void sinCosDeg(double deg, double& s, double& c) {
  double q = deg / 90.0;
  if (q == std::floor(q)) {
    long long k = static_cast<long long>(std::fmod(q, 4.0));
    if (k < 0) k += 4;
    static const double kS[4] = {0, 1, 0, -1}, kC[4] = {1, 0, -1, 0};
    s = kS[k];
    c = kC[k];
    return;
  }
  double r = deg * 3.14159265358979323846 / 180.0;
  s = std::sin(r);
  c = std::cos(r);
}

// Clockwise rotation on screen (y down) of (u, v) by `deg`.
void rotateCw(double deg, double u, double v, double& ox, double& oy) {
  double s, c;
  sinCosDeg(deg, s, c);
  ox = u * c - v * s;
  oy = u * s + v * c;
}

}  // namespace

double noNegativeZero(double v) { return v == 0 ? 0.0 : v; }

void placeTile(PlacedInstance& pi, double px, double py, double w, double h, double rotCw, std::uint32_t flags,
               Frac anchor, Frac origin, double tw, double th) {
  // The flips as a quarter turn after a mirror: Tiled flips the diagonal first, then
  // horizontally, then vertically.
  double theta = 0, sx = 1, sy = 1;
  const bool fd = flags & kFlipD;
  if (fd) theta = 90, sy = -1;  // a diagonal flip is a quarter turn of a vertical mirror
  if (flags & kFlipH) theta = -theta, sx = -sx;
  if (flags & kFlipV) theta = -theta, sy = -sy;
  if (fd && sx < 0 && sy < 0) theta += 180, sx = sy = 1;  // two mirrors make a half turn
  const double kx = w / tw, ky = h / th;
  const double total = rotCw + theta;
  // Centre of the drawn image (flips keep it in place).
  double cx, cy;
  rotateCw(rotCw, (0.5 - anchor.x) * w, (0.5 - anchor.y) * h, cx, cy);
  cx += px;
  cy += py;
  // The origin, from the image centre, through the same scale, mirror and turn.
  double ox, oy;
  rotateCw(total, sx * kx * (origin.x - 0.5) * tw, sy * ky * (origin.y - 0.5) * th, ox, oy);
  pi.x = noNegativeZero(cx + ox);
  pi.y = noNegativeZero(cy + oy);
  double angle = noNegativeZero(-total);
  if (fd) {  // a turn made of flips: the shortest form
    angle = std::fmod(angle, 360.0);
    if (angle <= -180) angle += 360;
    if (angle > 180) angle -= 360;
    angle = noNegativeZero(angle);
  }
  if (angle != 0) pi.angle = angle;
  if (sx * kx != 1) pi.xscale = sx * kx;
  if (sy * ky != 1) pi.yscale = sy * ky;
}

}  // namespace engine::rooms::tiled
