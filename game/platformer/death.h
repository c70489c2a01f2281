#pragma once
// The death protocol that every killer of a player's body runs, the death marker it leaves, and
// the room's rule that decides what a death means.
//
// Rules:
// - A killer shakes every camera (rumbling the pad of the slot hit), scatters blood (a crush) or
//   dust (a burn) or nothing (a fall), makes the marker where the body was, then names the kind
//   of death in the marker's Type, then removes the body; from then on no other killer finds it,
//   so one death makes one marker.
// - The marker carries the death (the slot, the kind of body, how it died) to the room's death
//   rule at its creation (frame 0); it plays the sound of its Type at frame 1 and removes itself at
//   frame 35, first asking the rule to bring the body back when the rule said it comes back.
// - The room installs its rule; a rule holds while the instance that installed it lives and is
//   active. A room with no rule (a party room before its own) counts nothing and makes no body:
//   the marker only plays its sound and ends.
// - The level's rule (the level controller installs it): each death counts in the controller's
//   Deaths and in "Data_TotalDeaths"; at frame 35 it wakes everything, ends the alternate
//   reality, makes the robot again at the respawn point for the same slot, runs a culling pass
//   round the view. In Hardcore it instead picks a taunt, stops the clock and starts the
//   controller's restart, and nothing comes back. A level room without a respawn point counts
//   the death but makes no robot (a warning says why).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/platformer/camera.h"
#include "game/platformer/checkpoints.h"
#include "game/platformer/slots.h"

namespace quorvel {

class oParAvatar;
class Obj_Controller;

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

// Kills a living body by the protocol above: a crush scatters `particles` blood particles round
// the body's position at the start of the frame (tinted bloodColour, or their own red when none
// is given), a burn `particles` dust particles from the bottom of its box.
void Scr_PlayerKill(engine::World& w, oParAvatar& player, DeathKind kind, double particles = 0,
                    std::optional<int> bloodColour = std::nullopt);

// One death as the room's rule hears of it.
struct Death {
  int slot = kSinglePlayerSlot;           // the player slot of the body
  engine::KindId kind = engine::kNoKind;  // the body's kind; none for a marker made otherwise
  DeathKind how = DeathKind::Crush;
  double x = 0, y = 0;  // where the body was
};

// What deaths mean in a room: a level counts them and brings the robot back, a party room
// eliminates the player.
class DeathRule {
 public:
  virtual ~DeathRule() = default;
  // A death was marked (frame 0): answers whether its body comes back when the marker ends.
  virtual bool died(engine::World& w, const Death& d) = 0;
  // The marker ends (frame 35) for a death that comes back.
  virtual void comeBack(engine::World& w, const Death& d) = 0;
};

// Installs the room's rule, owned by one of the room's instances: it holds while that instance
// lives and is active, so it ends with the room. Replaces the rule installed before.
void installDeathRule(engine::World& w, const engine::Instance& owner, std::shared_ptr<DeathRule> rule);
// The rule in force, or nullptr.
DeathRule* deathRule(engine::World& w);
// Installs the level's rule for a level controller.
void installLevelDeathRule(engine::World& w, const Obj_Controller& controller);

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

  // Makes the marker of a death at its place; the room's rule hears of it at once.
  static Obj_PlayerDie* mark(engine::World& w, const Death& d);

  void onCreate() override;
  void onTimer(int n) override;
  const Death& death() const { return death_; }

  std::string Type{kDeathNone};  // the kind of death, as its killer names it
  bool CanDoType = true;         // the sound has not played yet

 private:
  Death death_;             // slot 1 and no kind for a marker made otherwise than by mark
  bool comesBack_ = false;  // the rule brings the body back when the marker ends
};

// Registers the death kinds: the marker, the camera, the respawn point and the checkpoints.
void registerDeathKinds(engine::World& w);

}  // namespace quorvel
