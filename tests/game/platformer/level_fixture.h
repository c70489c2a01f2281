#pragma once
// A world set up as the game with the game-wide controller running, for the level's own tests:
// level rooms are built in code with the level controller placed first and entered from a boot
// room, as the menus enter them. The robot is the real one; input is scripted and the renderer
// records.
#include <string>
#include <utility>
#include <vector>

#include "game/core/god.h"
#include "game/core/save_file.h"
#include "game/core/session.h"
#include "game/platformer/controller.h"
#include "support/temp_dir.h"
#include "player_fixture.h"

namespace level_test {

using testing_support::RoomBuilder;

class LevelWorld : public player_test::PlayerWorld {
 public:
  testing_support::TempDir dir;
  quorvel::Obj_God* god = nullptr;

  LevelWorld() {
    quorvel::globals(*this).saveDir = dir.path();
    save().set("Sys_Lang", 0);
    save().set("Sys_RateQuestion", 0);
    RoomBuilder("Room_Boot").addTo(*this);
    RoomBuilder("Room_Menu").addTo(*this);
    start();
    god = create<quorvel::Obj_God>(0, 0);
  }
  quorvel::GameSession& game() { return *quorvel::session(*this); }

  // A level room of the given name: the controller first, then what `fill` places; a 640 x 360
  // view at (vx, vy) in the 1280 x 720 port.
  static RoomBuilder levelRoom(const std::string& name, int w = 1600, int h = 720, double vx = 0, double vy = 0) {
    RoomBuilder b(name);
    b.size(w, h).view(vx, vy, 640, 360);
    b.place("Obj_Controller", 0, 0);
    return b;
  }
  // Adds the room and goes there; the room starts at the end of the next frame.
  quorvel::Obj_Controller* enterLevel(const RoomBuilder& b) {
    b.addTo(*this);
    return go(b.build().name);
  }
  quorvel::Obj_Controller* go(const std::string& name) {
    gotoRoom(name);
    step();
    return controller();
  }
  quorvel::Obj_Controller* controller() { return first<quorvel::Obj_Controller>(); }
};

}  // namespace level_test
