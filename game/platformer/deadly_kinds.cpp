/*
 * Keeps one table per world, sorted while it is filled, so reading it in contact order needs no
 * sort.
 */
#include "game/platformer/deadly_kinds.h"

#include <algorithm>

namespace quorvel {

void DeadlyKinds::add(engine::KindId kind, DeadlyKindDef def, DeadlyWhen harmful) {
  if (kind == engine::kNoKind) return;
  // Erasing first keeps one entry per kind; a kind added again goes behind the others of its rank.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const DeadlyKind& d) { return d.kind == kind; }),
                 entries_.end());
  // After every entry of the same or an earlier rank.
  const auto at = std::upper_bound(entries_.begin(), entries_.end(), def.rank,
                                   [](ContactRank r, const DeadlyKind& d) { return r < d.def.rank; });
  entries_.insert(at, DeadlyKind{kind, def, std::move(harmful)});
}

// The pointer leads into the vector, so a later add can invalidate it.
const DeadlyKind* DeadlyKinds::find(engine::KindId kind) const {
  for (const DeadlyKind& d : entries_)
    if (d.kind == kind) return &d;
  return nullptr;
}

DeadlyKinds& deadlyKinds(engine::World& w) { return w.ext<DeadlyKinds>(); }

}  // namespace quorvel
