#pragma once
// The main menu's drawing in room space: header, path line, description pane, settings names,
// the level panel of the challenge selector, and the credits, statistics and delete screens.
// Everything is worked out afresh each frame from Obj_God, the widget and the save map.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/world.h"
#include "game/ui/button_actions.h"

namespace quorvel {

// What the menu reads of the button widget: whether it holds buttons, the selected row and
// the action of the button whose index is that row (Action_None when there is none).
struct MenuSelection {
  bool hasButtons = false;
  int vert = 0;
  ButtonAction action = Action_None;
};
MenuSelection widgetSelection(engine::World& w);

// "C:\MAIN MENU\...\" for the screen `section`.
std::string menuPathLine(engine::World& w, int section);
// The description shown in the pane for the selection on screen `section`; nullopt when the
// screen has no text for it.
std::optional<int> menuDescriptionId(engine::World& w, int section, const MenuSelection& sel);
// The frame of Spr_Medal for a stored medal: "Gold" 0, "Silver" 1, "Copper" 2, anything else
// (no medal, or a value no run writes) 3.
int medalFrame(std::string_view medal);
// The statistics screen's five lines ("PERFORMED JUMPS: 0", ..., "TRAVELLED DISTANCE: 0 KM").
std::string statisticsLine(engine::World& w, int line);

// The whole drawing of Obj_MenuSelector, for the screen of Obj_God's MenuSection.
void drawMenuSelector(engine::World& w);
// The shop gallery's heading.
void drawShopHeading(engine::World& w);

// Sets both motors of gamepads 0 to 3 to rest.
void stopPadVibration(engine::World& w);

}  // namespace quorvel
