#include "game/core/state_hash.h"

#include <string>

#include "engine/core/world_hash.h"
#include "game/core/globals.h"

namespace quorvel {

std::uint64_t gameStateHash(engine::World& w) {
  // Only what steers play: the fonts and the save folder are set-up, not state.
  const GameGlobals& g = globals(w);
  return engine::stateHash(w, {g.SaveGame.toText(), "PlatformActive " + std::to_string(g.PlatformActive)});
}

}  // namespace quorvel
