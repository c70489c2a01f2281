/*
 * Answers overlap questions by packing a mask, rectangle, disc or point with its filters into a
 * probe and handing that to the world's index. Distances between boxes skip the index and compare
 * bounding boxes directly. moveContact builds on placeMeeting, testing a spot before it writes the
 * instance's position.
 */
#include "engine/collision/collision.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/mathutil.h"

namespace engine::collision {

namespace {

// The mask is placed at (x, y), not where self stands, so a move can be tested before it is made.
// Self is skipped, or it would meet itself at small offsets. The shape may come back empty, which
// callers check before they query.
Index::Probe maskProbe(World& w, const Instance& self, double x, double y, KindId k, const Instance* except) {
  Index::Probe p;
  p.shape = maskShape(w.assets(), self, x, y);
  p.kind = k;
  p.skip1 = &self;
  p.skip2 = except;
  return p;
}

Index::Probe pointProbe(double x, double y, KindId k, bool precise, const Instance* notme) {
  Index::Probe p;
  p.point = true;
  p.x = x;
  p.y = y;
  p.kind = k;
  p.precise = precise;
  p.skip1 = notme;
  return p;
}

// A box's edges as numbers; an instance without a mask is its point.
struct Edges {
  double l, t, r, b;
};
Edges edgesOf(World& w, const Instance& i) {
  BBox b = w.bbox(i);
  if (b.none) return {i.x.get(), i.y.get(), i.x.get(), i.y.get()};
  return {double(b.left), double(b.top), double(b.right), double(b.bottom)};
}

// Axes on which the boxes overlap or touch add 0, so overlapping boxes are 0 apart. A box 3 to the
// right of and 4 below the other gives hypot(3, 4) = 5.
double gap(const Edges& a, const Edges& b) {
  double dx = std::max({0.0, b.l - a.r, a.l - b.r});
  double dy = std::max({0.0, b.t - a.b, a.t - b.b});
  return std::hypot(dx, dy);
}

// A bound on one move-until-contact, so a runaway distance cannot stall the frame.
constexpr double kMaxContactDistance = 100000;

}  // namespace

bool placeMeeting(World& w, const Instance& self, double x, double y, KindId k, const Instance* except) {
  Index& ix = index(w);
  Index::Probe p = maskProbe(w, self, x, y, k, except);
  return !p.shape.none() && ix.any(p);
}

Instance* instancePlace(World& w, const Instance& self, double x, double y, KindId k, const Instance* except) {
  Index& ix = index(w);
  Index::Probe p = maskProbe(w, self, x, y, k, except);
  return p.shape.none() ? nullptr : ix.first(p);
}

std::vector<Instance*> instancePlaceList(World& w, const Instance& self, double x, double y, KindId k,
                                         const Instance* except) {
  std::vector<Instance*> out;
  Index& ix = index(w);
  Index::Probe p = maskProbe(w, self, x, y, k, except);
  if (!p.shape.none()) ix.all(p, out);
  return out;
}

// Only a is shifted by (dx, dy); b is tested where it stands. An inactive b, or a against itself,
// never meets.
bool instanceMeets(World& w, const Instance& a, double dx, double dy, const Instance& b) {
  if (&a == &b || !b.active()) return false;
  Index& ix = index(w);
  Shape sa = maskShape(w.assets(), a, a.x.get() + dx, a.y.get() + dy);
  return shapesMeet(sa, ix.shapeOf(b));
}

Instance* collisionPoint(World& w, double x, double y, KindId k, bool precise, const Instance* notme) {
  return index(w).first(pointProbe(x, y, k, precise, notme));
}

Instance* collisionRectangle(World& w, double x1, double y1, double x2, double y2, KindId k, bool precise,
                             const Instance* notme) {
  Index::Probe p;
  p.shape = rectShape(x1, y1, x2, y2);
  p.kind = k;
  p.precise = precise;
  p.skip1 = notme;
  return index(w).first(p);
}

std::vector<Instance*> collisionRectangleList(World& w, double x1, double y1, double x2, double y2, KindId k,
                                              bool precise, const Instance* notme) {
  std::vector<Instance*> out;
  Index::Probe p;
  p.shape = rectShape(x1, y1, x2, y2);
  p.kind = k;
  p.precise = precise;
  p.skip1 = notme;
  index(w).all(p, out);
  return out;
}

Instance* collisionCircle(World& w, double x, double y, double r, KindId k, bool precise, const Instance* notme) {
  // Written as a negation so that a NaN radius takes the point test too, along with zero and
  // negative ones.
  if (!(r > 0)) return collisionPoint(w, x, y, k, precise, notme);
  Index::Probe p;
  p.shape = discShape(x, y, r);
  p.kind = k;
  p.precise = precise;
  p.skip1 = notme;
  return index(w).first(p);
}

// Neither probe skips an instance, so one that counts as both kinds at the point makes the answer
// false.
bool pointInKindButNot(World& w, double x, double y, KindId a, KindId b, bool precise) {
  Index& ix = index(w);
  return ix.any(pointProbe(x, y, a, precise, nullptr)) && !ix.any(pointProbe(x, y, b, precise, nullptr));
}

double boxGap(World& w, const Instance& a, const Instance& b) { return gap(edgesOf(w, a), edgesOf(w, b)); }

// Stays infinite when there is no other active instance of the kind, so callers must be ready for
// that.
double boxGap(World& w, const Instance& a, KindId k) {
  double best = std::numeric_limits<double>::infinity();
  Edges ea = edgesOf(w, a);
  auto consider = [&](const Instance& o) {
    if (&o != &a && o.active()) best = std::min(best, gap(ea, edgesOf(w, o)));
  };
  if (k == kAll) {
    for (Instance* o : w.instances()) consider(*o);
  } else {
    for (Instance* o : w.all(k)) consider(*o);
  }
  return best;
}

// The point becomes a box of no size, so a point inside a's box is at distance 0.
double boxToPoint(World& w, const Instance& a, double x, double y) {
  Edges e = edgesOf(w, a);
  return gap(e, Edges{x, y, x, y});
}

bool moveContact(World& w, Instance& self, double direction, double maxDistance, KindId k) {
  // A NaN or infinite input would end up in the coordinates or upset the loop's comparisons. An
  // infinite distance is therefore refused, not capped.
  if (!std::isfinite(direction) || !std::isfinite(maxDistance)) return false;
  // Zero or less does not mean "stay put": it asks for the default reach of 1000.
  if (maxDistance <= 0) maxDistance = 1000;
  maxDistance = std::min(maxDistance, kMaxContactDistance);
  if (maskShape(w.assets(), self).none()) {
    // Nothing can stop a mask-less instance: it goes the whole way.
    self.x = self.x + lengthdirX(maxDistance, direction);
    self.y = self.y + lengthdirY(maxDistance, direction);
    return false;
  }
  // Already touching at the start counts as contact, and self does not move.
  if (placeMeeting(w, self, self.x, self.y, k)) return true;
  double ux = lengthdirX(1, direction), uy = lengthdirY(1, direction);
  // Straight moves stay on whole pixels: cos 90 is not quite 0 in floating point.
  if (std::fabs(ux) < 1e-12) ux = 0;
  if (std::fabs(uy) < 1e-12) uy = 0;
  // Each spot is worked out from the start point, not from the previous one, so rounding errors do
  // not pile up over a long move.
  const double x0 = self.x, y0 = self.y;
  double moved = 0;
  while (moved < maxDistance) {
    // The last step is cut to fit: a distance of 2.5 tests 1, 2 and then 2.5.
    double next = std::min(moved + 1.0, maxDistance);
    double nx = x0 + ux * next, ny = y0 + uy * next;
    // Returns before the position is written, so self rests on the last free spot, at most one
    // step short of the contact.
    if (placeMeeting(w, self, nx, ny, k)) return true;
    self.x = nx;
    self.y = ny;
    moved = next;
  }
  return false;
}

}  // namespace engine::collision
