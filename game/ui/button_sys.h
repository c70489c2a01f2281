#pragma once
// The one button widget of every screen and dialog (menus, start-up screens, pause menu, shop):
// screens empty it and set its style with Scr_ButtonSys_Reset, add rows with
// Scr_ButtonSys_AddButton, and the widget draws, reads input and runs the selected row's action.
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
#include "engine/core/value.h"
#include "engine/core/world.h"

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

// A button's hit box and frame on the interface layer (inclusive edges) with its grid cell.
struct HitBox {
  double left = 0, right = 0, top = 0, bottom = 0;
  int column = 0, row = 0;
  bool contains(double px, double py) const { return px >= left && px <= right && py >= top && py <= bottom; }
};

class Obj_ButtonSys : public engine::Instance {
 public:
  static constexpr double kDepth = -200010;
  static constexpr int kRepeatTimer = 0;   // held directions repeat when it has run out (-1)
  static constexpr int kPointerTimer = 1;  // the pointer is watched once it has fired
  static constexpr double kRepeatFrames = 6;
  static constexpr double kStickPush = 0.3;  // fixed: the pad sensitivity setting does not apply here

  // --- style: set by Scr_ButtonSys_Reset, kept by every clear. Before the first Reset the widget
  // draws centred labels with a 10-pixel margin in the default font. ---
  int HAlign = 1;  // 0 left, 1 centre, 2 right
  int VAlign = 1;  // 0 top, 1 centre, 2 bottom
  double MouseMargin = 10;
  int GrowEffect = 0;
  int ButtonsDrawRectangles = 1;
  int ButtonsJustOutline = 1;
  int ButtonsSameSize = 0;
  int ButtonsTextNotSetCol = 16777215;  // white
  int ButtonsTextSetCol = 255;          // red
  int ButtonsRectNotSetCol = 16777215;
  int ButtonsRectSetCol = 255;
  int Font = -1;  // Font_Default at creation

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
  // read); kActionNone when there is no such row.
  int selectedRowAction() const;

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
  bool exemptFromSameSize(const ButtonRow& b, bool shopOpen);
  void buildHitBoxes(const std::vector<Size>& sizes, const std::vector<char>& exempt, Size largest);
  void drawButtons();
  void drawFrames();
  void playSound(std::string_view name);
  void samplePointer();
};

void Scr_ButtonSys_Reset(engine::World& w, int HAlign, int VAlign, double MouseMargin, int GrowEffect,
                         int ButtonsDrawRectangles, int ButtonsJustOutline, int ButtonsSameSize, int ButtonsTextNotSetCol,
                         int ButtonsTextSetCol, int ButtonsRectNotSetCol, int ButtonsRectSetCol, int Font);
void Scr_ButtonSys_AddButton(engine::World& w, int index, double x, double y, double xscale, double yscale, int column,
                             int row, int kind, ButtonContent content, int action, engine::Value param = -1.0);
void Scr_ButtonSys_Clear(engine::World& w);

// Draws a text wrapped to W less both margins at (X + LMarg, Y) in the current colour and
// alignment; sets the current font to Font (it stays set). Lines stand (height of "W" + VSep) x
// YScale apart; "\n" starts a new line, and a single word wider than the wrap width keeps a line
// of its own.
void Scr_DrawTextFit(engine::World& w, double X, double Y, double W, double LMarg, double RMarg, std::string_view Text,
                     int Font, double VSep, double XScale, double YScale);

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
