#pragma once
// Collision shapes in room space: what an instance's mask covers once it is placed, scaled and
// turned, and the exact tests between shapes and points.
//
// Rules (one set for every query):
// - A shape is an area. Two shapes meet when they share some area; shapes that only touch along an
//   edge or at a corner do not meet.
// - A mask that is not turned, or turned by a multiple of 90 degrees, is snapped to whole pixels:
//   each edge of its box (position + (mask edge - origin) x scale) is rounded to the nearest whole
//   number, halves up. It then covers the pixels left..right and top..bottom (inclusive edges,
//   right = left + width - 1 when unscaled). Slopes and discs in such a mask fill that snapped box.
// - A mask turned by any other angle is an exact oriented box (or triangle, or ellipse) at the
//   real position, not snapped; its bounding box is the whole pixels its area reaches into.
// - A point (px, py) lies in a shape when it is inside, or on an edge that faces left or up; so a
//   point lies in a snapped box exactly when floor(px) is one of its columns and floor(py) one of
//   its rows.
#include <cstdint>

#include "engine/core/world.h"

namespace engine::collision {

struct Shape {
  enum class Type : std::uint8_t { None, Box, Polygon, Ellipse };
  struct Polygon {
    int n;  // 3 or 4 corners, in order round the outline
    double x[4], y[4];
  };
  struct Ellipse {
    double cx, cy;              // centre
    double m00, m01, m10, m11;  // takes the unit disc onto it (columns are the half-axes)
    double i00, i01, i10, i11;  // its inverse
  };

  Type type = Type::None;
  BBox box;  // whole-pixel bounding box, inclusive edges; for Box it is the shape itself
  union {
    Polygon poly;  // when type is Polygon
    Ellipse ell;   // when type is Ellipse
  };

  // Only the type and the box are set here: the makers fill the geometry of their type, and
  // questions are asked often enough that clearing it every time shows.
  Shape() {}
  bool none() const { return type == Type::None; }
};

// The mask of `inst` (its mask_index, else its sprite_index; its frame, scales and angle) placed
// at (x, y). None when the sprite has no mask, the frame's box is empty or it is scaled to nothing.
Shape maskShape(const Assets& assets, const Instance& inst, double x, double y);
inline Shape maskShape(const Assets& assets, const Instance& inst) {
  return maskShape(assets, inst, inst.x.get(), inst.y.get());
}

// For a mask that is an unturned box: its edges as offsets from the instance's position (the box
// at (x, y) is boxAt(x, y, ...) of them). False for any other mask.
bool boxOffsets(const Assets& assets, const Instance& inst, double& left, double& top, double& right,
                double& bottom);
Shape boxAt(double x, double y, double left, double top, double right, double bottom);

// The pixels left..right by top..bottom (inclusive edges).
Shape boxShape(int left, int top, int right, int bottom);
inline Shape boxShape(const BBox& b) { return b.none ? Shape{} : boxShape(b.left, b.top, b.right, b.bottom); }
// The pixels from the one holding (x1, y1) to the one holding (x2, y2), corners in any order.
Shape rectShape(double x1, double y1, double x2, double y2);
// The disc of radius r round (x, y); None for r <= 0.
Shape discShape(double x, double y, double r);

// The same shape moved by (dx, dy) as it is, without snapping it to pixels again (a box moved by a
// fraction becomes a polygon).
Shape translated(const Shape& s, double dx, double dy);

bool shapesMeet(const Shape& a, const Shape& b);
bool shapeHoldsPoint(const Shape& s, double x, double y);

inline bool boxesMeet(const BBox& a, const BBox& b) {
  return !a.none && !b.none && a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace engine::collision
