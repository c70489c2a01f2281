#include "game/platformer/death.h"

#include "game/platformer/particles.h"
#include "game/platformer/player.h"

namespace quorvel {

namespace {
constexpr double kShakeFrames = 8;
}  // namespace

void Scr_PlayerKill(engine::World& w, oPlayer& player, std::string_view type, double particles,
                    std::optional<int> bloodColour) {
  if (!player.alive()) return;
  auto& rng = w.effectsRng();

  w.with<oCamera>([](oCamera& c) {
    c.timer[0] = kShakeFrames;
    c.screenShake = true;
  });

  const int n = particles > 0 ? static_cast<int>(particles) : 0;
  if (type == kDeathCrush) {
    for (int i = 0; i < n; ++i) {
      auto* b = w.create<oBlood>(player.xprevious + rng.randomRange(-12, 12), player.yprevious + rng.randomRange(-12, 12));
      if (!b) break;
      b->depth = 10;
      if (bloodColour) b->col = *bloodColour;
    }
  } else if (type == kDeathBurn) {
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
    marker->Type = std::string(type);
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
