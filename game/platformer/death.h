#pragma once
// The death protocol that every killer of the robot runs, and the kinds it touches: the death
// marker, the camera that shakes, the respawn point and the checkpoints.
//
// The marker, the camera, the respawn point and the checkpoints below are stand-ins with their
// real names and the fields the robot and its killers write; their behaviour (counting the
// death, the sound, the respawn, the shake, passing a checkpoint) is built with the death and
// respawn kinds, which replace these classes.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"

namespace quorvel {

class oPlayer;

// The kinds of death. The marker's Type names them in text (its sound): deathTypeName.
enum class DeathKind {
  Crush,  // crushed, cut, shot or impaled: blood
  Burn,   // burnt: dust
  Fall,   // out of the room: nothing
};

inline constexpr std::string_view kDeathCrush = "CrushSound";
inline constexpr std::string_view kDeathBurn = "BurnSound";
inline constexpr std::string_view kDeathFall = "FallSound";

// The marker's Type for a kind of death.
std::string_view deathTypeName(DeathKind kind);

// How many particles a death of this kind leaves by the particle setting: blood for a crush
// (40, 25, 10, none), dust for a burn (22, 13, 6, none), nothing for a fall.
double deathParticles(engine::World& w, DeathKind kind);

// Kills the living robot: every camera shakes for 8 frames; a crush scatters `particles` blood
// particles round the robot's position at the start of the frame (tinted bloodColour, or their
// own red when none is given), a burn `particles` dust particles from the bottom of its box, a
// fall nothing; the marker is left at the robot's position with the kind in its Type; the robot
// is removed, so no other killer finds it in the same frame.
void Scr_PlayerKill(engine::World& w, oPlayer& player, DeathKind kind, double particles = 0,
                    std::optional<int> bloodColour = std::nullopt);

// The death marker.
class Obj_PlayerDie : public engine::Instance {
 public:
  std::string Type = "none";
  bool CanDoType = true;
};

// The camera shake: one per room, made by the robot when there is none.
class oCamera : public engine::Instance {
 public:
  enum Timer { kShakeTimer = 0 };  // the shake's end
  bool screenShake = false;
};

// Where the robot comes back; only its position matters.
class Obj_Respawn : public engine::Instance {};

// A checkpoint not yet reached and the reached one.
class Obj_CheckPointOff : public engine::Instance {};
class Obj_CheckPointOn : public engine::Instance {};

// Registers the death kinds above.
void registerDeathKinds(engine::World& w);

}  // namespace quorvel
