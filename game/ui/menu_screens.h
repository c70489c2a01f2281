#pragma once
// The buttons of the ten main-menu screens: which rows each screen has, where they stand, what
// they read and which action they carry. Obj_MenuSelector hands them to the button widget; the
// drawing of the menu reads the same names and layout constants.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "game/ui/button_actions.h"
#include "game/ui/button_sys.h"

namespace quorvel {

// Obj_God's MenuSection: the screen the main menu shows.
inline constexpr int Section_MainMenu = 0;
inline constexpr int Section_Settings = 1;
inline constexpr int Section_SinglePlayer = 2;
inline constexpr int Section_ChapterSelector = 3;
inline constexpr int Section_ChallengeSelector = 4;
inline constexpr int Section_GameServices = 5;
inline constexpr int Section_Credits = 6;
inline constexpr int Section_Statistics = 7;
inline constexpr int Section_DeleteSaveGame = 8;
inline constexpr int Section_SocialMedia = 9;

// One screen's buttons: the style, then rows 0 to n - 1 in index order.
struct ButtonScreen {
  ButtonStyle style;  // the widget's style before any Reset unless the screen sets one
  std::vector<ButtonRow> rows;
};

// Empties the widget with the screen's style and adds its rows in index order.
void applyButtonScreen(engine::World& w, const ButtonScreen& screen);

// Layout of the column screens, in interface-layer pixels.
inline constexpr double kMenuYStart = 130;
inline constexpr double kMenuButtonScale = 2.5;
inline constexpr double kMenuMouseMargin = 11;
// The height of "W" in the menu font at scale 1 (0 while the font cannot be measured).
double menuFontHeightW(engine::World& w);
// The row step: the height of "W" plus twice the mouse margin plus 20.
double menuJump(engine::World& w);
// The column's x: half the room's width, taken as an interface-layer coordinate.
double menuColumnX(engine::World& w);

// The buttons of screen `section` (a MenuSection value) as they stand now, with row step `jump`;
// nullopt for a value outside 0..9. Reads Obj_God, the save map, the platform and the phone
// services' state; changes nothing.
std::optional<ButtonScreen> menuScreenButtons(engine::World& w, int section, double jump);

// Whether level `level` of `chapter` counts as completed in `mode` (only the four mode names
// are looked up; a missing key counts as not completed).
bool levelCompleted(engine::World& w, std::string_view mode, int chapter, int level);

}  // namespace quorvel
