#pragma once
// A world set up as the game with the main-menu room (640 x 360, seen whole), a fresh save area,
// the game-wide controller and a chosen platform.
#include <string>
#include <vector>

#include "engine/services/services.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/ui/menu_screens.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace testing_support {

struct MenuWorld : TestWorld {
  explicit MenuWorld(engine::services::PlatformKind platform = engine::services::PlatformKind::Desktop) {
    quorvel::registerGame(*this);
    quorvel::globals(*this).saveDir = dir.path();
    engine::services::platform(*this).kind = platform;
    RoomBuilder("Room_LangPick").addTo(*this);
    RoomBuilder("Room_Menu").size(640, 360).view(0, 0, 640, 360).addTo(*this);
    save().set("Sys_Lang", 0);
    // No phone-services start-up: the controller goes straight on to the menu.
    save().set("Sys_GPCUseServices", 0);
    start();
    god = create<quorvel::Obj_God>(0, 0);
    god->persistent = true;
    gotoRoom("Room_Menu");
    step();
  }
  engine::ValueMap& save() { return quorvel::saveGame(*this); }
  void complete(const std::string& mode, int chapter, int level) {
    save().set("SP_" + mode + "_Completed_C" + std::to_string(chapter) + "_Lvl" + std::to_string(level), 1);
  }
  // The rows of a screen as they stand now.
  std::vector<quorvel::ButtonRow> rows(int section) {
    auto s = quorvel::menuScreenButtons(*this, section, quorvel::menuJump(*this));
    return s ? s->rows : std::vector<quorvel::ButtonRow>{};
  }
  std::vector<std::string> labels(int section) {
    std::vector<std::string> out;
    for (const auto& r : rows(section)) out.push_back(r.content.text);
    return out;
  }
  std::vector<int> actions(int section) {
    std::vector<int> out;
    for (const auto& r : rows(section)) out.push_back(r.action);
    return out;
  }

  TempDir dir;
  quorvel::Obj_God* god = nullptr;
};

}  // namespace testing_support
