#pragma once
// The kinds that kill the robot on touch, and how. Each deadly kind registers itself here with
// its kind of death and its place among the robot's contacts; the robot knows none of them by
// name.
//
// Rules:
// - The robot's contact handlers run in ContactRank order (then in registration order), so of
//   several deadly contacts in one frame the first in that order kills: a crush before a burn.
// - A kind's descendants share its entry (oPushBlock dies as oParSolid does).
// - An entry may refuse to kill for the state of the touching instance (an arrow stuck in a
//   wall); it then does nothing at all.
// - Deadly kinds register before the robot: the robot's handlers are made from the table once,
//   when its kind is registered. Registering a kind again replaces its entry.
#include <functional>
#include <vector>

#include "engine/core/world.h"
#include "game/platformer/death.h"

namespace quorvel {

// Where a deadly kind's handler runs among the robot's contacts, first to last.
enum class ContactRank {
  TurretBullet,
  Spikes,
  AnimatedSpikes,
  RealitySpikes,
  Saw,
  Solid,  // a solid that the robot finds itself inside
  Arrow,
  Lava,
  Flame,
};

// How one kind kills. Defaults: a crush, ranked with the spikes.
struct DeadlyKindDef {
  DeathKind death = DeathKind::Crush;
  ContactRank rank = ContactRank::Spikes;
};

// Whether the touching instance kills now; empty for always.
using DeadlyWhen = std::function<bool(const engine::Instance&)>;

struct DeadlyKind {
  engine::KindId kind = engine::kNoKind;
  DeadlyKindDef def;
  DeadlyWhen harmful;
};

class DeadlyKinds {
 public:
  // Adds (or replaces) the entry of a registered kind; an unregistered kind is ignored.
  void add(engine::KindId kind, DeadlyKindDef def, DeadlyWhen harmful = {});
  // The entry of exactly this kind (the kind a contact handler was made for), or none.
  const DeadlyKind* find(engine::KindId kind) const;
  // Every entry in contact order.
  const std::vector<DeadlyKind>& inOrder() const { return entries_; }

 private:
  std::vector<DeadlyKind> entries_;  // kept sorted by rank, stable
};

// The world's table.
DeadlyKinds& deadlyKinds(engine::World& w);

// Registers kind K (already registered as a kind) as deadly to the robot.
template <class K>
void addDeadlyKind(engine::World& w, DeadlyKindDef def, DeadlyWhen harmful = {}) {
  deadlyKinds(w).add(w.kinds().id<K>(), def, std::move(harmful));
}

}  // namespace quorvel
