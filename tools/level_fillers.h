#pragma once
// The plain hazards the level generator pads a level with between its configured pieces: kinds
// that need no parameter block, brought in chapter by chapter.
//
// Rules:
// - Every piece writes its own ground, starts and ends on flat floor at kFloorRow and returns its
//   width. The robot waiting on the first column of a piece is out of every hazard's reach, so a
//   timing challenge always has a safe spot to watch it from.
// - Hazards that never sleep (walkers, the ghost and its generator, the orb spinner) stand on the
//   plain block that never sleeps.
// - The robot's abilities the pieces are made for: a run of 5.5 px a frame, a jump about 49 px
//   high and up to about 150 px long at full run, a 16x16 box round its position.
// - A chapter brings in a few new kinds; they come up more often in their first chapter, and the
//   earlier kinds mix in later. Counts (how many spikes, lasers, throwers a piece has) grow with
//   the chapters that have passed since a kind came in.
// - Everything random is drawn from the stream passed in.
#include <algorithm>
#include <vector>

#include "engine/base/rng.h"
#include "level_canvas.h"

namespace level_gen {

constexpr double kRobotY = kFloorY - 8;  // the robot's position standing on the floor

// Spikes on the floor to jump over: 1 to 3 tiles of them.
inline Piece spikes(int n) {
  return {n + 4, [=](Level& L, int c0) {
            L.ground(c0, c0 + n + 3);
            for (int i = 0; i < n; ++i) L.add("Obj_Pinchos", X(c0 + 2 + i), kFloorY - 16);
            L.add("Obj_Coin", X(c0 + 2) + 16 * n, kFloorY - 72);
          }};
}

// A bottomless gap to jump: 2 to 4 tiles.
inline Piece gap(int n) {
  return {n + 4, [=](Level& L, int c0) {
            L.ground(c0, c0 + 1);
            L.ground(c0 + n + 2, c0 + n + 3);
            L.add("Obj_Coin", X(c0 + 2) + 16 * n, kFloorY - 64);
          }};
}

// Popping spikes, one tile each with two tiles of floor between: each one a hop, timed or not.
inline Piece popSpikes(int n) {
  const int w = 3 * n + 3;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) L.add("Obj_PinchosSalir", X(c0 + 2 + 3 * i), kFloorY - 16);
          }};
}

// Lava flush with the floor over a one-row dip: 2 or 3 tiles to jump.
inline Piece lavaPit(int n) {
  const int w = n + 4;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.hole(c0 + 2, c0 + 1 + n, kFloorRow);
            L.ground(c0 + 2, c0 + 1 + n, kBlock, kFloorRow + 1);
            for (int i = 0; i < n; ++i) L.add("Obj_LavaUP", X(c0 + 2 + i), kFloorY);
            L.add("Obj_Coin", X(c0 + 2) + 16 * n, kFloorY - 72);
          }};
}

// Arrow shooters under a ceiling strip, all in step (they fire together every 1.67 s), each
// lobbing its arrows forward onto the floor about nine columns ahead: watch a volley strike, then
// run under them all before the next. Arrows stuck in the floor are harmless.
inline Piece arrowRain(int n) {
  const int w = 4 * n + 3;
  Piece rain{w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) {
              const int c = c0 + 3 + 4 * i;
              L.set(c, kFloorRow - 6, kBlock);
              Obj o{"Obj_ArrowShooter", X(c) + 16, X(kFloorRow - 5) + 16, 270};
              L.add(o);
            }
          }};
  rain.shootsPastItsEnd = true;
  return rain;
}

// A missile launcher on the roof of a low tunnel: the robot sets it off on its way in and runs in
// under the roof, where the homing missile, turning down at it, bursts on the roof. Waiting on the
// first column is out of range; so is the tunnel's far end.
inline Piece missileTunnel() {
  const int w = 17;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.fill(c0 + 2, c0 + 14, kFloorRow - 3, kFloorRow - 3, kBlock);
            L.add("Obj_MisilLauncher", X(c0 + 5) + 16, X(kFloorRow - 3) - 16);
          }};
}

// The alpha launcher under a ceiling strip at the start of a long open run: its missile goes
// through everything and flies faster than the robot, but it waits a second before it homes and
// lives 200 frames, so a robot that keeps running at full speed stays ahead of it to the end.
inline Piece alphaMissileRun() {
  const int w = 36;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.fill(c0 + 3, c0 + 5, kFloorRow - 5, kFloorRow - 5, kBlock);
            L.add("Obj_MisilLauncherAlpha", X(c0 + 4) + 16, X(kFloorRow - 4) + 16);
            coins(L, c0 + 12, 3);
            coins(L, c0 + 24, 3);
          }};
}

// Thunder ports sitting on the floor eight tiles apart, charging in step: wait out a strike, then
// run past them all in the 5 s they charge.
inline Piece thunderPorts(int n) {
  const int w = 8 * n + 4;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) L.add("Obj_ThunderPort", X(c0 + 6 + 8 * i) + 16, kFloorY - 16);
          }};
}

// Hyper lasers hanging from ceiling blocks and firing straight down, five tiles apart, in step:
// run through between beams; the floor between two beams is a safe spot.
inline Piece hyperLasers(int n) {
  const int w = 5 * n + 3;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) {
              const int c = c0 + 3 + 5 * i;
              L.fill(c, c + 1, kFloorRow - 7, kFloorRow - 7, kBlock);
              L.add(Obj{"Obj_HyperLaser", X(c + 1), X(kFloorRow - 6) + 32, 270});
            }
          }};
}

// Shock-wave generators hanging under blocks just above head height, six tiles apart: the waves
// reach the floor only while large, so the robot runs under between two waves.
inline Piece shockWaves(int n) {
  const int w = 6 * n + 5;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) {
              const int c = c0 + 5 + 6 * i;
              L.set(c, kFloorRow - 3, kBlock);
              L.add("Obj_GeneradorOndaExplosiva", X(c) + 16, X(kFloorRow - 3) + 48);
            }
          }};
}

// Flame throwers sunk in one-tile slots of the floor, blowing up: hop each slot while its thrower
// pauses. Their first bursts fall out of step, so several are read one at a time.
inline Piece flameSlots(int n) {
  const int w = 4 * n + 3;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) {
              const int c = c0 + 3 + 4 * i;
              L.set(c, kFloorRow, kEmpty);
              L.add(Obj{"Obj_FlameThrower", X(c) + 16, kFloorY + 16, 90});
            }
          }};
}

// A turning flame thrower hanging high over the floor (a block above it): its flames reach the
// floor only round the spot under it. The burst ones sweep their circle and pause; the dual one
// turns its two jets on and on, and the robot runs under while they point sideways.
inline Piece turningFlame(const std::string& kind) {
  const int w = 15;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.set(c0 + 7, 4, kBlock);
            L.add(kind, X(c0 + 7) + 16, X(5) + 16);
          }};
}

// Patrollers pacing 160 px left of where they stand and back, each in its own lane: jump them.
inline Piece patrollers(int n) {
  const int w = 8 * n + 3;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            for (int i = 0; i < n; ++i) L.add("Obj_Enemy1", X(c0 + 8 + 8 * i), kFloorY);
          }};
}

// A mortar on the floor, lobbing its pair of bullets 80 px each way every 130 frames: wait out of
// reach, let a volley land, then run in and jump the mortar before the next.
inline Piece mortar() {
  const int w = 13;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.add("Obj_Enemy2", X(c0 + 6) + 8, kFloorY - 16);
          }};
}

// A star turret hanging under a block 96 px above the floor, throwing eight-bullet stars: run
// under between the bullets.
inline Piece starTurret() {
  const int w = 14;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.set(c0 + 7, kFloorRow - 4, kBlock);
            L.add("Obj_Enemy4", X(c0 + 7) + 16, X(kFloorRow - 3) + 12);
          }};
}

// An orb spinner 120 px above the floor: its orbs sweep the floor only while their ring is wide.
inline Piece orbSpinner() {
  const int w = 17;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1, kBlockAwake);
            L.add("Obj_Enemy6", X(c0 + 8) + 16, kRobotY - 120);
          }};
}

// A ghost generator far enough in that the robot waiting at the start does not wake it, then a
// run of spikes with a checkpoint at its end, where the ghost ends: keep moving, never stop.
inline Piece ghostRun() {
  const int w = 25;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1, kBlockAwake);
            L.add("Obj_Enemy7_Generator", X(c0 + 8) + 16, kFloorY);
            for (int c : {c0 + 12, c0 + 16, c0 + 20}) L.add("Obj_Pinchos", X(c), kFloorY - 16);
            L.add("Obj_CheckPointOff", X(c0 + 23), kFloorY - 32);
          }};
}

// An aiming turret hanging under a block over spikes: it fires where the robot is, so a robot
// that keeps running is never where its bullets arrive.
inline Piece aimingTurret() {
  const int w = 17;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.set(c0 + 8, 4, kBlock);
            L.add("Obj_Enemy9", X(c0 + 8) + 16, X(5) + 16);
            L.add("Obj_Pinchos", X(c0 + 5), kFloorY - 16);
            L.add("Obj_Pinchos", X(c0 + 11), kFloorY - 16);
          }};
}

// A sniper eye on the face of a pillar that the path tunnels under, 600 px from the piece's
// start: from there the robot has about 4.5 s in its sight (it opens, then charges) to reach the
// tunnel, whose roof hides it; spikes on the way.
inline Piece sniperRun() {
  const int w = 26;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1);
            L.fill(c0 + 20, c0 + 22, 0, kFloorRow - 3, kBlock);
            L.add("Obj_Enemy10", X(c0 + 20) - 16, X(kFloorRow - 4) + 16);
            for (int c : {c0 + 6, c0 + 11, c0 + 16}) L.add("Obj_Pinchos", X(c), kFloorY - 16);
          }};
}

// A drone terminal, then a run to a checkpoint where the drone gives up: dodge its volley.
inline Piece droneRun() {
  const int w = 17;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1, kBlockAwake);
            L.add("Obj_GuidedTurret_Terminal", X(c0 + 8), kFloorY - 32);
            L.add("Obj_CheckPointOff", X(c0 + 15), kFloorY - 32);
          }};
}

// Walkers penned between low walls, on ground that never sleeps: stomp them or hop them.
inline Piece walkers(int n) {
  const int w = 13;
  return {w, [=](Level& L, int c0) {
            L.ground(c0, c0 + w - 1, kBlockAwake);
            L.set(c0 + 2, kFloorRow - 1, kBlockAwake);
            L.set(c0 + 10, kFloorRow - 1, kBlockAwake);
            for (int i = 0; i < n; ++i) L.add("Obj_Enemy0", X(c0 + 5 + 3 * i), kFloorY);
          }};
}

// -- what a chapter pads with --------------------------------------------------------------------

// The filler kinds, in the order the chapters bring them in.
enum class Filler {
  Spikes, Gap,                                   // chapter 2
  PopSpikes, Arrows, Walkers,                    // 3
  Lava, FlameSlots, Mortar,                      // 4
  Patrollers, Missiles, ShockWaves,              // 5
  Thunder, StarTurret, OrbSpinner,               // 6
  HyperLasers, AimingTurret, Sniper, Ghost, TurningFlames,  // 7
  Drone, AlphaMissiles,                          // 8
};

struct FillerKind {
  Filler kind;
  int chapter;  // the chapter that brings it in
};

inline const std::vector<FillerKind>& fillerKinds() {
  static const std::vector<FillerKind> kinds = {
      {Filler::Spikes, 2},      {Filler::Gap, 2},          {Filler::PopSpikes, 3},   {Filler::Arrows, 3},
      {Filler::Walkers, 3},     {Filler::Lava, 4},         {Filler::FlameSlots, 4},  {Filler::Mortar, 4},
      {Filler::Patrollers, 5},  {Filler::Missiles, 5},     {Filler::ShockWaves, 5},  {Filler::Thunder, 6},
      {Filler::StarTurret, 6},  {Filler::OrbSpinner, 6},   {Filler::HyperLasers, 7}, {Filler::AimingTurret, 7},
      {Filler::Sniper, 7},      {Filler::Ghost, 7},        {Filler::TurningFlames, 7}, {Filler::Drone, 8},
      {Filler::AlphaMissiles, 8},
  };
  return kinds;
}

// The piece of a filler kind; `age` is how many chapters it has been in (0 in its first), which
// lengthens rows of the same hazard. Draws only where the kind has a choice.
inline Piece fillerPiece(Filler k, int age, engine::Rng& rng) {
  auto upTo = [&](int lo, int hi) { return static_cast<int>(rng.irandomRange(lo, std::max(lo, std::min(hi, lo + age)))); };
  switch (k) {
    case Filler::Spikes: return spikes(upTo(1, 3));
    case Filler::Gap: return gap(upTo(2, 4));
    case Filler::PopSpikes: return popSpikes(upTo(2, 4));
    case Filler::Arrows: return arrowRain(upTo(1, 3));
    case Filler::Walkers: return walkers(upTo(1, 2));
    case Filler::Lava: return lavaPit(upTo(2, 3));
    case Filler::FlameSlots: return flameSlots(upTo(1, 3));
    case Filler::Mortar: return mortar();
    case Filler::Patrollers: return patrollers(upTo(1, 2));
    case Filler::Missiles: return missileTunnel();
    case Filler::ShockWaves: return shockWaves(upTo(1, 2));
    case Filler::Thunder: return thunderPorts(upTo(1, 2));
    case Filler::StarTurret: return starTurret();
    case Filler::OrbSpinner: return orbSpinner();
    case Filler::HyperLasers: return hyperLasers(upTo(1, 3));
    case Filler::AimingTurret: return aimingTurret();
    case Filler::Sniper: return sniperRun();
    case Filler::Ghost: return ghostRun();
    case Filler::TurningFlames: {
      static const char* const kKinds[] = {"Obj_FlameThrowerRotative", "Obj_FlameThrowerRotativeInv", "Obj_FlameThrowerDual"};
      return turningFlame(kKinds[rng.irandom(2)]);
    }
    case Filler::Drone: return droneRun();
    case Filler::AlphaMissiles: return alphaMissileRun();
  }
  return spikes(1);
}

// The filler kinds a chapter draws from, each with its weight: the chapter's new kinds three
// times as often as the earlier ones (the last chapter weighs all alike).
inline std::vector<std::pair<Filler, int>> fillerWeights(int chapter) {
  std::vector<std::pair<Filler, int>> out;
  const int ch = std::clamp(chapter, 2, 8);
  for (const auto& f : fillerKinds()) {
    if (f.chapter > ch) continue;
    out.push_back({f.kind, f.chapter == ch && ch < 8 ? 3 : 1});
  }
  return out;
}

// A filler piece for a chapter.
inline Piece filler(engine::Rng& rng, const Chapter& ch) {
  const auto weights = fillerWeights(ch.number);
  int total = 0;
  for (const auto& [k, wgt] : weights) total += wgt;
  int pick = static_cast<int>(rng.irandom(total - 1));
  for (const auto& [k, wgt] : weights) {
    if (pick < wgt) {
      int intro = 2;
      for (const auto& f : fillerKinds())
        if (f.kind == k) intro = f.chapter;
      Piece p = fillerPiece(k, std::clamp(ch.number, 2, 8) - intro, rng);
      p.fillerKind = static_cast<int>(k);
      p.bringsIn = intro;
      return p;
    }
    pick -= wgt;
  }
  return spikes(1);
}

}  // namespace level_gen
