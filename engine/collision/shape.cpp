#include "engine/collision/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/mathutil.h"

namespace engine::collision {

namespace {

// Positions and extents are kept well inside the range of int once rounded. Instances stand
// within kWorldLimit (1e8) of the origin, so their positions are never clamped here and a mask
// reaching up to 4e8 px from its instance is exact; only a question about a place beyond the
// world, or a mask scaled past that reach, is held at this edge.
constexpr double kFar = 5e8;
static_assert(kWorldLimit < kFar && kFar + kFar < 2147483647.0, "a position and an extent fit in an int together");

double clampFar(double v) { return std::clamp(v, -kFar, kFar); }
// floor for values well inside the range of int, without a library call.
int floorInt(double v) {
  int i = static_cast<int>(v);
  return v < i ? i - 1 : i;
}
// To the nearest whole number, halves up.
int snap(double v) { return floorInt(v + 0.5); }

// Whole pixels that an area spanning [lo, hi] reaches into.
void pixelSpan(double lo, double hi, int& first, int& last) {
  first = static_cast<int>(std::floor(lo));
  last = static_cast<int>(std::ceil(hi)) - 1;
  if (last < first) last = first;
}

void finishPolygonBox(Shape& s, bool snapped) {
  double minx = s.poly.x[0], maxx = s.poly.x[0], miny = s.poly.y[0], maxy = s.poly.y[0];
  for (int k = 1; k < s.poly.n; ++k) {
    minx = std::min(minx, s.poly.x[k]);
    maxx = std::max(maxx, s.poly.x[k]);
    miny = std::min(miny, s.poly.y[k]);
    maxy = std::max(maxy, s.poly.y[k]);
  }
  if (!(maxx > minx) || !(maxy > miny)) {
    s = Shape{};
    return;
  }
  s.box.none = false;
  if (snapped) {
    s.box.left = static_cast<int>(minx);
    s.box.right = static_cast<int>(maxx) - 1;
    s.box.top = static_cast<int>(miny);
    s.box.bottom = static_cast<int>(maxy) - 1;
  } else {
    pixelSpan(minx, maxx, s.box.left, s.box.right);
    pixelSpan(miny, maxy, s.box.top, s.box.bottom);
  }
}

bool makeEllipse(Shape& s, double cx, double cy, double ax, double ay, double bx, double by) {
  // Columns: half-axis a (ax, ay) and half-axis b (bx, by).
  double det = ax * by - bx * ay;
  if (!(std::fabs(det) > 1e-12)) return false;
  s.type = Shape::Type::Ellipse;
  s.ell.cx = cx;
  s.ell.cy = cy;
  s.ell.m00 = ax;
  s.ell.m10 = ay;
  s.ell.m01 = bx;
  s.ell.m11 = by;
  s.ell.i00 = by / det;
  s.ell.i01 = -bx / det;
  s.ell.i10 = -ay / det;
  s.ell.i11 = ax / det;
  double hx = std::hypot(ax, bx), hy = std::hypot(ay, by);
  s.box.none = false;
  pixelSpan(cx - hx, cx + hx, s.box.left, s.box.right);
  pixelSpan(cy - hy, cy + hy, s.box.top, s.box.bottom);
  return true;
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Corners of a shape as a polygon (boxes become four corners).
struct Poly {
  int n = 0;
  double x[4], y[4];
};
Poly asPoly(const Shape& s) {
  Poly p;
  if (s.type == Shape::Type::Box) {
    double l = s.box.left, t = s.box.top, r = s.box.right + 1.0, b = s.box.bottom + 1.0;
    p.n = 4;
    p.x[0] = l, p.y[0] = t;
    p.x[1] = r, p.y[1] = t;
    p.x[2] = r, p.y[2] = b;
    p.x[3] = l, p.y[3] = b;
  } else {
    p.n = s.poly.n;
    for (int k = 0; k < s.poly.n; ++k) p.x[k] = s.poly.x[k], p.y[k] = s.poly.y[k];
  }
  return p;
}

// True when some edge normal of `a` separates the two (touching counts as separated).
bool separatedBy(const Poly& a, const Poly& b) {
  for (int k = 0; k < a.n; ++k) {
    int j = (k + 1) % a.n;
    double nx = -(a.y[j] - a.y[k]), ny = a.x[j] - a.x[k];
    double amin = std::numeric_limits<double>::infinity(), amax = -amin, bmin = amin, bmax = -amin;
    for (int q = 0; q < a.n; ++q) {
      double d = nx * a.x[q] + ny * a.y[q];
      amin = std::min(amin, d), amax = std::max(amax, d);
    }
    for (int q = 0; q < b.n; ++q) {
      double d = nx * b.x[q] + ny * b.y[q];
      bmin = std::min(bmin, d), bmax = std::max(bmax, d);
    }
    if (amax <= bmin || bmax <= amin) return true;
  }
  return false;
}

bool polysMeet(const Poly& a, const Poly& b) { return !separatedBy(a, b) && !separatedBy(b, a); }

// Distance from the origin to the segment (ax, ay)-(bx, by), squared.
double segDist2(double ax, double ay, double bx, double by) {
  double dx = bx - ax, dy = by - ay;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp(-(ax * dx + ay * dy) / len2, 0.0, 1.0) : 0.0;
  double qx = ax + t * dx, qy = ay + t * dy;
  return qx * qx + qy * qy;
}

// Whether the open unit disc at the origin shares area with the convex polygon p.
bool unitDiscMeetsPoly(const Poly& p) {
  bool pos = false, neg = false;
  for (int k = 0; k < p.n; ++k) {
    int j = (k + 1) % p.n;
    double c = cross(p.x[j] - p.x[k], p.y[j] - p.y[k], -p.x[k], -p.y[k]);
    pos |= c > 0;
    neg |= c < 0;
  }
  if (!(pos && neg)) return true;  // the centre is inside or on the outline
  for (int k = 0; k < p.n; ++k) {
    int j = (k + 1) % p.n;
    if (segDist2(p.x[k], p.y[k], p.x[j], p.y[j]) < 1.0) return true;
  }
  return false;
}

// Distance from (y0, y1) (both >= 0) to the ellipse with semi-axes e0 >= e1 > 0, for a point
// outside it: the closest point solves a one-dimensional equation, found by bisection.
double distanceToEllipse(double e0, double e1, double y0, double y1) {
  if (y1 > 0) {
    if (y0 > 0) {
      double z0 = y0 / e0, z1 = y1 / e1;
      double g = z0 * z0 + z1 * z1 - 1;
      if (g <= 0) return 0;
      double r0 = (e0 / e1) * (e0 / e1);
      double n0 = r0 * z0;
      double s0 = z1 - 1, s1 = std::hypot(n0, z1) - 1, s = 0;
      for (int it = 0; it < 200; ++it) {
        s = (s0 + s1) / 2;
        if (s == s0 || s == s1) break;
        double ra = n0 / (s + r0), rb = z1 / (s + 1);
        double gs = ra * ra + rb * rb - 1;
        if (gs > 0) s0 = s;
        else if (gs < 0) s1 = s;
        else break;
      }
      double x0 = r0 * y0 / (s + r0), x1 = y1 / (s + 1);
      return std::hypot(x0 - y0, x1 - y1);
    }
    return std::max(0.0, y1 - e1);
  }
  double numer0 = e0 * y0, denom0 = e0 * e0 - e1 * e1;
  if (numer0 < denom0) {
    double xde0 = numer0 / denom0;
    double x0 = e0 * xde0, x1 = e1 * std::sqrt(std::max(0.0, 1 - xde0 * xde0));
    if (y0 <= e0 && (y0 / e0) * (y0 / e0) <= 1) return 0;  // on the axis inside
    return std::hypot(x0 - y0, x1);
  }
  return std::max(0.0, y0 - e0);
}

// Whether the open unit disc at the origin shares area with the ellipse c + M * unit disc.
bool unitDiscMeetsEllipse(double cx, double cy, double a, double b, double c, double d) {
  // M M^T = U S^2 U^T: the ellipse's own axes and half-lengths.
  double p = a * a + b * b, q = a * c + b * d, r = c * c + d * d;
  double mid = (p + r) / 2, rad = std::hypot((p - r) / 2, q);
  double l1 = mid + rad, l2 = std::max(0.0, mid - rad);
  double e0 = std::sqrt(l1), e1 = std::sqrt(l2);
  if (!(e1 > 0)) return false;
  double phi = 0.5 * std::atan2(2 * q, p - r);
  double ux = std::cos(phi), uy = std::sin(phi);
  // The origin seen from the ellipse's centre, in its own axes.
  double ox = -cx, oy = -cy;
  double y0 = std::fabs(ux * ox + uy * oy), y1 = std::fabs(-uy * ox + ux * oy);
  if ((y0 / e0) * (y0 / e0) + (y1 / e1) * (y1 / e1) <= 1) return true;
  return distanceToEllipse(e0, e1, y0, y1) < 1.0;
}

// A point moved into an ellipse's unit-disc space.
void toUnit(const Shape& e, double x, double y, double& ux, double& uy) {
  double dx = x - e.ell.cx, dy = y - e.ell.cy;
  ux = e.ell.i00 * dx + e.ell.i01 * dy;
  uy = e.ell.i10 * dx + e.ell.i11 * dy;
}

bool ellipseMeets(const Shape& e, const Shape& other) {
  if (other.type == Shape::Type::Ellipse) {
    double cx, cy;
    toUnit(e, other.ell.cx, other.ell.cy, cx, cy);
    // E^-1 * M_other
    double a = e.ell.i00 * other.ell.m00 + e.ell.i01 * other.ell.m10, c = e.ell.i00 * other.ell.m01 + e.ell.i01 * other.ell.m11;
    double b = e.ell.i10 * other.ell.m00 + e.ell.i11 * other.ell.m10, d = e.ell.i10 * other.ell.m01 + e.ell.i11 * other.ell.m11;
    // Columns (a, b) and (c, d); unitDiscMeetsEllipse takes rows of M.
    return unitDiscMeetsEllipse(cx, cy, a, c, b, d);
  }
  Poly p = asPoly(other);
  for (int k = 0; k < p.n; ++k) toUnit(e, p.x[k], p.y[k], p.x[k], p.y[k]);
  return unitDiscMeetsPoly(p);
}

// On an edge: counts when the edge faces left, or faces straight up.
bool topLeft(double nx, double ny) { return nx < 0 || (nx == 0 && ny < 0); }

}  // namespace

Shape maskShape(const Assets& assets, const Instance& inst, double x, double y) {
  SpriteId sid = inst.mask_index != kNoSprite ? inst.mask_index.get() : inst.sprite_index.get();
  const SpriteDef* d = assets.spriteDef(sid);
  if (!d || d->mask == MaskShape::None) return {};
  double fi = inst.image_index;
  int frame = std::isfinite(fi) ? floorInt(std::clamp(fi, -1e9, 1e9)) : 0;
  PixelBox pb = d->maskBox(frame);
  if (pb.empty()) return {};
  double xs = inst.image_xscale, ys = inst.image_yscale, ang = inst.image_angle;
  if (!std::isfinite(xs) || !std::isfinite(ys) || !std::isfinite(ang) || !std::isfinite(x) || !std::isfinite(y))
    return {};
  // The common case: an unturned box.
  if (ang == 0 && d->mask == MaskShape::Box) {
    double l = (pb.left - d->xorig) * xs, r = (pb.right + 1 - d->xorig) * xs;
    double t = (pb.top - d->yorig) * ys, b = (pb.bottom + 1 - d->yorig) * ys;
    if (xs < 0) std::swap(l, r);
    if (ys < 0) std::swap(t, b);
    if (std::fabs(x) < kFar && std::fabs(y) < kFar && l > -kFar && r < kFar && t > -kFar && b < kFar)
      return boxAt(x, y, l, t, r, b);
  }
  x = clampFar(x);
  y = clampFar(y);
  // Local corners (origin taken off, scaled): top-left, top-right, bottom-right, bottom-left.
  double l = clampFar((pb.left - d->xorig) * xs), r = clampFar((pb.right + 1 - d->xorig) * xs);
  double t = clampFar((pb.top - d->yorig) * ys), b = clampFar((pb.bottom + 1 - d->yorig) * ys);
  double lu[4] = {l, r, r, l}, lv[4] = {t, t, b, b};

  // Turned counterclockwise on screen (y down): X = x + u cos + v sin, Y = y - u sin + v cos.
  double a = std::fmod(ang, 360.0);
  if (a < 0) a += 360.0;
  double quarter = a / 90.0;
  double nearest = std::round(quarter);
  bool aligned = std::fabs(quarter - nearest) < 1e-9;
  double c, s;
  if (aligned) {
    static const double kCos[4] = {1, 0, -1, 0}, kSin[4] = {0, 1, 0, -1};
    int k = static_cast<int>(nearest) % 4;
    c = kCos[k];
    s = kSin[k];
  } else {
    c = dcos(a);
    s = dsin(a);
  }
  double X[4], Y[4];
  for (int k = 0; k < 4; ++k) {
    X[k] = x + lu[k] * c + lv[k] * s;
    Y[k] = y - lu[k] * s + lv[k] * c;
    if (aligned) X[k] = snap(X[k]), Y[k] = snap(Y[k]);
  }

  Shape out;
  switch (d->mask) {
    case MaskShape::Box:
      if (aligned) {
        int L = static_cast<int>(std::min({X[0], X[1], X[2], X[3]}));
        int R = static_cast<int>(std::max({X[0], X[1], X[2], X[3]}));
        int T = static_cast<int>(std::min({Y[0], Y[1], Y[2], Y[3]}));
        int B = static_cast<int>(std::max({Y[0], Y[1], Y[2], Y[3]}));
        if (R <= L || B <= T) return {};
        return boxShape(L, T, R - 1, B - 1);
      }
      out.type = Shape::Type::Polygon;
      out.poly.n = 4;
      for (int k = 0; k < 4; ++k) out.poly.x[k] = X[k], out.poly.y[k] = Y[k];
      finishPolygonBox(out, false);
      return out;
    case MaskShape::Triangle: {
      // The right angle sits at the slope's corner; the other two corners are its neighbours.
      int corner = 2;  // bottom-right
      switch (d->slope) {
        case SlopeCorner::TopLeft: corner = 0; break;
        case SlopeCorner::TopRight: corner = 1; break;
        case SlopeCorner::BottomRight: corner = 2; break;
        case SlopeCorner::BottomLeft: corner = 3; break;
      }
      int order[3] = {(corner + 3) % 4, corner, (corner + 1) % 4};
      out.type = Shape::Type::Polygon;
      out.poly.n = 3;
      for (int k = 0; k < 3; ++k) out.poly.x[k] = X[order[k]], out.poly.y[k] = Y[order[k]];
      finishPolygonBox(out, aligned);
      return out;
    }
    case MaskShape::Disc: {
      double cx = (X[0] + X[2]) / 2, cy = (Y[0] + Y[2]) / 2;
      if (!makeEllipse(out, cx, cy, (X[1] - X[0]) / 2, (Y[1] - Y[0]) / 2, (X[3] - X[0]) / 2, (Y[3] - Y[0]) / 2))
        return {};
      return out;
    }
    case MaskShape::None:
      break;
  }
  return {};
}

bool boxOffsets(const Assets& assets, const Instance& inst, double& left, double& top, double& right,
                double& bottom) {
  SpriteId sid = inst.mask_index != kNoSprite ? inst.mask_index.get() : inst.sprite_index.get();
  const SpriteDef* d = assets.spriteDef(sid);
  if (!d || d->mask != MaskShape::Box || inst.image_angle != 0) return false;
  double fi = inst.image_index;
  PixelBox pb = d->maskBox(std::isfinite(fi) ? floorInt(std::clamp(fi, -1e9, 1e9)) : 0);
  double xs = inst.image_xscale, ys = inst.image_yscale;
  if (pb.empty() || !std::isfinite(xs) || !std::isfinite(ys)) return false;
  double l = (pb.left - d->xorig) * xs, r = (pb.right + 1 - d->xorig) * xs;
  double t = (pb.top - d->yorig) * ys, b = (pb.bottom + 1 - d->yorig) * ys;
  if (xs < 0) std::swap(l, r);
  if (ys < 0) std::swap(t, b);
  if (!(l > -kFar && r < kFar && t > -kFar && b < kFar)) return false;
  left = l, top = t, right = r, bottom = b;
  return true;
}

Shape boxAt(double x, double y, double left, double top, double right, double bottom) {
  if (!(std::fabs(x) < kFar && std::fabs(y) < kFar)) return {};
  int L = snap(x + left), R = snap(x + right), T = snap(y + top), B = snap(y + bottom);
  if (R <= L || B <= T) return {};
  return boxShape(L, T, R - 1, B - 1);
}

Shape boxShape(int left, int top, int right, int bottom) {
  Shape s;
  if (right < left || bottom < top) return s;
  s.type = Shape::Type::Box;
  s.box = BBox{left, top, right, bottom, false};
  return s;
}

Shape rectShape(double x1, double y1, double x2, double y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return {};
  int l = static_cast<int>(std::floor(clampFar(std::min(x1, x2))));
  int r = static_cast<int>(std::floor(clampFar(std::max(x1, x2))));
  int t = static_cast<int>(std::floor(clampFar(std::min(y1, y2))));
  int b = static_cast<int>(std::floor(clampFar(std::max(y1, y2))));
  return boxShape(l, t, r, b);
}

Shape discShape(double x, double y, double r) {
  Shape s;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(r) || r <= 0) return s;
  r = std::min(r, kFar);
  if (!makeEllipse(s, clampFar(x), clampFar(y), r, 0, 0, r)) return {};
  return s;
}

Shape translated(const Shape& s, double dx, double dy) {
  if (s.none() || !std::isfinite(dx) || !std::isfinite(dy)) return s.none() ? s : Shape{};
  dx = std::clamp(dx, -kFar, kFar);
  dy = std::clamp(dy, -kFar, kFar);
  if (s.type == Shape::Type::Box && dx == std::floor(dx) && dy == std::floor(dy))
    return boxShape(s.box.left + static_cast<int>(dx), s.box.top + static_cast<int>(dy),
                    s.box.right + static_cast<int>(dx), s.box.bottom + static_cast<int>(dy));
  Shape out;
  if (s.type == Shape::Type::Ellipse) {
    out = s;
    out.ell.cx += dx;
    out.ell.cy += dy;
    double hx = std::hypot(s.ell.m00, s.ell.m01), hy = std::hypot(s.ell.m10, s.ell.m11);
    pixelSpan(out.ell.cx - hx, out.ell.cx + hx, out.box.left, out.box.right);
    pixelSpan(out.ell.cy - hy, out.ell.cy + hy, out.box.top, out.box.bottom);
    return out;
  }
  Poly p = asPoly(s);
  out.type = Shape::Type::Polygon;
  out.poly.n = p.n;
  for (int k = 0; k < p.n; ++k) out.poly.x[k] = p.x[k] + dx, out.poly.y[k] = p.y[k] + dy;
  finishPolygonBox(out, false);
  return out;
}

bool shapesMeet(const Shape& a, const Shape& b) {
  if (a.none() || b.none() || !boxesMeet(a.box, b.box)) return false;
  if (a.type == Shape::Type::Box && b.type == Shape::Type::Box) return true;
  if (a.type == Shape::Type::Ellipse) return ellipseMeets(a, b);
  if (b.type == Shape::Type::Ellipse) return ellipseMeets(b, a);
  return polysMeet(asPoly(a), asPoly(b));
}

bool shapeHoldsPoint(const Shape& s, double x, double y) {
  switch (s.type) {
    case Shape::Type::None:
      return false;
    case Shape::Type::Box:
      return x >= s.box.left && x < s.box.right + 1.0 && y >= s.box.top && y < s.box.bottom + 1.0;
    case Shape::Type::Polygon: {
      // Orientation: positive signed area (y down) keeps the inside on the left of each edge.
      double area = 0;
      for (int k = 0; k < s.poly.n; ++k) {
        int j = (k + 1) % s.poly.n;
        area += cross(s.poly.x[k], s.poly.y[k], s.poly.x[j], s.poly.y[j]);
      }
      if (area == 0) return false;
      double sgn = area > 0 ? 1 : -1;
      for (int k = 0; k < s.poly.n; ++k) {
        int j = (k + 1) % s.poly.n;
        double dx = (s.poly.x[j] - s.poly.x[k]) * sgn, dy = (s.poly.y[j] - s.poly.y[k]) * sgn;
        double w = sgn * cross(s.poly.x[j] - s.poly.x[k], s.poly.y[j] - s.poly.y[k], x - s.poly.x[k], y - s.poly.y[k]);
        if (w < 0) return false;
        // The outward normal of an edge whose inside lies on its left is (dy, -dx).
        if (w == 0 && !topLeft(dy, -dx)) return false;
      }
      return true;
    }
    case Shape::Type::Ellipse: {
      double ux, uy;
      toUnit(s, x, y, ux, uy);
      double q = ux * ux + uy * uy;
      if (q < 1) return true;
      if (q > 1) return false;
      // On the outline: the outward normal in room space is M^-T u.
      double nx = s.ell.i00 * ux + s.ell.i10 * uy, ny = s.ell.i01 * ux + s.ell.i11 * uy;
      return topLeft(nx, ny);
    }
  }
  return false;
}

}  // namespace engine::collision
