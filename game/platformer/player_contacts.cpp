// The robot's contacts: the deadly kinds of the table kill it by their kind of death, and the
// teleporters break its scarf.
#include "engine/core/world.h"
#include "game/platformer/deadly_kinds.h"
#include "game/platformer/death.h"
#include "game/platformer/devices.h"
#include "game/platformer/player.h"

namespace quorvel {

void oPlayer::onContact(engine::KindId handledKind, engine::Instance& other) {
  engine::World& w = world();
  const engine::KindRegistry& k = w.kinds();
  if (handledKind == k.id<Obj_TeleporterW0>() || handledKind == k.id<Obj_TeleporterW1>()) {
    // A gap in the scarf, so no stroke is drawn across the jump.
    if (HasScarf) TrailAddNull(trail);
    return;
  }
  const DeadlyKind* deadly = deadlyKinds(w).find(handledKind);
  if (!deadly) return;
  if (deadly->harmful && !deadly->harmful(other)) return;
  killBy(deadly->def.death);
}

// Blood takes the character's colour.
void oPlayer::killBy(DeathKind kind) {
  engine::World& w = world();
  const double particles = deathParticles(w, kind);
  if (kind == DeathKind::Crush) Scr_PlayerKill(w, *this, kind, particles, BloodColor);
  else Scr_PlayerKill(w, *this, kind, particles);
}

}  // namespace quorvel
