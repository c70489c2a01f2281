#pragma once
// Connects the core's hooks (game/core/core_hooks.h) to the button widget, the menus, the level
// controller and the pause menu.
#include "engine/core/world.h"

namespace quorvel {

void connectCoreHooks(engine::World& world);

}  // namespace quorvel
