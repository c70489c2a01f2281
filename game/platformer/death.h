#pragma once
// The death protocol that every killer of the robot runs, and the death marker it leaves.
//
// Rules:
// - A killer shakes every camera, scatters blood (a crush) or dust (a burn) or nothing (a fall),
//   makes the marker where the robot was, then names the kind of death in the marker's Type,
//   then removes the robot; from then on no other killer finds it, so one death makes one marker.
// - The marker, from its creation (frame 0): counts the death; plays the sound of its Type at
//   frame 1; at frame 35 wakes everything, ends the alternate reality, makes the robot again at
//   the respawn point, runs a culling pass round the view and removes itself.
// - In Hardcore it instead picks a taunt, stops the clock and starts the level controller's
//   restart; it then only removes itself at frame 35.
// - A room without a level controller (a party room) counts nothing and makes no robot: the
//   marker only plays its sound and ends. A level room without a respawn point counts the death
//   but makes no robot (a warning says why).
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/platformer/camera.h"
#include "game/platformer/checkpoints.h"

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
inline constexpr std::string_view kDeathNone = "none";

// The marker's Type for a kind of death.
std::string_view deathTypeName(DeathKind kind);
// The kind of death a Type names exactly; none for any other text ("none" included).
std::optional<DeathKind> deathKindFromType(std::string_view type);
// The sound a kind of death plays.
std::string_view deathSoundName(DeathKind kind);

// How many particles a death of this kind leaves by the particle setting: blood for a crush
// (40, 25, 10, none), dust for a burn (22, 13, 6, none), nothing for a fall.
double deathParticles(engine::World& w, DeathKind kind);

// Kills the living robot by the protocol above: a crush scatters `particles` blood particles
// round the robot's position at the start of the frame (tinted bloodColour, or their own red
// when none is given), a burn `particles` dust particles from the bottom of its box.
void Scr_PlayerKill(engine::World& w, oPlayer& player, DeathKind kind, double particles = 0,
                    std::optional<int> bloodColour = std::nullopt);

// The Hardcore taunts, one picked at random for English and Spanish; the other languages get a
// fixed phrase.
inline constexpr std::array<std::string_view, 10> kTauntsEnglish = {
    "You tried and you failed... The lesson is to never try again",
    "Well... you just screwed everything up",
    "Take a deep breath and try again, because you will fail a lot more",
    "Maybe after 10000 times that you die you will manage to progress a bit",
    "Do not despair, think on how many people died there too",
    "You wanted hardcore? This is way too hardcore for you...",
    "Are you sure your parents are not closely related?",
    "Yeah, I guess you should blame this on the controller",
    "It is painful to see you fail so so so much",
    "Ha ha",
};
inline constexpr std::array<std::string_view, 10> kTauntsSpanish = {
    "Lo intentaste y fracasaste... La lección es nunca volver a intentarlo",
    "Bueno... acabas de fastidiar absolutamente todo",
    "Inspira profundamente y reintentalo, porque fracasaras mucho más",
    "Tal vez después de 10000 veces que mueras conseguiras progresar un poco",
    "No desesperes, piensa cuantas personas habrán muerto ahí tambien",
    "¿Querías modo duro? Esto es demasiado duro para tí...",
    "¿Estás seguro que tus padres no están estrechamente relacionados?",
    "Sí, creo que deberías culpar al control por tu fracaso",
    "Es doloroso verte fracasar tanto",
    "Ja ja",
};
inline constexpr std::string_view kDeadPortuguese = "You died";
inline constexpr std::string_view kDeadFrench = "Tu es mort";

// The taunt for a language ("Sys_Lang"): a random English or Spanish one from the effects
// stream, the fixed phrase for Portuguese and French; any other value takes English.
std::string Scr_HardcoreTaunt(engine::World& w, double lang);

// The death marker.
class Obj_PlayerDie : public engine::Instance {
 public:
  static constexpr double kRespawnFrames = 35;
  static constexpr double kSoundFrames = 1;
  static constexpr double kHardcoreRestartSeconds = 3;

  enum Timer {
    kRespawnTimer = 0,  // the robot comes back (or, in Hardcore, the marker ends)
    kSoundTimer = 1,    // the death sound
  };

  void onCreate() override;
  void onTimer(int n) override;

  std::string Type{kDeathNone};  // the kind of death, as its killer names it
  bool CanDoType = true;         // the sound has not played yet

 private:
  void respawn();
  bool hardcore_ = false;  // the Hardcore restart took over: no respawn
};

// Registers the death kinds: the marker, the camera, the respawn point and the checkpoints.
void registerDeathKinds(engine::World& w);

}  // namespace quorvel
