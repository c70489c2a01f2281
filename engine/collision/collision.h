#pragma once
// Collision questions for game code. All of them see active instances only, and a kind stands
// for itself and all its descendants (kAll for every kind). An instance never meets itself, and
// an instance without a mask is found by nothing and finds nothing.
//
// "Precise" questions test the masks' exact shapes; the others test bounding boxes. What a shape
// covers, how fractional positions land on pixels and when two shapes meet: engine/collision/shape.h.
//
//   if (collision::placeMeeting<oParSolid>(world, *this, x, y + 1)) ...      // a solid 1 px below
//   if (auto* b = collision::instancePlace<oPushBlock>(world, *this, x + s, y)) b->h = h;
#include <vector>

#include "engine/collision/index.h"
#include "engine/core/world.h"

namespace engine::collision {

// --- "my mask at (x, y)": the caller's mask placed at (x, y) instead of where it stands ---
// Whether it meets an instance of kind k other than `except`.
bool placeMeeting(World& w, const Instance& self, double x, double y, KindId k, const Instance* except = nullptr);
// The first such instance in creation order, or nullptr.
Instance* instancePlace(World& w, const Instance& self, double x, double y, KindId k,
                        const Instance* except = nullptr);
// Every such instance, in creation order.
std::vector<Instance*> instancePlaceList(World& w, const Instance& self, double x, double y, KindId k,
                                         const Instance* except = nullptr);
// Whether a's mask moved by (dx, dy) meets b's mask where b stands (false when b is inactive).
bool instanceMeets(World& w, const Instance& a, double dx, double dy, const Instance& b);

// --- points, rectangles and circles; `notme` is left out (pass the caller) ---
// The first instance of k whose mask (precise) or box holds the point.
Instance* collisionPoint(World& w, double x, double y, KindId k, bool precise, const Instance* notme = nullptr);
// The rectangle is the pixels from the one holding (x1, y1) to the one holding (x2, y2).
Instance* collisionRectangle(World& w, double x1, double y1, double x2, double y2, KindId k, bool precise,
                             const Instance* notme = nullptr);
std::vector<Instance*> collisionRectangleList(World& w, double x1, double y1, double x2, double y2, KindId k,
                                              bool precise, const Instance* notme = nullptr);
// The disc of radius r round (x, y); a radius of 0 or less asks about the point.
Instance* collisionCircle(World& w, double x, double y, double r, KindId k, bool precise,
                          const Instance* notme = nullptr);
// Whether the point lies in some instance of kind a and in no instance of kind b (boxes unless
// precise): "blocks a ray" for a = solids, b = the solids that rays pass.
bool pointInKindButNot(World& w, double x, double y, KindId a, KindId b, bool precise = false);

// --- distances between bounding boxes, their edges taken as numbers (0 when they share a pixel,
// 1 for boxes side by side); an instance without a mask counts as its point (x, y) ---
double boxGap(World& w, const Instance& a, const Instance& b);
// To the nearest active instance of kind k other than a; infinity when there is none.
double boxGap(World& w, const Instance& a, KindId k);
// From a's box to the point; 0 when the point lies within the box's edges.
double boxToPoint(World& w, const Instance& a, double x, double y);

// Moves `self` one pixel at a time in `direction` (degrees) until the next pixel would meet kind
// k, for at most maxDistance pixels (1000 when maxDistance <= 0, never more than 100000; a
// fraction left over is a last, shorter step). An instance that already meets k does not move.
// Answers whether it stopped at a contact.
bool moveContact(World& w, Instance& self, double direction, double maxDistance, KindId k);

// The world's shape of an instance's mask where it stands, and its bounding box.
inline Shape shapeOf(World& w, const Instance& i) { return index(w).shapeOf(i); }
inline BBox bboxOf(World& w, const Instance& i) { return w.bbox(i); }

// --- the same with the kind given as a type ---
template <class K>
bool placeMeeting(World& w, const Instance& self, double x, double y, const Instance* except = nullptr) {
  return placeMeeting(w, self, x, y, w.kinds().id<K>(), except);
}
template <class K>
K* instancePlace(World& w, const Instance& self, double x, double y, const Instance* except = nullptr) {
  return static_cast<K*>(instancePlace(w, self, x, y, w.kinds().id<K>(), except));
}
template <class K>
std::vector<Instance*> instancePlaceList(World& w, const Instance& self, double x, double y,
                                         const Instance* except = nullptr) {
  return instancePlaceList(w, self, x, y, w.kinds().id<K>(), except);
}
template <class K>
K* collisionPoint(World& w, double x, double y, bool precise, const Instance* notme = nullptr) {
  return static_cast<K*>(collisionPoint(w, x, y, w.kinds().id<K>(), precise, notme));
}
template <class K>
K* collisionRectangle(World& w, double x1, double y1, double x2, double y2, bool precise,
                      const Instance* notme = nullptr) {
  return static_cast<K*>(collisionRectangle(w, x1, y1, x2, y2, w.kinds().id<K>(), precise, notme));
}
template <class K>
K* collisionCircle(World& w, double x, double y, double r, bool precise, const Instance* notme = nullptr) {
  return static_cast<K*>(collisionCircle(w, x, y, r, w.kinds().id<K>(), precise, notme));
}
template <class K>
double boxGap(World& w, const Instance& a) {
  return boxGap(w, a, w.kinds().id<K>());
}
template <class K>
bool moveContact(World& w, Instance& self, double direction, double maxDistance) {
  return moveContact(w, self, direction, maxDistance, w.kinds().id<K>());
}

}  // namespace engine::collision
