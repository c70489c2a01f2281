/*
 * Carries a death from its killer to the room's rule and back: Scr_PlayerKill passes a Death
 * through mark into the marker's onCreate, which puts it to the rule in force and keeps the
 * answer, and the marker's timers later play the sound and hand the same Death to comeBack. The
 * installed rule and the death in transit live in the world's extension storage. A rule hears of
 * the death before the marker's Type is set, so it has to go by Death::how.
 */
#include "game/platformer/death.h"

#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"
#include "game/core/sound.h"
#include "game/platformer/controller.h"
#include "game/platformer/particles.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace {
constexpr std::string_view kHardcore = "Hardcore";
// The alternate reality's overlay; named, since the reality change is built elsewhere.
constexpr std::string_view kRealityController = "Obj_RealityChange_Controller";
}  // namespace

std::string_view deathTypeName(DeathKind kind) {
  switch (kind) {
    case DeathKind::Burn:
      return kDeathBurn;
    case DeathKind::Fall:
      return kDeathFall;
    case DeathKind::Crush:
      break;
  }
  return kDeathCrush;
}

std::optional<DeathKind> deathKindFromType(std::string_view type) {
  if (type == kDeathCrush) return DeathKind::Crush;
  if (type == kDeathBurn) return DeathKind::Burn;
  if (type == kDeathFall) return DeathKind::Fall;
  return std::nullopt;
}

std::string_view deathSoundName(DeathKind kind) {
  switch (kind) {
    case DeathKind::Burn:
      return "S_LavaDeath";
    case DeathKind::Fall:
      return "S_FallDeath";
    case DeathKind::Crush:
      break;
  }
  return "S_SpikeDeath";
}

double deathParticles(engine::World& w, DeathKind kind) {
  switch (kind) {
    case DeathKind::Crush:
      return Scr_Settings_NumbParticles(w, 40, 25, 10, 0);
    case DeathKind::Burn:
      return Scr_Settings_NumbParticles(w, 22, 13, 6, 0);
    case DeathKind::Fall:
      break;
  }
  return 0;
}

void Scr_PlayerKill(engine::World& w, oParAvatar& player, DeathKind kind, double particles,
                    std::optional<int> bloodColour) {
  // A second killer reaching the same body after its death stops here, before any shake, particle
  // or marker.
  if (!player.alive()) return;
  auto& rng = w.effectsRng();

  Scr_CameraShake(w, player.slot);

  // The fraction is dropped (12.9 gives 12), and zero or a negative count scatters nothing.
  const int n = particles > 0 ? static_cast<int>(particles) : 0;
  if (kind == DeathKind::Crush) {
    for (int i = 0; i < n; ++i) {
      auto* b = w.create<oBlood>(player.xprevious + rng.randomRange(-12, 12), player.yprevious + rng.randomRange(-12, 12));
      // A failed creation ends the scatter, but the death itself still goes on to its marker.
      if (!b) break;
      b->depth = 10;
      if (bloodColour) b->col = *bloodColour;
    }
  } else if (kind == DeathKind::Burn) {
    const double bottom = w.bbox(player).bottom;
    for (int i = 0; i < n; ++i) {
      auto* d = w.create<oParticle>(player.x + rng.randomRange(-8, 8), bottom);
      if (!d) break;
      d->depth = 0;
      d->setDirection(90 + rng.randomRange(-45, 45));
    }
  }

  // Made first, named after: the marker reports the death in its creation whatever the kind.
  Death d;
  d.slot = player.slot;
  d.kind = player.kind();
  d.how = kind;
  d.x = player.x;
  d.y = player.y;
  if (auto* marker = Obj_PlayerDie::mark(w, d)) {
    marker->depth = 0;
    marker->Type = std::string(deathTypeName(kind));
  }
  // Removed last, because the particles and the Death above are filled from the body's position,
  // slot and kind.
  w.destroy(&player);
}

// ------------------------------------------------------------------ the room's rule

namespace {

// One per world. The rule object stays held until the next install replaces it, but deathRule
// stops handing it out once the owner is gone or inactive.
struct InstalledRule {
  engine::InstanceId owner = engine::kNoone;
  std::shared_ptr<DeathRule> rule;
};

// The death a marker being made carries: set just before its creation, taken by it.
struct MarkedDeath {
  std::optional<Death> next;
};

// A level: deaths count, the robot comes back at the respawn point, Hardcore restarts instead.
class LevelDeathRule : public DeathRule {
 public:
  explicit LevelDeathRule(engine::InstanceId controller) : controller_(controller) {}

  bool died(engine::World& w, const Death&) override {
    // Looked up by id at each use, since the rule can outlive the controller; without one the
    // death goes uncounted and nothing comes back.
    auto* controller = w.get<Obj_Controller>(controller_);
    if (!controller) return false;
    controller->Deaths += 1;
    // Counted before the mode is looked at, so Hardcore deaths enter the total too.
    setSave(w, Key::Data_TotalDeaths, saveNumber(w, Key::Data_TotalDeaths) + 1);

    const GameSession* game = session(w);
    if (!game || game->OnePlayer_GameMode != kHardcore) return true;
    controller->PhraseDead = Scr_HardcoreTaunt(w, saveNumber(w, Key::Sys_Lang));
    // Timers count frames: 3 seconds at a room speed of 30 is 90. While this one runs,
    // showsDeathMessage is true.
    controller->timer[Obj_Controller::kHardcoreRestartTimer] = Obj_PlayerDie::kHardcoreRestartSeconds * w.roomSpeed;
    controller->Count = false;
    // The marker keeps this answer, so at its end it just removes itself and the controller's
    // timer does the restart.
    return false;
  }

  void comeBack(engine::World& w, const Death& d) override {
    // The respawn point and whatever the death disturbed take part again wherever they lie.
    w.activateAll();
    const engine::KindId reality = w.kinds().find(kRealityController);
    if (reality != engine::kNoKind)
      for (engine::Instance* r : w.all(reality)) w.destroy(r);

    if (const auto* point = w.first<Obj_Respawn>()) {
      if (auto* body = dynamic_cast<oParAvatar*>(Scr_SpawnPlayer(w, point->x, point->y))) body->slot = d.slot;
    } else {
      w.log().warning("death.no_respawn_point",
                      "DEATH: room " + w.roomName() + " has no respawn point; the robot is not made again");
    }
    // Looked up again: the activation may have woken another.
    if (auto* controller = w.get<Obj_Controller>(controller_)) {
      // The culling pass goes by the view, which may still be far from the respawn point, and
      // freezes what lies outside it. WakeAround must therefore come second, or the pass would put
      // the ground under the new robot back to sleep.
      controller->ActivateAroundView();
      if (const auto* robot = w.first<oPlayer>()) controller->WakeAround(robot->x, robot->y);
      // Restarts the wait for the periodic pass, so the next one comes a full interval later (150
      // frames by default) and not after whatever was left.
      controller->timer[Obj_Controller::kCullTimer] = controller->OptimizarTime;
    }
  }

 private:
  engine::InstanceId controller_;
};

}  // namespace

void installDeathRule(engine::World& w, const engine::Instance& owner, std::shared_ptr<DeathRule> rule) {
  InstalledRule& r = w.ext<InstalledRule>();
  r.owner = owner.id();
  r.rule = std::move(rule);
}

DeathRule* deathRule(engine::World& w) {
  InstalledRule& r = w.ext<InstalledRule>();
  const engine::Instance* owner = w.find(r.owner);
  return owner && owner->active() ? r.rule.get() : nullptr;
}

void installLevelDeathRule(engine::World& w, const Obj_Controller& controller) {
  installDeathRule(w, controller, std::make_shared<LevelDeathRule>(controller.id()));
}

// What the taunt says only shows, so it is an effects draw.
std::string Scr_HardcoreTaunt(engine::World& w, double lang) {
  // The upper bound of irandom is included, so ten taunts draw an index from 0 to 9.
  auto pick = [&](const std::array<std::string_view, 10>& taunts) {
    return std::string(taunts[static_cast<std::size_t>(w.effectsRng().irandom(taunts.size() - 1))]);
  };
  if (lang == 1) return pick(kTauntsSpanish);
  if (lang == 2) return std::string(kDeadPortuguese);
  if (lang == 3) return std::string(kDeadFrench);
  return pick(kTauntsEnglish);
}

Obj_PlayerDie* Obj_PlayerDie::mark(engine::World& w, const Death& d) {
  w.ext<MarkedDeath>().next = d;
  auto* marker = w.create<Obj_PlayerDie>(d.x, d.y);
  // onCreate normally takes the death already; this clears it when the creation failed, so that a
  // later marker made without mark can't pick up a stale one.
  w.ext<MarkedDeath>().next.reset();
  return marker;
}

void Obj_PlayerDie::onCreate() {
  engine::World& w = world();
  timer[kRespawnTimer] = kRespawnFrames;
  timer[kSoundTimer] = kSoundFrames;
  Type = std::string(kDeathNone);
  CanDoType = true;

  auto& marked = w.ext<MarkedDeath>().next;
  if (marked) {
    death_ = *marked;
    // Emptied before the rule runs, so a marker created from within the rule would not inherit
    // this death.
    marked.reset();
  } else {
    // A marker made without mark knows just its place; the other fields keep the defaults of
    // Death.
    death_.x = x;
    death_.y = y;
  }
  // With no rule in force comesBack_ stays false and the marker makes no body.
  if (DeathRule* rule = deathRule(w)) comesBack_ = rule->died(w, death_);
}

void Obj_PlayerDie::onTimer(int n) {
  engine::World& w = world();
  if (n == kSoundTimer) {
    // Type is read here and not in onCreate because the killer names it after the marker exists. A
    // Type still at "none" gives no kind and stays silent.
    const auto kind = deathKindFromType(Type);
    if (CanDoType && kind) {
      playEffect(w, w.assets().sound(deathSoundName(*kind)));
      CanDoType = false;
    }
    return;
  }
  if (n != kRespawnTimer) return;
  // The rule is asked again: the room that heard of the death may be gone.
  if (comesBack_)
    if (DeathRule* rule = deathRule(w)) rule->comeBack(w, death_);
  destroySelf();
}

void registerDeathKinds(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_PlayerDie>("Obj_PlayerDie");
  k.field("Type", &Obj_PlayerDie::Type);
  registerCameraKind(w);
  registerCheckpointKinds(w);
}

}  // namespace quorvel
