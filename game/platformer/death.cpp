#include "game/platformer/death.h"

#include "game/platformer/particles.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace {
constexpr double kShakeFrames = 8;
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

void Scr_PlayerKill(engine::World& w, oPlayer& player, DeathKind kind, double particles,
                    std::optional<int> bloodColour) {
  if (!player.alive()) return;
  auto& rng = w.effectsRng();

  w.with<oCamera>([](oCamera& c) {
    c.timer[oCamera::kShakeTimer] = kShakeFrames;
    c.screenShake = true;
  });

  const int n = particles > 0 ? static_cast<int>(particles) : 0;
  if (kind == DeathKind::Crush) {
    for (int i = 0; i < n; ++i) {
      auto* b = w.create<oBlood>(player.xprevious + rng.randomRange(-12, 12), player.yprevious + rng.randomRange(-12, 12));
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

  if (auto* marker = w.create<Obj_PlayerDie>(player.x, player.y)) {
    marker->depth = 0;
    marker->Type = std::string(deathTypeName(kind));
  }
  w.destroy(&player);
}

void registerDeathKinds(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_PlayerDie>("Obj_PlayerDie");
  k.field("Type", &Obj_PlayerDie::Type);
  k.add<oCamera>("oCamera");
  k.add<Obj_Respawn>("Obj_Respawn");
  k.add<Obj_CheckPointOff>("Obj_CheckPointOff");
  k.add<Obj_CheckPointOn>("Obj_CheckPointOn");
}

}  // namespace quorvel
