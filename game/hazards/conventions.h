#pragma once
// What every trap, turret, projectile and enemy shares: the two kill effects, the counts each
// killer scatters, the bodies they hunt and how their sounds play.
//
// Rules:
// - A hazard that aims or watches takes the nearest living avatar (any slot; with one robot, that
//   robot). One that follows the robot's own motion (the echo ghost, a stomp's bounce) takes the
//   robot.
// - A killer that tests for the robot itself runs one of the two kill effects on it: a crush
//   (blood, the marker's Type "CrushSound") or a burn (dust, "BurnSound"). Both shake the
//   cameras, make the marker and remove the robot, in that order.
// - Particle counts are (high, medium, low, off) quadruples resolved by the particle setting: at
//   the off setting a kill scatters nothing but still shakes, marks and removes.
// - One death per robot: the first killer in a frame removes it; every later test that frame
//   finds no robot, so it neither kills again nor makes a second marker.
// - While no robot exists (the 35 frames between a death and the respawn) each kind does what its
//   own header says: hunters vanish, turrets re-arm, the rest carry on.
// - Room-given parameters are never read in a create event: a kind reads them at a step or when a
//   timer set in its create event runs out. The placed rotation is placement and may be read at
//   creation.
// - Every sound of a hazard plays once at priority 10 at the effects volume (playEffect).
#include <string_view>

#include "engine/core/world.h"
#include "game/platformer/avatar.h"  // nearestAvatar

namespace quorvel {

class oPlayer;

// A particle count by the particle setting: high, medium, low, off.
struct ParticleCounts {
  double high = 40;
  double medium = 25;
  double low = 10;
  double off = 0;
};

inline constexpr ParticleCounts kStandardBlood{40, 25, 10, 0};
inline constexpr ParticleCounts kLaserBlood{50, 25, 10, 0};
inline constexpr ParticleCounts kAlphaMissileBlood{45, 25, 10, 0};
inline constexpr ParticleCounts kStandardDust{22, 13, 6, 0};
inline constexpr ParticleCounts kHyperLaserDust{25, 13, 6, 0};

// The count the present particle setting picks.
double particleCount(engine::World& w, ParticleCounts counts);

// The living robot, or nullptr between a death and the respawn.
oPlayer* livingRobot(engine::World& w);

// The crush kill: blood at the robot's position of the start of the frame (+-12 px, depth 10,
// tinted its BloodColor), the marker "CrushSound", the robot removed. Does nothing when the
// robot is already gone.
void Scr_CrushKill(engine::World& w, oParAvatar& robot, ParticleCounts blood = kStandardBlood);
// The burn kill: dust fanning upward from the bottom of the robot's box (x +-8 px, depth 0), the
// marker "BurnSound", the robot removed.
void Scr_BurnKill(engine::World& w, oParAvatar& robot, ParticleCounts dust = kStandardDust);

// Plays a hazard's sound by name: once, priority 10, at the effects volume. A name the sound
// manifest does not hold plays nothing.
void playHazardSound(engine::World& w, std::string_view soundName);

}  // namespace quorvel
