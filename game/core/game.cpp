#include "game/core/game.h"

namespace quorvel {

void registerGame(engine::World& /*world*/) {}

}  // namespace quorvel
