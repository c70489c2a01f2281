#pragma once
// The plain hazards the level generator pads a level with between its configured pieces: kinds
// that need no parameter block, brought in chapter by chapter.
#include "engine/base/rng.h"
#include "level_canvas.h"

namespace level_gen {

// Spikes on the floor to jump over: 1 or 2 tiles of them.
inline Piece spikes(int n) {
  return {n + 4, [=](Level& L, int c0) {
            L.ground(c0, c0 + n + 3);
            for (int i = 0; i < n; ++i) L.add("Obj_Pinchos", X(c0 + 2 + i), kFloorY - 16);
            L.add("Obj_Coin", X(c0 + 2) + 16 * n, kFloorY - 72);
          }};
}

// A bottomless gap to jump.
inline Piece gap(int n) {
  return {n + 4, [=](Level& L, int c0) {
            L.ground(c0, c0 + 1);
            L.ground(c0 + n + 2, c0 + n + 3);
            L.add("Obj_Coin", X(c0 + 2) + 16 * n, kFloorY - 64);
          }};
}


// A filler piece for a chapter.
inline Piece filler(engine::Rng& rng, const Chapter& ch) {
  switch (rng.irandom(3)) {
    case 0: return spikes(1 + static_cast<int>(rng.irandom(1)));
    case 1: return gap(2 + static_cast<int>(rng.irandom(1)));
    case 2: return spikes(1);
    default: return spikes(2);
  }
  (void)ch;
}

}  // namespace level_gen
