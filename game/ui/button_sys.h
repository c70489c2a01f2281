#pragma once
// The one button widget of every screen and dialog (menus, start-up screens, pause menu, shop):
// screens empty it and set its style with Scr_ButtonSys_Reset, add rows with
// Scr_ButtonSys_AddButton, and the widget draws, reads input and runs the selected row's action.
//
// Owner of the implementation: the widget work. This header fixes the calls other screens use.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/core/value.h"

namespace quorvel {

inline constexpr int kButtonText = 0;    // ButtonKind: a text label
inline constexpr int kButtonSprite = 1;  // ButtonKind: a sprite and subimage
inline constexpr int kActionNone = -999;  // a button that does nothing

// What a button shows: a label for text buttons, a sprite name and subimage for sprite buttons.
struct ButtonContent {
  std::string text;
  std::string sprite;
  int subimage = 0;
  static ButtonContent label(std::string t) { return ButtonContent{std::move(t), {}, 0}; }
  static ButtonContent image(std::string s, int sub) { return ButtonContent{{}, std::move(s), sub}; }
};

// One row of the button table.
struct ButtonRow {
  double x = 0, y = 0;            // anchor on the 1280x720 interface layer
  double xscale = 1, yscale = 1;
  int column = 0, row = 0;        // grid cell
  int kind = kButtonText;         // ButtonKind
  ButtonContent content;
  int action = kActionNone;       // ButtonAction
  engine::Value param = -1.0;     // ButtonParam (-1: none)
};

void Scr_ButtonSys_Reset(engine::World& w, int HAlign, int VAlign, double MouseMargin, int GrowEffect,
                         int ButtonsDrawRectangles, int ButtonsJustOutline, int ButtonsSameSize, int ButtonsTextNotSetCol,
                         int ButtonsTextSetCol, int ButtonsRectNotSetCol, int ButtonsRectSetCol, int Font);
void Scr_ButtonSys_AddButton(engine::World& w, int index, double x, double y, double xscale, double yscale, int column,
                             int row, int kind, ButtonContent content, int action, engine::Value param = -1.0);
void Scr_ButtonSys_Clear(engine::World& w);

// Draws a text wrapped to W less both margins at (X + LMarg, Y) in the current colour and
// alignment; sets the current font to Font (it stays set).
void Scr_DrawTextFit(engine::World& w, double X, double Y, double W, double LMarg, double RMarg, std::string_view Text,
                     int Font, double VSep, double XScale, double YScale);

}  // namespace quorvel
