#include "game/app/game.h"

#include "engine/collision/index.h"
#include "engine/gfx/manifest.h"
#include "engine/rooms/rooms.h"
#include "game/app/core_hooks.h"
#include "game/core/core_kinds.h"
#include "game/core/demo_kinds.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/hazards/hazards.h"
#include "game/lan/lan.h"
#include "game/party/party.h"
#include "game/platformer/controller.h"
#include "game/platformer/pause_menu.h"
#include "game/platformer/platformer_base.h"
#include "game/platformer/player.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_selector.h"
#include "game/ui/pause_actions.h"
#include "game/ui/rate_question.h"

namespace quorvel {

void registerGame(engine::World& world) {
  engine::collision::installIndex(world);
  registerDemoKinds(world);
  registerCoreKinds(world);
  // The level controller (its fields and the level's kinds come after the robot) and the pause
  // menu, in the place they have always been registered.
  world.kinds().add<Obj_Controller>("Obj_Controller");
  world.kinds().add<Obj_PauseMenu>("Obj_PauseMenu");
  registerStartup(world);
  registerButtonSys(world);
  registerMenuScreens(world);
  registerPauseActions(world);
  registerRateQuestion(world);
  // The text tables, read and checked once per world.
  loadTextTables(world, defaultTextDir());
  registerPlatformerBase(world);
  registerHazards(world);
  registerPlayerKinds(world);
  registerLevelKinds(world);
  registerParty(world);
  lan::registerLan(world);
  connectCoreHooks(world);
}

void loadGameContent(engine::World& world, const std::string& contentDir) {
  engine::gfx::loadSpriteManifest(world.assets(), contentDir + "/sprites/sprites.json", world.log());
  engine::gfx::loadSoundManifest(world.assets(), contentDir + "/sounds/sounds.json", world.log());
  engine::rooms::useRoomFiles(world, contentDir + "/rooms");
}

}  // namespace quorvel
