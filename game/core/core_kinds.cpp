/*
 * Registers the game-wide controller, the level controller and the pause menu with the world, in
 * that order.
 */
#include "game/core/core_kinds.h"

#include "game/core/god.h"
#include "game/platformer/controller.h"
#include "game/platformer/pause_menu.h"

namespace quorvel {

void registerCoreKinds(engine::World& w) {
  registerGod(w);
  registerController(w);
  w.kinds().add<Obj_PauseMenu>("Obj_PauseMenu");
}

}  // namespace quorvel
