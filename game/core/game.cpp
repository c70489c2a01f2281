/*
 * Sets a world up by running each registration step on it in turn, with the text tables loaded
 * from the default text directory between the button system and the platformer base.
 */
#include "game/core/game.h"

#include "game/core/core_kinds.h"
#include "game/core/demo_kinds.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/hazards/standins.h"
#include "game/platformer/platformer_base.h"
#include "game/ui/button_sys.h"

namespace quorvel {

void registerGame(engine::World& world) {
  registerDemoKinds(world);
  registerCoreKinds(world);
  registerStartup(world);
  registerButtonSys(world);
  // The text tables, read and checked once per world.
  loadTextTables(world, defaultTextDir());
  registerPlatformerBase(world);
  registerHazardStandins(world);
}

}  // namespace quorvel
