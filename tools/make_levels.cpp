// Writes the level rooms from the level manifest and a set of hand-made pieces
// of level, chained left to right into a path with a checkpoint every few pieces.
//
// Usage: make_levels [--content DIR] [ROOM ...]   (default: every generated room of the manifest)
//
// Rules:
// - content/levels/manifest.json lists, room by room, the parameter blocks of the level in the
//   order the room creates them; every block becomes one placed instance, and the room writes
//   them first in the object layer (after the level controller), so a block's number in the
//   manifest is its instance's number among the configured ones.
// - Each block goes into a piece made for its kind (a saw pit, a line saw between markers, a
//   circle-saw arch, a dasher shaft, a crusher corridor, a gravity-flip run, a rail over a pit, a
//   push-block step, a gun with its targets, ...); consecutive blocks of one kind may share a
//   piece. A line saw whose track the manifest gives is laid where its track lies; the others
//   fill the path in the manifest's order.
// - Between pieces the path is plain floor at one height, or, in the shaped chapters, climbs by
//   stairs and drops to other heights (see Path); a checkpoint stands every few pieces;
//   the level is padded with the chapter's plain hazards to a length fitting its gold time.
// - Everything random is drawn from a stream seeded by the room name, so a run reproduces the
//   committed files byte for byte.
// - Terrain that a never-sleeping hazard or a push block touches is the plain block that never
//   sleeps, so the culling of far terrain cannot drop what they stand on or bounce off.
// - The rooms listed in content/levels/hand_made.txt (chapter 1, and any room polished by hand in
//   Tiled) are never written.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/rng.h"
#include "engine/core/world.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/platformer/controller.h"
#include "level_canvas.h"
#include "level_fillers.h"

namespace {

using namespace level_gen;

// -- plain path --------------------------------------------------------------------------------

// A checkpoint on three columns of floor: on the middle one, or on the last where what the piece
// before shoots comes down on the first two (a robot brought back there must live).
Piece checkpoint(bool clearOfShotsBefore) {
  const int at = clearOfShotsBefore ? 2 : 1;
  return {3,
          [=](Level& L, int c0) {
            L.ground(c0, c0 + 2);
            L.add("Obj_CheckPointOff", X(c0 + at), kFloorY - 32);
          },
          false};
}

// -- saws ----------------------------------------------------------------------------------------

// Static saws: a shallow pit lined with them, saws half sunk in the floor, or a low corridor with
// saws under its ceiling (no jumping there).
Piece staticSaws(std::vector<Block> saws, engine::Rng& rng, const Chapter& ch) {
  const int n = static_cast<int>(saws.size());
  const int variant = ch.number <= 2 ? static_cast<int>(rng.irandom(1)) : static_cast<int>(rng.irandom(2));
  if (variant == 0) {  // pit
    const int k = std::max(2, n);
    return {k + 4, [=](Level& L, int c0) {
              L.ground(c0, c0 + k + 3);
              L.hole(c0 + 2, c0 + k + 1, kFloorRow);
              L.fill(c0 + 2, c0 + k + 1, L.rows() - 2, L.rows() - 1, kBlock);
              const double bottom = X(L.rows() - 2);
              for (int i = 0; i < n; ++i) {
                const double x = X(c0 + 2) + (k * kTile) * (i + 0.5) / n;
                L.add(blockObj(saws[i], x, bottom));
              }
              L.add("Obj_Coin", X(c0 + 2) + 16 * k, kFloorY - 72);
            }};
  }
  if (variant == 1) {  // sunk in the floor, one to jump at a time
    const int w = 2 + n * 5;
    return {w, [=](Level& L, int c0) {
              L.ground(c0, c0 + w - 1);
              for (int i = 0; i < n; ++i) L.add(blockObj(saws[i], X(c0 + 3 + i * 5), kFloorY));
            }};
  }
  // A low corridor: the ceiling 64 px above the floor, a saw under it every third column.
  const int w = 4 + n * 3;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.fill(c0 + 1, c0 + w - 2, 0, kFloorRow - 3, kBlock);
            for (int i = 0; i < n; ++i) L.add(blockObj(saws[i], X(c0 + 3 + i * 3), kFloorY - 64));
            coins(L, c0 + 2, w - 4);
          }};
}

Obj marker(double x, double y) { return Obj{"Obj_SierraCollider", x, y}; }

// A saw running to and fro along the floor between two markers; a given track is laid where it
// lies.
Piece lineSawH(Block b, engine::Rng& rng, int atCol, double along = 0.5) {
  const bool pinned = b.pinned();
  double left, right;
  int c0 = atCol, w;
  if (pinned) {
    left = b.pinLeft();
    right = b.pinRight();
    c0 = static_cast<int>(std::floor(left / kTile)) - 2;
    w = static_cast<int>(std::ceil(right / kTile)) + 2 - c0 + 1;
  } else {
    const int len = 5 + static_cast<int>(rng.irandom(3));
    w = len + 4;
    left = X(c0 + 2);
    right = X(c0 + 2 + len);
    b.fields["p1"] = left;
    b.fields["p2"] = right;
  }
  const double y = kFloorY - 16;
  Piece p{w, [=](Level& L, int c) {
            // An unpinned track is drawn where the path put the piece.
            const double dx = pinned ? 0 : X(c - atCol);
            Block placed = b;
            if (!pinned) {
              placed.fields["p1"] = left + dx;
              placed.fields["p2"] = right + dx;
            }
            L.ground(c, c + w - 1);
            // A track longer than a screen and a half is cut in five by markers; its saws run in
            // the first, middle and last fifths, so a saw faster than the robot runs along a short
            // stretch and the fifths between are safe floor to wait on before the next jump.
            const bool cut = right - left > 1000;
            const double at = cut ? (2 * std::round((along * 5 - 0.5) / 2) + 0.5) / 5 : along;
            L.add(blockObj(placed, std::round(left + (right - left) * at + dx), y));
            L.add(marker(left + dx, y));
            L.add(marker(right + dx, y));
            if (cut)
              for (int k = 1; k < 5; ++k) L.add(marker(std::round(left + (right - left) * k / 5 + dx), y));
          }};
  if (pinned) p.pinCol = c0;
  return p;
}

// Saws running up and down across the path, each in its own column; a track reaching below the
// floor runs through a gap in it, which the robot jumps.
Piece lineSawsV(std::vector<Block> saws, engine::Rng& rng) {
  const int n = static_cast<int>(saws.size());
  std::vector<bool> given(saws.size());
  bool anyGiven = false;
  for (std::size_t i = 0; i < saws.size(); ++i) anyGiven = anyGiven || (given[i] = saws[i].fields.contains("p1"));
  for (auto& b : saws) {
    if (!b.fields.contains("p1")) {
      b.fields["p1"] = kFloorY - 16 - 96 - 32 * static_cast<int>(rng.irandom(2));
      b.fields["p2"] = kFloorY + 8;
    }
  }
  const int w = 3 + n * 4;
  Piece p{w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) {
              // A track of our own runs where the path is: its ends move down with the floor
              // (the saw and its markers move with everything placed).
              Block b = saws[i];
              if (!given[i] && L.base() != 0)
                for (const char* end : {"p1", "p2"}) b.fields[end] = b.fields[end].get<double>() + L.base() * kTile;
              const int col = c0 + 3 + i * 4;
              const double top = std::min(saws[i].fields["p1"].get<double>(), saws[i].fields["p2"].get<double>());
              const double bottom = std::max(saws[i].fields["p1"].get<double>(), saws[i].fields["p2"].get<double>());
              const double x = X(col) + 16;
              if (bottom > kFloorY + 8) L.hole(col, col);
              L.add(blockObj(b, x, std::round((top + bottom) / 2)));
              L.add(marker(x, top));
              L.add(marker(x, bottom));
            }
          }};
  p.fixedHeight = anyGiven;
  return p;
}

// A circle saw: a wide one arches out of the floor round a centre on it; a small one turns above
// a gap, where the robot's jump must miss it.
Piece circleSaw(Block b) {
  const double R = b.fields.value("R", 60.0);
  if (R >= 60) {
    const int span = static_cast<int>(std::ceil(2 * R / kTile));
    const int w = span + 6;
    return {w, [=](Level& L, int c0) {
              L.ground(c0, c0 + w - 1);
              L.add(blockObj(b, X(c0 + 3) + span * 16, kFloorY));
            }};
  }
  const int w = 8;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.hole(c0 + 3, c0 + 4);
            L.add(blockObj(b, X(c0 + 4), kFloorY - 40 - R));
          }};
}

// -- turrets and crawlers -------------------------------------------------------------------------

// A block that gives only a direction: a laser turret under a ceiling strip (keep running: its
// aim lags behind a moving robot), an eye on a ledge above the path, or a crawler round a block
// over spikes that must be jumped.
Piece directionOnly(Block b) {
  if (b.kind == "Obj_Laser") {
    // The turret sits at the top of a slot through a thick ceiling strip: the walls of the slot
    // stop its ray but in a narrow cone below, which a running robot crosses while the aim, lagging
    // behind a robot this near, points behind it. Only a robot that stops under the slot is hit.
    return {9, [=](Level& L, int c0) {
              L.ground(c0, c0 + 8);
              L.fill(c0 + 2, c0 + 6, kFloorRow - 8, kFloorRow - 5, kBlock);
              L.fill(c0 + 4, c0 + 4, kFloorRow - 7, kFloorRow - 5, kEmpty);
              L.add(blockObj(b, X(c0 + 4) + 16, X(kFloorRow - 7) + 6));
            }};
  }
  if (b.kind == "Obj_Enemy3") {
    return {10, [=](Level& L, int c0) {
              L.ground(c0, c0 + 9);
              L.fill(c0 + 3, c0 + 6, kFloorRow - 4, kFloorRow - 3, kBlockAwake);
              // It starts on the face that its heading runs along with the block on its right.
              const double d = std::fmod(std::fmod(b.fields.value("direction", 0.0), 360.0) + 360.0, 360.0);
              const double top = X(kFloorRow - 4), bottom = X(kFloorRow - 2), left = X(c0 + 3), right = X(c0 + 7);
              double x = left + 8, y = top - 8;                                          // along the top, rightward
              if (d >= 135 && d < 225) x = right - 8, y = bottom + 8;                    // along the bottom, leftward
              else if (d >= 45 && d < 135) x = left - 8, y = bottom - 8;                 // up the left face
              else if (d >= 225 && d < 315) x = right + 8, y = top + 8;                  // down the right face
              L.add(blockObj(b, x, y));
              L.add("Obj_Pinchos", X(c0 + 4), kFloorY - 16);
              L.add("Obj_Pinchos", X(c0 + 5), kFloorY - 16);
            }};
  }
  // An eye on a ledge.
  return {9, [=](Level& L, int c0) {
            L.ground(c0, c0 + 8);
            L.fill(c0 + 5, c0 + 6, kFloorRow - 4, kFloorRow - 4, kBlock);
            L.add(blockObj(b, X(c0 + 6), X(kFloorRow - 4) - 12));
            L.add("Obj_Pinchos", X(c0 + 3), kFloorY - 16);
          }};
}

// -- dashers --------------------------------------------------------------------------------------

bool horizontalBounce(const Block& b) {
  const double d = std::fmod(std::fmod(b.fields.value("direction", 0.0), 360.0) + 360.0, 360.0);
  const double turn = std::fabs(b.fields.value("AngleJump", 180.0));
  return (d == 0 || d == 180) && turn == 180;
}

// Dashers in one-column shafts across the path: a shaft runs from a pit under the floor to a
// ceiling block, with walls hanging round its top so the dasher turns back there; the robot jumps
// the shaft while the dasher is away. A dasher that only runs to and fro sideways gets a lane on
// the floor between two low walls instead, where the robot jumps it.
Piece dashers(std::vector<Block> ds) {
  const int n = static_cast<int>(ds.size());
  std::vector<int> widths;
  int w = 2;
  for (const auto& d : ds) {
    widths.push_back(horizontalBounce(d) ? 10 : 4);
    w += widths.back();
  }
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1, kBlockAwake);
            int c = c0 + 2;
            for (int i = 0; i < n; ++i) {
              const Block& d = ds[i];
              if (horizontalBounce(d)) {
                // Lane from c+1 to c+8 between walls at c and c+9.
                L.set(c, kFloorRow - 1, kBlockAwake);
                L.set(c + 9, kFloorRow - 1, kBlockAwake);
                const double sx = (d.fields.value("direction", 0.0) == 0) ? X(c + 1) : X(c + 7);
                L.add(blockObj(d, sx, kFloorY - 32));
              } else {
                const int s = c + 1;
                L.hole(s, s, kFloorRow);
                L.set(s, L.rows() - 1, kBlockAwake);
                L.fill(s - 1, s + 1, kFloorRow - 5, kFloorRow - 5, kBlockAwake);
                L.fill(s - 1, s - 1, kFloorRow - 4, kFloorRow - 3, kBlockAwake);
                L.fill(s + 1, s + 1, kFloorRow - 4, kFloorRow - 3, kBlockAwake);
                L.add(blockObj(d, X(s), X(kFloorRow - 4)));
              }
              c += widths[i];
            }
          }};
}

// -- crushers -------------------------------------------------------------------------------------

// Crushers hanging face down from the ceiling of a tall corridor. A crusher charges as soon as the
// robot is under it, so it hangs high: from there its face comes down to a running robot's height
// only after the robot, at full speed, has passed under; a robot that stops or turns under it is
// crushed. A low bump between two of them must be hopped without losing speed.
Piece crushers(std::vector<Block> cs) {
  const int n = static_cast<int>(cs.size());
  // Nine columns from one crusher to the next, the bump in the middle.
  const int w = 3 + (n - 1) * 9 + 3;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            // The ceiling's bottom 256 px above the floor: 208 px of fall to a robot's top, more
            // frames than the robot takes to run under the fastest crusher's 64 px.
            L.fill(c0 + 1, c0 + w - 2, 0, kFloorRow - 9, kBlock);
            for (int i = 0; i < n; ++i) {
              const int c = c0 + 2 + i * 9;
              // 64 wide and 32 tall facing down: its centre 16 below the ceiling.
              L.add(blockObj(cs[i], X(c + 1), X(kFloorRow - 8) + 16, 270));
              if (i + 1 < n) L.set(c + 5, kFloorRow - 1, kBlock);
            }
          }};
}

// -- guns -----------------------------------------------------------------------------------------

// A gun on the path and two walkers to try it on, penned between low walls.
Piece gun(Block b) {
  return {14, [=](Level& L, int c0) {
            L.ground(c0, c0 + 13, kBlockAwake);
            L.add(blockObj(b, X(c0 + 2) + 16, kFloorY - 20));
            L.set(c0 + 5, kFloorRow - 1, kBlockAwake);
            L.set(c0 + 12, kFloorRow - 1, kBlockAwake);
            L.add("Obj_Enemy0", X(c0 + 8), kFloorY);
            L.add("Obj_Enemy0", X(c0 + 10), kFloorY);
          }};
}

// -- movers ---------------------------------------------------------------------------------------

// A horizontal mover on a rail across a bottomless pit: a rail mover shuttles, a switch mover goes
// over while ridden.
Piece railOverPit(Block b) {
  const int pit = 7;
  const int w = pit + 4;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + 1);
            L.ground(c0 + 2 + pit, c0 + w - 1);
            L.fill(c0 + 2, c0 + 1 + pit, kFloorRow, kFloorRow, kRail);
            L.add(blockObj(b, X(c0 + 2), kFloorY));
            L.add("Obj_Coin", X(c0 + 2 + pit / 2), kFloorY - 40);
          }};
}

// A lift by a wall four blocks high: a vertical mover on a rail from a dip in the floor up to the
// top of the wall; the path runs on along the top and drops back down.
Piece lift(Block b) {
  const int w = 12;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + 1);
            // The dip the lift rests in, one row deep, and the rail above it.
            L.ground(c0 + 2, c0 + 3, kBlock, kFloorRow + 1);
            L.fill(c0 + 2, c0 + 2, kFloorRow - 5, kFloorRow, kRail);
            L.ground(c0 + 4, c0 + 8, kBlock, kFloorRow - 4);
            L.ground(c0 + 9, c0 + w - 1);
            L.add(blockObj(b, X(c0 + 2), kFloorY + 15));
            coins(L, c0 + 5, 3, X(kFloorRow - 4) - 24);
          }};
}

// A circle mover over a pit: it rises from the middle of the pit round a circle above it.
Piece circleMover(Block b) {
  const int pit = 5;
  const int w = pit + 4;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + 1);
            L.ground(c0 + 2 + pit, c0 + w - 1);
            L.add(blockObj(b, X(c0 + 2) + pit * 16, kFloorY - 8));
          }};
}

// -- push blocks ----------------------------------------------------------------------------------

// A small block pushed against a wall two blocks high is the step up; a large one pushed into a
// trench too wide to jump is the bridge. Spikes line the trench where the block does not land.
Piece pushBlock(Block b) {
  const int type = b.fields.value("Type", 0);
  const bool large = type == 1 || type == 3;
  if (!large) {
    const int w = 12;
    return {w, [=](Level& L, int c0) {
              L.ground(c0, c0 + 5, kBlockAwake);
              L.ground(c0 + 6, c0 + 8, kBlockAwake, kFloorRow - 2);
              L.ground(c0 + 9, c0 + w - 1, kBlockAwake);
              L.add(blockObj(b, X(c0 + 3) + 16, kFloorY));
            }};
  }
  const int trench = 6, w = trench + 8;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + 5, kBlockAwake);
            L.ground(c0 + 6, c0 + 5 + trench, kBlockAwake, kFloorRow + 2);
            L.ground(c0 + 6 + trench, c0 + w - 1, kBlockAwake);
            L.add(blockObj(b, X(c0 + 3), kFloorY));
            for (int i = 2; i < trench; ++i) L.add("Obj_Pinchos", X(c0 + 6 + i), kFloorY + 64 - 16);
          }};
}

// -- gravity --------------------------------------------------------------------------------------

// A gravity-flip run: a switch on the floor sends the robot to the ceiling, over a bottomless gap,
// and a switch hanging from the ceiling brings it down; switches of the side the robot already has
// stand on the way and do nothing.
Piece gravityRun(Block up, std::vector<Block> extraUps, std::vector<Block> down, std::vector<Block> extraDowns) {
  const int nUp = static_cast<int>(extraUps.size()), nDown = static_cast<int>(extraDowns.size());
  const int w = 16 + 2 * nUp + 2 * nDown;
  return {w, [=](Level& L, int c0) {
            const int ceilingRow = kFloorRow - 5;  // its bottom 128 px above the floor
            L.ground(c0, c0 + 3);
            L.ground(c0 + 10 + 2 * nUp, c0 + w - 1);
            L.fill(c0 + 1, c0 + 12 + 2 * nUp, 0, ceilingRow, kBlock);
            const double ceilingY = X(ceilingRow + 1);
            L.add(blockObj(up, X(c0 + 2), kFloorY - 32));
            for (int i = 0; i < nUp; ++i) L.add(blockObj(extraUps[i], X(c0 + 5 + 2 * i), ceilingY));
            for (const auto& d : down) L.add(blockObj(d, X(c0 + 11 + 2 * nUp), ceilingY));
            for (int i = 0; i < nDown; ++i) L.add(blockObj(extraDowns[i], X(c0 + 14 + 2 * nUp + 2 * i), kFloorY - 32));
            coins(L, c0 + 5, 3, ceilingY + 24);
          }};
}

// -- others ---------------------------------------------------------------------------------------

// An acid gun on a pillar at the end of a run, lobbing its blobs back along the path.
Piece acidGun(Block b) {
  const int w = 12;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.fill(c0 + 9, c0 + 9, kFloorRow - 2, kFloorRow - 1, kBlock);
            L.add(blockObj(b, X(c0 + 9) + 16, X(kFloorRow - 2) - 10));
          }};
}

Piece walker(Block b) {
  return {10, [=](Level& L, int c0) {
            L.ground(c0, c0 + 9, kBlockAwake);
            L.set(c0 + 1, kFloorRow - 1, kBlockAwake);
            L.set(c0 + 8, kFloorRow - 1, kBlockAwake);
            L.add(blockObj(b, X(c0 + 4), kFloorY));
          }};
}

// -- the room -------------------------------------------------------------------------------------

struct RoomPlan {
  std::string name;
  int chapter = 0, level = 0;
  std::vector<Block> blocks;
};

std::uint64_t nameSeed(const std::string& s) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

const char* kBackground[9] = {"", "#1a2333", "#1f2a22", "#2a1f2e", "#2e261a", "#1a2a2e", "#2e1a1e", "#23232e", "#151515"};

// Breaks the manifest's blocks into pieces, in order.
std::vector<Piece> piecesOf(const RoomPlan& room, engine::Rng& rng, int& rows) {
  Chapter ch{room.chapter};
  std::vector<Piece> out;
  const auto& bs = room.blocks;
  std::vector<bool> used(bs.size(), false);
  // The gravity switches make runs: the k-th "Up" with the k-th "Down", laid where that "Up"
  // comes; the "Up"s beyond the "Down"s join the first run (met on the ceiling, where they do
  // nothing) and the "Down"s beyond the "Up"s the last (met on the floor after it).
  struct GravityRunPlan {
    std::size_t down = 0;
    std::vector<std::size_t> extraUps, extraDowns;
  };
  std::map<std::size_t, GravityRunPlan> gravityRuns;
  {
    std::vector<std::size_t> ups, downs;
    for (std::size_t j = 0; j < bs.size(); ++j)
      if (bs[j].kind == "Obj_GravityChange") (bs[j].fields.value("Type", std::string()) == "Up" ? ups : downs).push_back(j);
    const std::size_t pairs = std::min(ups.size(), downs.size());
    if (pairs == 0 && (!ups.empty() || !downs.empty()))
      std::fprintf(stderr, "%s: gravity switches of one side only; they are left out\n", room.name.c_str());
    for (std::size_t k = 0; k < pairs; ++k) gravityRuns[ups[k]] = {downs[k], {}, {}};
    for (std::size_t k = pairs; k < ups.size() && pairs > 0; ++k) gravityRuns[ups[0]].extraUps.push_back(ups[k]);
    for (std::size_t k = pairs; k < downs.size() && pairs > 0; ++k) gravityRuns[ups[pairs - 1]].extraDowns.push_back(downs[k]);
  }
  auto blocksAt = [&](const std::vector<std::size_t>& at) {
    std::vector<Block> g;
    for (std::size_t j : at) g.push_back(bs[j]);
    return g;
  };
  for (std::size_t i = 0; i < bs.size(); ++i) {
    if (used[i]) continue;
    const Block& b = bs[i];
    used[i] = true;
    // Consecutive blocks of one kind that may share a piece, up to `most`.
    auto run = [&](auto same, int most) {
      std::vector<Block> g{b};
      for (std::size_t j = i + 1; j < bs.size() && static_cast<int>(g.size()) < most && same(bs[j]); ++j) {
        g.push_back(bs[j]);
        used[j] = true;
      }
      return g;
    };
    if (b.kind == "Obj_Sierra") {
      const std::string k = b.sawKind();
      if (k == "static") {
        const int most = 1 + static_cast<int>(rng.irandom(2));
        out.push_back(staticSaws(run([](const Block& o) { return o.kind == "Obj_Sierra" && o.sawKind() == "static"; }, most), rng, ch));
      } else if (k == "H") {
        // Saws sharing a given track start apart along it.
        int sharing = 0;
        for (std::size_t j = 0; j < i; ++j)
          if (bs[j].pinned() && b.pinned() && bs[j].pinLeft() == b.pinLeft() && bs[j].pinRight() == b.pinRight()) ++sharing;
        const double along[] = {0.5, 0.2, 0.8, 0.35, 0.65};
        out.push_back(lineSawH(b, rng, 0, along[sharing % 5]));
      } else if (k == "V") {
        auto g = run([](const Block& o) { return o.kind == "Obj_Sierra" && o.sawKind() == "V" && !o.fields.contains("p1"); }, 2);
        for (const auto& s : g)
          if (s.fields.contains("p1"))
            rows = std::max(rows, static_cast<int>(std::ceil(std::max(s.fields["p1"].get<double>(), s.fields["p2"].get<double>()) / kTile)) + 2);
        out.push_back(lineSawsV(g, rng));
      } else {
        out.push_back(circleSaw(b));
      }
    } else if (b.kind == "Obj_Laser" || b.kind == "Obj_Enemy3" || b.kind.rfind("Obj_Ojo", 0) == 0) {
      out.push_back(directionOnly(b));
    } else if (b.kind == "Obj_Enemy5") {
      out.push_back(dashers(run([](const Block& o) { return o.kind == "Obj_Enemy5"; }, 3)));
    } else if (b.kind == "Obj_Enemy8") {
      out.push_back(crushers(run([](const Block& o) { return o.kind == "Obj_Enemy8"; }, 3)));
    } else if (b.kind == "Obj_GunGive") {
      out.push_back(gun(b));
    } else if (b.kind == "oRailMoverH" || b.kind == "oSwitchMoverH") {
      out.push_back(railOverPit(b));
    } else if (b.kind == "oRailMoverV" || b.kind == "oSwitchMoverV") {
      out.push_back(lift(b));
    } else if (b.kind == "oCircleMover") {
      out.push_back(circleMover(b));
    } else if (b.kind == "oPushBlock") {
      out.push_back(pushBlock(b));
    } else if (b.kind == "Obj_GravityChange") {
      auto run = gravityRuns.find(i);
      if (run != gravityRuns.end())
        out.push_back(gravityRun(b, blocksAt(run->second.extraUps), blocksAt({run->second.down}),
                                 blocksAt(run->second.extraDowns)));
    } else if (b.kind == "Obj_AcidGun") {
      out.push_back(acidGun(b));
    } else if (b.kind == "Obj_Enemy0") {
      out.push_back(walker(b));
    } else {
      std::fprintf(stderr, "%s: block %d: no piece for kind %s\n", room.name.c_str(), b.index, b.kind.c_str());
    }
  }
  return out;
}

// -- the shape of a level ------------------------------------------------------------------------

// The most columns of floor left bare before a given saw track in a shaped level.
constexpr int kLongestBare = 12;

// The chapters whose levels climb and descend; the others keep one floor height between pieces.
bool shapedChapter(int chapter) { return chapter >= 2 && chapter <= 8; }

// Where a shaped level's path runs: its floor's depth below the top floor (in rows, 0 the top)
// and the depth it heads for. Between two pieces the path steps toward that depth: stairs up
// (a climb of one-row steps, the robot's jump clears one row, a tread a hop long) or, from
// chapter 3 on, now and then a one-way climb of two to four rows; a drop down (a ledge onto a
// floor two to five rows lower, spikes under the ledge where it drops three or more, so the robot
// must carry its run over them), or flat floor once there; then a new depth is drawn. Every third
// level of a chapter is a tall one: its path sweeps from the top to twelve rows down and back, a
// room over two screens tall; the others range over fewer rows.
class Path {
 public:
  // startOnTop: the level's first piece stands on the top floor.
  Path(const RoomPlan& room, int minRows, bool startOnTop) : rng_() {
    rng_.seed(nameSeed(room.name + "/shape"));
    tall_ = room.level % 3 == 0;
    oneWayClimbs_ = room.chapter >= 3;
    maxDepth_ = tall_ ? 12 : std::min(8, 3 + room.level / 2);
    rows_ = std::max(minRows, kBaseRows + maxDepth_);
    // A level opens gently: a chapter's first level and a tall one at the top (the first sweep
    // goes down), elsewhere anywhere in its range.
    depth_ = tall_ || room.level == 1 ? 0 : static_cast<int>(rng_.irandom(maxDepth_));
    // A level whose first piece needs the top floor starts there rather than climb to it at once.
    if (startOnTop) depth_ = 0;
    aim_ = nextAim();
  }
  int rows() const { return rows_; }
  int depth() const { return depth_; }
  void setTight(bool tight) { tight_ = tight; }
  // The widest a joint between two pieces gets.
  static constexpr int kMostWidth = 9;

  // Lays the joint from column c toward the aimed depth (or toward the top floor when the next
  // piece needs it) and answers the column after it; the level's base follows the floor. A quiet
  // joint leads to a piece that must be met on its own: it drops two rows at most, so no spikes
  // lie under its ledge.
  int join(Level& L, int c, bool toTop, bool quiet = false) {
    // The first joint is flat: the level's first challenge comes on its own.
    // A level whose pieces already fill its length changes height at every fourth joint only.
    const int n = joins_++;
    const int aim = toTop ? 0 : (n == 0 || (tight_ && n % 4 != 0)) ? depth_ : aim_;
    if (aim < depth_ && oneWayClimbs_ && depth_ - aim >= 2 && rng_.irandom(1) == 0) {
      // A one-way climb: strips stacked a row apart over three columns of the lower floor, the
      // top one level with the upper floor, whose face walls the climb in; the robot walks in under
      // them and hops up through one after another.
      const int up = std::min(depth_ - aim, 2 + static_cast<int>(rng_.irandom(2)));
      L.ground(c, c + 4);
      for (int k = 1; k <= up; ++k) L.fill(c + 2, c + 4, kFloorRow - k, kFloorRow - k, kOneWay);
      depth_ -= up;
      c += 5;
    } else if (aim < depth_) {  // stairs up, one row a step, three columns a tread (a hop each)
      const int steps = std::min(depth_ - aim, 1 + static_cast<int>(rng_.irandom(1)));
      L.ground(c, c);
      for (int k = 1; k <= steps; ++k) {
        L.setBase(depth_ - k);
        L.ground(c + 3 * k - 2, c + 3 * k);
      }
      depth_ -= steps;
      c += 3 * steps + 1;
    } else if (aim > depth_) {  // a drop onto a lower floor
      const int down = std::min(quiet ? 2 : aim - depth_, 2 + static_cast<int>(rng_.irandom(4)));
      depth_ += down;
      L.setBase(depth_);
      L.ground(c, c + 3);
      if (down >= 3) L.add("Obj_Pinchos", X(c), kFloorY - 16);
      c += 4;
    } else {
      L.ground(c, c + 1);
      c += 2;
    }
    L.setBase(depth_);
    if (depth_ == aim_) aim_ = nextAim();
    return c;
  }

 private:
  int nextAim() {
    if (tall_) return depth_ >= maxDepth_ / 2 ? 0 : maxDepth_;
    int a = depth_;
    while (std::abs(a - depth_) < 2) a = static_cast<int>(rng_.irandom(maxDepth_));
    return a;
  }
  engine::Rng rng_;
  bool tall_ = false, tight_ = false;
  bool oneWayClimbs_ = false;  // climbs of two rows or more may go up one-way strips
  int maxDepth_ = 0, rows_ = kBaseRows, depth_ = 0, aim_ = 0;
  int joins_ = 0;
};

// goldFromRecording: the level's gold time is taken from its own recording, so no designed time
// bounds its length.
json writeRoom(const RoomPlan& room, double goldSeconds, bool goldFromRecording) {
  engine::Rng rng;
  rng.seed(nameSeed(room.name));
  int rows = kBaseRows;
  std::vector<Piece> pieces = piecesOf(room, rng, rows);
  const Chapter ch{room.chapter};
  // A shaped level draws its ups and downs from a stream of their own, so the pieces and the
  // fillers are drawn as in a flat one.
  std::optional<Path> path;
  if (shapedChapter(room.chapter)) {
    const auto first = std::find_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.pinCol < 0; });
    path.emplace(room, rows, first != pieces.end() && first->fixedHeight);
    rows = path->rows();
  }
  Level L(rows);
  const int startDepth = path ? path->depth() : 0;
  L.setBase(startDepth);

  // Start: a wall, then the pad with the entrance door and the respawn point.
  L.fill(0, 0, 0, rows - 1, kBlock);
  L.ground(1, 4);
  int c = 5;
  int sinceCheckpoint = 0;
  // Length wanted: a run at full speed through a level this long takes about half its gold time.
  // At most 400 columns of it: the longest gold times would make a level of a thousand.
  // A shaped level is shorter: its climbs take time a flat run does not.
  const double share = shapedChapter(room.chapter) ? 0.4 : 0.45;
  const int wantCols = std::min(400, static_cast<int>(goldSeconds * kRunSpeed * share / kTile));
  // The pieces laid at given columns, in column order, and the others in the manifest's order.
  std::vector<Piece> pinned, loose;
  for (auto& p : pieces) (p.pinCol >= 0 ? pinned : loose).push_back(p);
  std::stable_sort(pinned.begin(), pinned.end(), [](const Piece& a, const Piece& b) { return a.pinCol < b.pinCol; });
  std::size_t nextLoose = 0, nextPinned = 0;
  int fillersLeft = std::max(0, (wantCols - 40) / 8);
  if (path) {
    // The configured pieces and their joints take their share of the length first; fillers
    // (about ten columns each with their joint) make up the rest.
    int need = 5;
    for (const Piece& p : pieces) need += p.width + 5;
    fillersLeft = std::max(0, (wantCols - need) / 10);
    // A level whose gold time follows its recording has no designed time to stay under: it gets
    // the fillers a flat level of its size has, so its chapter's new kinds show there even beside
    // long pieces, and it changes height at every joint.
    if (goldFromRecording) fillersLeft = std::max(fillersLeft, std::max(0, (wantCols - 40) / 8));
    path->setTight(need > wantCols && !goldFromRecording);
  }
  bool shotsComeDownHere = false;  // the piece laid last shoots onto the columns after it
  // The filler kinds shown so far in this level. From chapter 3 on a chapter's new kinds come as
  // fillers (chapter 2's is its saws, which the manifest places); the first of each is reached by
  // a quiet joint, so nothing else dangerous stands beside it.
  std::set<int> shown;
  auto lay = [&](const Piece& p) {
    if (sinceCheckpoint >= 3) {
      checkpoint(shotsComeDownHere).build(L, c);
      c += 3;
      sinceCheckpoint = 0;
    }
    if (path) {
      const bool quiet = room.chapter >= 3 && p.fillerKind >= 0 && p.bringsIn == room.chapter && shown.insert(p.fillerKind).second;
      c = path->join(L, c, false, quiet);
      while (p.fixedHeight && path->depth() > 0) c = path->join(L, c, true);
    } else {
      L.ground(c, c + 1);
      c += 2;
    }
    p.build(L, c);
    c += p.width;
    shotsComeDownHere = p.shootsPastItsEnd;
    if (p.hazard) ++sinceCheckpoint;
  };
  while (nextLoose < loose.size() || nextPinned < pinned.size() || c < wantCols) {
    const int pinAt = nextPinned < pinned.size() ? pinned[nextPinned].pinCol : 1 << 30;
    Piece p;
    bool have = false, isFiller = false;
    if (nextLoose < loose.size()) {
      // Spread the fillers among the pieces.
      isFiller = fillersLeft > 0 && nextLoose > 0 && rng.irandom(2) == 0;
      p = isFiller ? filler(rng, ch) : loose[nextLoose];
      have = true;
    } else if (c < wantCols || nextPinned < pinned.size()) {
      p = filler(rng, ch);
      have = isFiller = true;
    }
    // A piece that must stand on the top floor may need a climb of several joints first.
    const int joint = path ? Path::kMostWidth + (p.fixedHeight ? 3 * path->depth() : 0) : 2;
    if (have && c + joint + 3 + p.width <= pinAt) {
      if (!isFiller) {
        ++nextLoose;
      } else if (fillersLeft > 0) {
        --fillersLeft;
      }
      lay(p);
      continue;
    }
    if (nextPinned >= pinned.size()) break;
    const Piece& q = pinned[nextPinned++];
    // Neighbouring tracks may share their plain margins; anything more is a fault of the layout.
    const bool sameTrack = nextPinned >= 2 && pinned[nextPinned - 2].pinCol == q.pinCol;
    if (c > q.pinCol + 2 && !sameTrack)
      std::fprintf(stderr, "%s: a given saw track at column %d lies behind the path (column %d)\n", room.name.c_str(), q.pinCol, c);
    // A shaped level's joints are wide, so a filler may not fit before a given track: the floor
    // up to it gets a row of plain spikes where it would lie bare too long.
    while (path && q.pinCol - c > kLongestBare) {
      L.ground(c, c + 1);
      c += 2;
      const Piece s = spikes(std::clamp(q.pinCol - c - 7, 1, 3));
      s.build(L, c);
      c += s.width;
    }
    if (c < q.pinCol) L.ground(c, q.pinCol - 1);
    q.build(L, q.pinCol);
    c = std::max(c, q.pinCol + q.width);
    shotsComeDownHere = q.shootsPastItsEnd;
    ++sinceCheckpoint;
  }
  // End: the door and a wall.
  L.ground(c, c + 6);
  L.add("Obj_Door", X(c + 4), kFloorY);
  L.fill(c + 7, c + 7, 0, rows - 1, kBlock);
  c += 8;
  L.setBase(0);  // the grid is written as the room holds it

  const int cols = L.cols();
  json map;
  map["type"] = "map";
  map["version"] = "1.8";
  map["tiledversion"] = "1.8.2";
  map["orientation"] = "orthogonal";
  map["renderorder"] = "right-down";
  map["infinite"] = false;
  map["compressionlevel"] = -1;
  map["width"] = cols;
  map["height"] = rows;
  map["tilewidth"] = kTile;
  map["tileheight"] = kTile;
  map["backgroundcolor"] = kBackground[room.chapter];
  json props = json::array();
  props.push_back({{"name", "port_h"}, {"type", "int"}, {"value", 720}});
  props.push_back({{"name", "port_w"}, {"type", "int"}, {"value", 1280}});
  props.push_back({{"name", "speed"}, {"type", "int"}, {"value", 30}});
  props.push_back({{"name", "view_follow"}, {"type", "string"}, {"value", "oPlayer"}});
  props.push_back({{"name", "view_h"}, {"type", "int"}, {"value", 360}});
  props.push_back({{"name", "view_w"}, {"type", "int"}, {"value", 640}});
  props.push_back({{"name", "view_hborder"}, {"type", "int"}, {"value", 260}});
  props.push_back({{"name", "view_vborder"}, {"type", "int"}, {"value", 140}});
  map["properties"] = props;
  map["tilesets"] = json::array({{{"firstgid", 1}, {"source", "../tilesets/terrain.tsj"}}});

  int id = 1;
  auto objectJson = [&](const Obj& o) {
    json j;
    j["id"] = id++;
    j["name"] = "";
    j["type"] = o.kind;
    j["x"] = o.x;
    j["y"] = o.y;
    j["width"] = 0;
    j["height"] = 0;
    j["rotation"] = o.rotation == 0 ? 0.0 : -o.rotation + (o.rotation > 180 ? 360 : 0);
    j["visible"] = true;
    j["point"] = true;
    if (!o.props.empty()) j["properties"] = o.props;
    return j;
  };
  // Decorations of the chapter, behind everything.
  json back = json::array();
  for (int x = 4; x < cols; x += 24) {
    back.push_back(objectJson(Obj{"Obj_Deco_TestLab_BackHorizontal", X(x), 128.0}));
    if (x + 12 < cols) back.push_back(objectJson(Obj{"Obj_Deco_TestLab_Ventilador", X(x + 12), 128.0}));
  }
  json objects = json::array();
  objects.push_back(objectJson(Obj{"Obj_Controller", 0, 0}));
  std::vector<Obj> blocks, others;
  for (const Obj& o : L.objs()) (o.block >= 0 ? blocks : others).push_back(o);
  std::stable_sort(blocks.begin(), blocks.end(), [](const Obj& a, const Obj& b) { return a.block < b.block; });
  for (const Obj& o : blocks) objects.push_back(objectJson(o));
  for (const Obj& o : others) objects.push_back(objectJson(o));
  const double startY = kFloorY + startDepth * kTile;
  objects.push_back(objectJson(Obj{"Obj_DoorEnter", X(3) + 16, startY}));
  // The robot before the respawn point, which would make a second robot if it found none.
  objects.push_back(objectJson(Obj{"oPlayer", X(3) + 16, startY - 8}));
  objects.push_back(objectJson(Obj{"Obj_Respawn", X(3) + 16, startY - 8}));

  json data = json::array();
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < cols; ++col) data.push_back(L.at(col, r));
  json layers = json::array();
  layers.push_back({{"id", 1}, {"name", "Back"}, {"type", "objectgroup"}, {"draworder", "index"}, {"opacity", 1},
                    {"visible", true}, {"x", 0}, {"y", 0},
                    {"properties", json::array({{{"name", "depth"}, {"type", "int"}, {"value", 100}}})},
                    {"objects", back}});
  layers.push_back({{"id", 2}, {"name", "Terrain"}, {"type", "tilelayer"}, {"width", cols}, {"height", rows},
                    {"opacity", 1}, {"visible", true}, {"x", 0}, {"y", 0},
                    {"properties", json::array({{{"name", "depth"}, {"type", "int"}, {"value", 10}}})},
                    {"data", data}});
  layers.push_back({{"id", 3}, {"name", "Objects"}, {"type", "objectgroup"}, {"draworder", "index"}, {"opacity", 1},
                    {"visible", true}, {"x", 0}, {"y", 0}, {"objects", objects}});
  map["nextlayerid"] = 4;
  map["nextobjectid"] = id;
  map["layers"] = layers;
  return map;
}

}  // namespace

int main(int argc, char** argv) {
  std::string content = std::string(QUORVEL_SOURCE_DIR) + "/content";
  std::set<std::string> only;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      only.insert(a);
    }
  }
  std::ifstream in(content + "/levels/manifest.json");
  if (!in) {
    std::fprintf(stderr, "make_levels: no %s/levels/manifest.json\n", content.c_str());
    return 1;
  }
  json manifest;
  try {
    manifest = json::parse(in);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "make_levels: the manifest does not read: %s\n", e.what());
    return 1;
  }
  // The rooms made or polished by hand, never written here.
  std::set<std::string> handMade;
  {
    std::ifstream list(content + "/levels/hand_made.txt");
    for (std::string line; std::getline(list, line);)
      if (!line.empty() && line[0] != '#') handMade.insert(line);
  }
  engine::World world;
  int written = 0;
  for (const auto& r : manifest["rooms"]) {
    RoomPlan room;
    room.name = r["room"].get<std::string>();
    const auto numbers = quorvel::parseLevelRoomName(room.name);
    if (!numbers) continue;
    room.chapter = numbers->chapter;
    room.level = numbers->level;
    if (handMade.count(room.name)) continue;
    if (!only.empty() && !only.count(room.name)) continue;
    int index = 0;
    for (const auto& b : r["blocks"]) {
      Block blk;
      blk.index = index++;
      blk.kind = b["kind"].get<std::string>();
      for (auto it = b.begin(); it != b.end(); ++it)
        if (it.key() != "kind") blk.fields[it.key()] = it.value();
      room.blocks.push_back(blk);
    }
    // The levels whose gold times are taken from their own recordings ("C7_Lvl2" to "C8_Lvl8")
    // are sized as for a middling 60 s, so that setting those times does not change them.
    const bool goldFromRecording = (room.chapter == 7 && room.level >= 2) || (room.chapter == 8 && room.level <= 8);
    const double gold = goldFromRecording ? 60 : quorvel::Scr_GetGoldTimes(world, quorvel::levelKeyOfRoom(room.name));
    const json map = writeRoom(room, gold, goldFromRecording);
    const std::string path = content + "/rooms/" + room.name + ".tmj";
    std::ofstream out(path);
    out << map.dump(1) << "\n";
    if (!out) {
      std::fprintf(stderr, "make_levels: cannot write %s\n", path.c_str());
      return 1;
    }
    ++written;
  }
  std::printf("make_levels: %d rooms written\n", written);
  return 0;
}
