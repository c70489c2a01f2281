/*
 * Turns an avatar's contacts into deaths by way of the world's table of deadly kinds, which also
 * decides which contacts get registered for an avatar kind.
 */
#include "game/platformer/avatar.h"

#include "game/platformer/deadly_kinds.h"

namespace quorvel {

void oParAvatar::readSlotControls() { controls = controlsOf(world(), slot); }

void oParAvatar::onContact(engine::KindId handledKind, engine::Instance& other) {
  // The lookup uses handledKind, not the other's own type. An entry without a harmful test kills
  // on every contact.
  const DeadlyKind* deadly = deadlyKinds(world()).find(handledKind);
  if (!deadly) return;
  if (deadly->harmful && !deadly->harmful(other)) return;
  killBy(deadly->def.death);
}

void oParAvatar::killBy(DeathKind kind) {
  engine::World& w = world();
  const double particles = deathParticles(w, kind);
  if (kind == DeathKind::Crush) Scr_PlayerKill(w, *this, kind, particles, BloodColor);
  else Scr_PlayerKill(w, *this, kind, particles);
}

oParAvatar* nearestAvatar(engine::World& w, double x, double y) { return w.nearest<oParAvatar>(x, y); }

// Covers the table as it stands at the call: a deadly kind entered later gets no contact from it.
void addDeadlyContacts(engine::World& w, engine::KindId avatarKind) {
  for (const DeadlyKind& d : deadlyKinds(w).inOrder()) w.kinds().addContact(avatarKind, d.kind);
}

void registerAvatarKind(engine::World& w) {
  auto& k = w.kinds();
  k.add<oParAvatar>("oParAvatar");
  k.stateField("slot", &oParAvatar::slot);
}

}  // namespace quorvel
