#pragma once
// The one button widget of every screen and dialog (menus, start-up screens, pause menu, shop):
// screens empty it and set its style with Scr_ButtonSys_Reset (a ButtonStyle, passed whole), add
// rows with Scr_ButtonSys_AddButton, and the widget draws, reads input and runs the selected row's
// action.
//
// The widget does all of its work in its interface-layer pass, once a frame, after every step:
// it measures and draws the buttons, builds their hit boxes at the first pass after a clear,
// moves the selection by keys, pad 0 and pointer, wraps it round the grid and, on confirmation,
// runs the action of the first button in the selected cell (button_actions.h). An action's room
// change therefore takes effect at the end of that same frame.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/instance.h"
#include "engine/base/value.h"
#include "engine/core/world.h"
#include "game/core/text.h"
#include "game/ui/button_actions.h"

namespace quorvel {

inline constexpr int kButtonText = 0;    // ButtonKind: a text label
inline constexpr int kButtonSprite = 1;  // ButtonKind: a sprite and subimage

// Colours of the screens' labels and frames (colour integers, blue in the high byte).
inline constexpr int kMenuWhite = 16777215;
inline constexpr int kMenuGreen = 65280;
inline constexpr int kMenuRed = 255;

// How every button of a screen is laid out and drawn. Scr_ButtonSys_Reset takes it whole; a field
// a screen leaves alone keeps its default, and the defaults are the widget's style before the
// first Reset: centred labels in 10-pixel outlined frames, each its own size, white, the selected
// one red.
struct ButtonStyle {
  int HAlign = 1;                           // labels about their anchor: 0 left, 1 centre, 2 right
  int VAlign = 1;                           // 0 top, 1 centre, 2 bottom
  double MouseMargin = 10;                  // px added on every side of a label for its hit box and frame
  int GrowEffect = 0;                       // 1: the selected button pulses in size
  int ButtonsDrawRectangles = 1;            // 1: a rounded frame round every button
  int ButtonsJustOutline = 1;               // 1: the frames are outlines; 0: filled, under the labels
  int ButtonsSameSize = 0;                  // 1: every hit box and frame takes the largest button's size
  int ButtonsTextNotSetCol = kMenuWhite;    // label colour of a button not selected
  int ButtonsTextSetCol = kMenuRed;         // label colour of the selected button
  int ButtonsRectNotSetCol = kMenuWhite;    // frame colour of a button not selected
  int ButtonsRectSetCol = kMenuRed;         // frame colour of the selected button
  int Font = -1;                            // font id of every label; -1 (none): the renderer's built-in font

  bool operator==(const ButtonStyle&) const = default;
};

// The styles the screens use, each in Font_MainMenu, centred both ways, with outlined frames all
// as large as the largest button.
// The main-menu screens and the pause menu: margin 11, labels white, frames green, the selected
// frame red. (The settings screen turns ButtonsSameSize off.)
ButtonStyle menuButtonStyle(engine::World& w);
// The welcome message and the rate prompt: margin 10, labels green, frames green, the selected
// frame red.
ButtonStyle messageButtonStyle(engine::World& w);
// The language picker, the phone services' dialog (its first offer without the pulse) and the shop
// gallery: as the messages but with a margin of 25 and the pulse on the selected button.
ButtonStyle pickerButtonStyle(engine::World& w);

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
  ButtonAction action = Action_None;  // run on confirmation
  engine::Value param = -1.0;     // ButtonParam (-1: none)
  // Its hit box and frame keep its own size when the style makes every button as large as the
  // largest (the shop gallery's back button among the character tiles).
  bool keepsOwnSize = false;
};

// A button's hit box and frame on the interface layer (inclusive edges) with its grid cell.
struct HitBox {
  double left = 0, right = 0, top = 0, bottom = 0;
  int column = 0, row = 0;
  bool contains(double px, double py) const { return px >= left && px <= right && py >= top && py <= bottom; }
};

class Obj_ButtonSys : public engine::Instance {
 public:
  static constexpr double kDepth = -200010;
  enum Timer : int {
    kRepeatTimer = 0,   // held directions repeat when it has run out (-1), frames
    kPointerTimer = 1,  // the pointer is watched once it has fired, frames
  };
  static constexpr double kRepeatFrames = 6;
  static constexpr double kStickPush = 0.3;  // fixed: the pad sensitivity setting does not apply here

  // --- style: set whole by Scr_ButtonSys_Reset, kept by every clear; before the first Reset it is
  // ButtonStyle's defaults, in Font_Default (set at creation). Fields of the kind's table. ---
  int HAlign = ButtonStyle{}.HAlign;
  int VAlign = ButtonStyle{}.VAlign;
  double MouseMargin = ButtonStyle{}.MouseMargin;
  int GrowEffect = ButtonStyle{}.GrowEffect;
  int ButtonsDrawRectangles = ButtonStyle{}.ButtonsDrawRectangles;
  int ButtonsJustOutline = ButtonStyle{}.ButtonsJustOutline;
  int ButtonsSameSize = ButtonStyle{}.ButtonsSameSize;
  int ButtonsTextNotSetCol = ButtonStyle{}.ButtonsTextNotSetCol;
  int ButtonsTextSetCol = ButtonStyle{}.ButtonsTextSetCol;
  int ButtonsRectNotSetCol = ButtonStyle{}.ButtonsRectNotSetCol;
  int ButtonsRectSetCol = ButtonStyle{}.ButtonsRectSetCol;
  int Font = ButtonStyle{}.Font;

  // --- the screen ---
  std::vector<ButtonRow> Array_Buttons;   // empty: no buttons
  std::vector<HitBox> MouseCordsChecks;   // one per row, built at the first pass after a clear
  int horz = 0, vert = 0;                 // the selected cell
  int PrevHorz = 0, PrevVert = 0;         // the selected cell at the start of the pass
  double Time = 0;                        // phase of the pulse, 0 up to 2
  int movement = 0;                       // 0 keys and pad, 1 pointer
  double Mouse_CurrentX = 0, Mouse_CurrentY = 0;  // the pointer as sampled at the previous pass
  double Mouse_Margin = 2;                // travel per frame that hands the selection to the pointer
  int CreateMouseCords = 1;

  bool hasTable() const { return !Array_Buttons.empty(); }
  // The action of the row whose index is the selected row `vert` (what the description panes
  // read); Action_None when there is no such row.
  ButtonAction selectedRowAction() const;
  // The style fields as one ButtonStyle; setStyle stores one (what Reset does after its clear).
  ButtonStyle style() const;
  void setStyle(const ButtonStyle& s);

  // User event 0: empties the widget (no buttons, no hit boxes, first cell, keys-and-pad mode,
  // timers restarted); the style stays.
  void Clear();

  void onCreate() override;
  void onTimer(int n) override;
  void onRoomEnd() override;
  void onDrawGui() override;

 private:
  struct Size {
    double w = 0, h = 0;
  };
  Size measure(const ButtonRow& b);
  bool exemptFromSameSize(const ButtonRow& b) const { return b.keepsOwnSize; }
  void buildHitBoxes(const std::vector<Size>& sizes, const std::vector<char>& exempt, Size largest);
  void drawButtons();
  void drawFrames();
  void playSound(std::string_view name);
  void samplePointer();
};

// Empties the widget, then gives it `style`.
void Scr_ButtonSys_Reset(engine::World& w, const ButtonStyle& style);
void Scr_ButtonSys_AddButton(engine::World& w, int index, double x, double y, double xscale, double yscale, int column,
                             int row, int kind, ButtonContent content, ButtonAction action,
                             engine::Value param = -1.0);
// The same with the whole row given (what a screen built as ButtonRows adds, its flags included).
void addButtonRow(engine::World& w, int index, ButtonRow row);
void Scr_ButtonSys_Clear(engine::World& w);

// Scr_DrawTextFit, the wrapped text the widget's screens draw, is in game/core/text.h.

// Where the pointer stands this frame (interface layer): the first touch while it is down or has
// just lifted, the mouse otherwise; `released` is a left-button release or the end of a tap.
struct PointerNow {
  double x = 0, y = 0;
  bool released = false;
};
PointerNow pointerNow(engine::World& w);

// Registers Obj_ButtonSys, the action codes of the menus and the start-up, and the start-up,
// menu and shop kinds that the actions create.
void registerButtonSys(engine::World& w);

}  // namespace quorvel
