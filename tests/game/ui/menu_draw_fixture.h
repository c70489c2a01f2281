#pragma once
// The main menu as the game shows it, headless: recording renderer, scripted input, the game's
// kinds, texts and sprites, the save map at its defaults in a temporary save area, a fixed-width
// menu font (6 x 10 glyphs, so "W" is 10 high and the row step 52), the widget and the game-wide
// controller, and Room_Menu (640 x 360, seen whole) holding the selector.
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/manifest.h"
#include "engine/gfx/recording_renderer.h"
#include "engine/input/scripted_input.h"
#include "engine/services/services.h"
#include "game/core/font_glyphs.h"
#include "game/app/game.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/save_keys.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_screens.h"
#include "game/ui/menu_selector.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "widget_fixture.h"

namespace testing_support {

class MenuDrawWorld {
 public:
  explicit MenuDrawWorld(engine::services::PlatformKind platform = engine::services::PlatformKind::Desktop,
                         std::vector<std::string> levelRooms = {}) {
    auto r = std::make_unique<engine::gfx::RecordingRenderer>();
    gfx = r.get();
    w.setRenderer(std::move(r));
    w.setInputSource(&in);
    engine::services::platform(w).kind = platform;
    quorvel::globals(w).saveDir = dir.path();
    quorvel::registerGame(w);
    engine::gfx::loadSpriteManifest(w.assets(), QUORVEL_SOURCE_DIR "/content/sprites/sprites.json", w.log());

    fontId = installTestMenuFont(w);

    for (const auto& d : quorvel::saveKeyDefaults(w)) save().set(d.key, d.value);
    save().set("Sys_GPCUseServices", 0);  // no phone-services start-up: straight on to the menu
    RoomBuilder("Room_LangPick").addTo(w);
    RoomBuilder("Room_Menu").size(640, 360).view(0, 0, 640, 360).place("Obj_MenuSelector", 0, 0).addTo(w);
    for (const auto& room : levelRooms) RoomBuilder(room).size(640, 360).addTo(w);
    w.start();
    widget = w.create<quorvel::Obj_ButtonSys>(0, 0);
    widget->persistent = true;
    god = w.create<quorvel::Obj_God>(0, 0);
    god->persistent = true;
    god->session().OnePlayer_GameMode = "Story";
    w.gotoRoom("Room_Menu");
    w.step();
  }

  engine::ValueMap& save() { return quorvel::saveGame(w); }
  quorvel::Obj_MenuSelector* selector() { return w.first<quorvel::Obj_MenuSelector>(); }
  void complete(const std::string& mode, int chapter, int level) {
    save().set("SP_" + mode + "_Completed_C" + std::to_string(chapter) + "_Lvl" + std::to_string(level), 1);
  }
  // Shows a screen as the actions do, and draws a frame of it.
  void show(int section) {
    god->session().MenuSection = section;
    selector()->BuildMenuScreen();
    w.step();
  }
  // Selects a cell and draws a frame with it.
  void select(int row, int column = 0) {
    widget->horz = column;
    widget->vert = row;
    w.step();
  }
  // One frame with the key held, then one with nothing held (a release confirms).
  void press(int key) {
    in.hold(key);
    w.step();
    in.release(key);
    w.step();
  }

  // What the last frame drew in room space.
  std::vector<const engine::gfx::DrawCall*> room(const std::string& op) const {
    std::vector<const engine::gfx::DrawCall*> out;
    for (const auto* c : gfx->find(op))
      if (c->pass == engine::gfx::Pass::Room) out.push_back(c);
    return out;
  }
  std::vector<std::string> roomTexts() const {
    std::vector<std::string> out;
    for (const auto* c : room("text")) out.push_back(c->text);
    return out;
  }
  // The first room-space text draw holding `part`, or nullptr.
  const engine::gfx::DrawCall* text(const std::string& part) const {
    for (const auto* c : room("text"))
      if (c->text.find(part) != std::string::npos) return c;
    return nullptr;
  }
  std::vector<std::string> buttonLabels() const {
    std::vector<std::string> out;
    for (const auto& b : widget->Array_Buttons) out.push_back(b.content.text);
    return out;
  }

  TestWorld w;
  TempDir dir;
  engine::gfx::RecordingRenderer* gfx = nullptr;
  engine::input::ScriptedInput in;
  engine::gfx::FontId fontId = engine::gfx::kNoFont;
  quorvel::Obj_ButtonSys* widget = nullptr;
  quorvel::Obj_God* god = nullptr;
};

}  // namespace testing_support
