#include "game/core/core_kinds.h"

#include "game/core/god.h"

namespace quorvel {

void registerCoreKinds(engine::World& w) { registerGod(w); }

}  // namespace quorvel
