#pragma once
// Where a tile's instance stands: Tiled's flip bits, the named points of a tile (object alignment)
// and the placement that draws an instance's sprite over the pixels Tiled draws its tile on.
#include <cstdint>
#include <string>

#include "engine/core/room.h"

namespace engine::rooms::tiled {

// Tiled keeps a tile's flips in the top bits of its gid.
constexpr std::uint32_t kFlipH = 0x80000000u, kFlipV = 0x40000000u, kFlipD = 0x20000000u;
constexpr std::uint32_t kGidMask = 0x0FFFFFFFu;  // also drops the hexagonal-rotation bit

// A point of a tile as fractions of its size, from its top-left corner.
struct Frac {
  double x = 0, y = 0;
};

// The point of a tile an object alignment names ("topleft", "center", ...); false for none.
bool alignmentFrac(const std::string& a, Frac& out);

// v, with -0 made 0 (so a placement never shows "-0").
double noNegativeZero(double v);

// Places an instance for a tile that Tiled draws with the point `anchor` of its image at
// (px, py), stretched to w x h, flipped by `flags` and then turned `rotCw` degrees clockwise
// about that point. The instance gets the rotation and scale that draw its sprite (the tile's
// image, with the tileset's origin) over the same pixels, and stands where that origin lands.
void placeTile(PlacedInstance& pi, double px, double py, double w, double h, double rotCw, std::uint32_t flags,
               Frac anchor, Frac origin, double tw, double th);

}  // namespace engine::rooms::tiled
