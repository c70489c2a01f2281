/*
 * Keeps the buttons of the current screen in one widget, draws them and turns keys, gamepads and
 * the pointer into a selected grid cell and an action. A screen resets the widget with its style
 * and then adds its rows; the next drawing pass measures them and fixes their hit boxes, which
 * later passes reuse for frames and pointer tests. A pass draws first and reads input afterwards,
 * so a move shows one frame later. On confirmation the row's action code goes to the world's
 * action table, whose handler may replace the rows while the pass is still running.
 */
#include "game/ui/button_sys.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/display.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "game/core/globals.h"
#include "game/core/sound.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/platformer/slots.h"
#include "game/ui/button_actions.h"
#include "game/ui/menu_selector.h"
#include "game/ui/shop_buttons.h"

namespace quorvel {

namespace {

namespace gfx = engine::gfx;
namespace in = engine::input;

constexpr const char* kMoveSound = "S_MenuMove";
constexpr const char* kSelectSound = "S_MenuSelect";

// Finds the widget for the script functions below. Without one it logs a warning that names the
// calling script and returns null, so callers have to test the result.
Obj_ButtonSys* widget(engine::World& w, const char* script) {
  Obj_ButtonSys* b = w.first<Obj_ButtonSys>();
  if (!b) w.log().warning("buttons.no_widget", std::string("BUTTONS: ") + script + " without a button widget; nothing done");
  return b;
}

// Both mappings split the integers as buildHitBoxes does (0 and below, 1, above 1), so labels and
// their boxes stay aligned; change them together.
gfx::HAlign hAlignOf(int a) { return a <= 0 ? gfx::HAlign::Left : a == 1 ? gfx::HAlign::Centre : gfx::HAlign::Right; }
gfx::VAlign vAlignOf(int a) { return a <= 0 ? gfx::VAlign::Top : a == 1 ? gfx::VAlign::Middle : gfx::VAlign::Bottom; }

// The directions of the keyboard and of the gamepads of the slots that play, held this frame.
struct Directions {
  // Opposite directions may both be true; the selection step subtracts one from the other, so they
  // cancel.
  bool right = false, left = false, down = false, up = false;
  bool anyKey = false, anyPadDirection = false, stickPushed = false;
  bool anything() const { return anyKey || anyPadDirection || stickPushed; }
};

// Merges the keyboard with the joined pads, so any of these devices can move the selection. The
// stick threshold is inclusive: at 0.3 an axis value of 0.3 counts as a push and 0.29 does not.
Directions readDirections(engine::World& w) {
  using in::PadAxis;
  using in::PadButton;
  namespace key = in::key;
  const in::InputState& s = w.input();
  const double push = Obj_ButtonSys::kStickPush;
  Directions d;
  d.right = s.keyDown(key::D) || s.keyDown(key::Right);
  d.left = s.keyDown(key::A) || s.keyDown(key::Left);
  d.down = s.keyDown(key::S) || s.keyDown(key::Down);
  d.up = s.keyDown(key::W) || s.keyDown(key::Up);
  // Covers keys that are not directions too, so holding one also counts as activity for the repeat
  // timer and for leaving pointer mode.
  d.anyKey = s.keyDown(key::Any);
  for (int pad : playerSlots(w).joinedPads()) {
    const double sx = s.padAxis(pad, PadAxis::LeftX), sy = s.padAxis(pad, PadAxis::LeftY);
    const bool r = s.padDown(pad, PadButton::PadRight), l = s.padDown(pad, PadButton::PadLeft),
               dn = s.padDown(pad, PadButton::PadDown), u = s.padDown(pad, PadButton::PadUp);
    d.right = d.right || r || sx >= push;
    d.left = d.left || l || sx <= -push;
    d.down = d.down || dn || sy >= push;
    d.up = d.up || u || sy <= -push;
    d.anyPadDirection = d.anyPadDirection || r || l || dn || u;
    d.stickPushed = d.stickPushed || sx >= push || sx <= -push || sy >= push || sy <= -push;
  }
  return d;
}

}  // namespace

PointerNow pointerNow(engine::World& w) {
  const in::InputState& s = w.input();
  const in::Touch& t = s.touches[0];
  PointerNow p;
  // A touch that has just lifted still supplies the position, so the end of a tap is tested where
  // the finger was and not at the mouse coordinates.
  if (t.down || t.released) {
    p.x = t.guiX;
    p.y = t.guiY;
  } else {
    p.x = s.mouse.guiX;
    p.y = s.mouse.guiY;
  }
  p.released = s.mouseReleased(in::MouseButton::Left) || t.released;
  return p;
}

// ---------------------------------------------------------------- the widget

ButtonAction Obj_ButtonSys::selectedRowAction() const {
  // vert is a grid row used here as a table index, so both ends are checked: with three rows in
  // the table, vert 3 answers Action_None.
  if (vert < 0 || vert >= static_cast<int>(Array_Buttons.size())) return Action_None;
  return Array_Buttons[static_cast<std::size_t>(vert)].action;
}

// Copies field by field, as setStyle does in the other direction. A field added to ButtonStyle has
// to be added to both, or it is lost on the way; the designated initialisers must also follow the
// declaration order.
ButtonStyle Obj_ButtonSys::style() const {
  return ButtonStyle{.HAlign = HAlign,
                     .VAlign = VAlign,
                     .MouseMargin = MouseMargin,
                     .GrowEffect = GrowEffect,
                     .ButtonsDrawRectangles = ButtonsDrawRectangles,
                     .ButtonsJustOutline = ButtonsJustOutline,
                     .ButtonsSameSize = ButtonsSameSize,
                     .ButtonsTextNotSetCol = ButtonsTextNotSetCol,
                     .ButtonsTextSetCol = ButtonsTextSetCol,
                     .ButtonsRectNotSetCol = ButtonsRectNotSetCol,
                     .ButtonsRectSetCol = ButtonsRectSetCol,
                     .Font = Font};
}

void Obj_ButtonSys::setStyle(const ButtonStyle& s) {
  HAlign = s.HAlign;
  VAlign = s.VAlign;
  MouseMargin = s.MouseMargin;
  GrowEffect = s.GrowEffect;
  ButtonsDrawRectangles = s.ButtonsDrawRectangles;
  ButtonsJustOutline = s.ButtonsJustOutline;
  ButtonsSameSize = s.ButtonsSameSize;
  ButtonsTextNotSetCol = s.ButtonsTextNotSetCol;
  ButtonsTextSetCol = s.ButtonsTextSetCol;
  ButtonsRectNotSetCol = s.ButtonsRectNotSetCol;
  ButtonsRectSetCol = s.ButtonsRectSetCol;
  Font = s.Font;
}

// Moves the reference point from which pointer travel is measured, so travel before this moment no
// longer counts.
void Obj_ButtonSys::samplePointer() {
  const PointerNow p = pointerNow(world());
  Mouse_CurrentX = p.x;
  Mouse_CurrentY = p.y;
}

// Style fields are left alone here. Rows and hit boxes go together, so no box can outlive its
// button.
void Obj_ButtonSys::Clear() {
  Array_Buttons.clear();
  MouseCordsChecks.clear();
  // Asks the next pass that finds rows to build the hit boxes. Adding a row does not set this
  // flag, so a screen should add all its rows before that pass.
  CreateMouseCords = 1;
  horz = vert = 0;
  PrevHorz = PrevVert = 0;
  Time = 0;
  movement = 0;
  Mouse_Margin = 2;
  samplePointer();
  // Both timers hold input back on a fresh screen: a direction still held waits for the first to
  // run out, and pointer travel is not measured until the second has.
  timer[kRepeatTimer] = 1;
  timer[kPointerTimer] = 2;
}

void Obj_ButtonSys::onCreate() {
  depth = kDepth;
  persistent = true;
  // Clear does not touch Font, so this font stays until a style is set.
  Font = globals(world()).Font_Default;
  Clear();
}

void Obj_ButtonSys::onTimer(int n) {
  // Takes a fresh reference point just before travel is watched, so a jump of the pointer while
  // the screen changed does not switch to pointer mode. The repeat timer needs no handler because
  // onDrawGui polls it.
  if (n == kPointerTimer) samplePointer();
}

void Obj_ButtonSys::onRoomEnd() { Clear(); }

void Obj_ButtonSys::playSound(std::string_view name) {
  engine::World& w = world();
  const engine::SoundId s = w.assets().sound(name);
  if (s == engine::kNoSound) return;
  // A quick second move restarts the sound rather than piling a copy on top.
  w.audio().stop(s);
  playEffect(w, s);
}

// Gives the size at the row's own scale, without the pulse, so boxes do not change with it. Text
// is measured in the renderer's current font, so onDrawGui must set the font first.
Obj_ButtonSys::Size Obj_ButtonSys::measure(const ButtonRow& b) {
  gfx::Renderer& g = world().gfx();
  if (b.kind == kButtonSprite) {
    const engine::SpriteDef* d = world().assets().spriteDef(g.sprite(b.content.sprite));
    // An unknown sprite measures 0 by 0; its box is then just the margins, 20 by 20 pixels with a
    // margin of 10.
    if (!d) return {};
    return {d->width * b.xscale, d->height * b.yscale};
  }
  return {g.textWidth(b.content.text) * b.xscale, g.textHeight(b.content.text) * b.yscale};
}

// Expects sizes and exempt to run parallel to the button table, and yields one box per row in the
// same order. Centred at x 640 with width 200 and margin 11, a box runs from 529 to 751. Sprite
// rows get their boxes from the alignment too, although they are drawn from their own origin, so
// the two have to agree for the box to cover the picture.
void Obj_ButtonSys::buildHitBoxes(const std::vector<Size>& sizes, const std::vector<char>& exempt, Size largest) {
  MouseCordsChecks.clear();
  MouseCordsChecks.reserve(Array_Buttons.size());
  const double m = MouseMargin;
  for (std::size_t i = 0; i < Array_Buttons.size(); ++i) {
    const ButtonRow& b = Array_Buttons[i];
    Size s = sizes[i];
    if (ButtonsSameSize == 1 && !exempt[i]) s = largest;
    HitBox h;
    h.column = b.column;
    h.row = b.row;
    if (HAlign <= 0) {
      h.left = b.x - m, h.right = b.x + s.w + m;
    } else if (HAlign == 1) {
      h.left = b.x - s.w / 2 - m, h.right = b.x + s.w / 2 + m;
    } else {
      h.left = b.x - s.w - m, h.right = b.x + m;
    }
    if (VAlign <= 0) {
      h.top = b.y - m, h.bottom = b.y + s.h + m;
    } else if (VAlign == 1) {
      h.top = b.y - s.h / 2 - m, h.bottom = b.y + s.h / 2 + m;
    } else {
      h.top = b.y - s.h - m, h.bottom = b.y + m;
    }
    MouseCordsChecks.push_back(h);
  }
}

void Obj_ButtonSys::drawButtons() {
  gfx::Renderer& g = world().gfx();
  // Time runs from 0 to 2, half a sine wave: the scale goes from 0.8 up to 1.2 at Time 1 and back
  // to 0.8, so the wrap to 0 shows no jump.
  const double pulse = 0.8 + 0.4 * std::sin(Time * engine::kPi / 2);
  for (std::size_t i = 0; i < Array_Buttons.size(); ++i) {
    const ButtonRow& b = Array_Buttons[i];
    // Rows that share a cell are all drawn as selected, though confirmation runs just the first of
    // them.
    const bool selected = b.column == horz && b.row == vert;
    const double grow = selected && GrowEffect == 1 ? pulse : 1.0;
    if (b.kind == kButtonSprite) {
      // Untinted and opaque; the sprite's own origin places it. A name without a sprite draws nothing.
      g.drawSprite(g.sprite(b.content.sprite), b.content.subimage, b.x, b.y, b.xscale * grow, b.yscale * grow, 0,
                   gfx::kWhite, 1);
    } else {
      g.setColour(selected ? ButtonsTextSetCol : ButtonsTextNotSetCol);
      g.drawTextTransformed(b.x, b.y, b.content.text, b.xscale * grow, b.yscale * grow, 0);
    }
  }
}

// Draws the hit boxes themselves, so a frame shows exactly the area the pointer can hit and does
// not pulse with its label. The boxes must have been built before.
void Obj_ButtonSys::drawFrames() {
  gfx::Renderer& g = world().gfx();
  for (const HitBox& h : MouseCordsChecks) {
    const bool selected = h.column == horz && h.row == vert;
    g.setColour(selected ? ButtonsRectSetCol : ButtonsRectNotSetCol);
    g.drawRoundRect(h.left, h.top, h.right, h.bottom, ButtonsJustOutline == 1);
  }
}

void Obj_ButtonSys::onDrawGui() {
  // The interface layer is the engine's fixed 1280x720 one; nothing to set here.
  if (!hasTable()) return;
  engine::World& w = world();
  gfx::Renderer& g = w.gfx();

  // 1. Font and alignment of every label.
  g.setFont(Font);
  g.setHAlign(hAlignOf(HAlign));
  g.setVAlign(vAlignOf(VAlign));

  // 2. The selection as it stands before this frame's input.
  PrevHorz = horz;
  PrevVert = vert;

  // 3. The pulse: 0 up to 2 in 40 frames.
  Time += 0.05;
  // Forty additions of 0.05 need not give exactly 2 in floating point; the tolerance keeps the
  // cycle at 40 frames.
  if (Time >= 2 - engine::kRealTolerance) Time = 0;

  // 4. Sizes, the largest size and the grid's extent along the selected row and column.
  std::vector<Size> sizes(Array_Buttons.size());
  std::vector<char> exempt(Array_Buttons.size(), 0);
  Size largest;
  // MaxX is the last column in the selected row and MaxY the last row in the selected column. With
  // cells (0,0), (1,0) and (0,1), column first, both are 1 at (0,0), but at (1,0) MaxY is 0 and up
  // and down do nothing.
  int MaxX = 0, MaxY = 0;
  for (std::size_t i = 0; i < Array_Buttons.size(); ++i) {
    const ButtonRow& b = Array_Buttons[i];
    sizes[i] = measure(b);
    exempt[i] = exemptFromSameSize(b) ? 1 : 0;
    // Buttons that keep their own size must not enlarge the others either, so they are left out of
    // the maximum.
    if (!exempt[i]) {
      largest.w = std::max(largest.w, sizes[i].w);
      largest.h = std::max(largest.h, sizes[i].h);
    }
    if (b.row == PrevVert) MaxX = std::max(MaxX, b.column);
    if (b.column == PrevHorz) MaxY = std::max(MaxY, b.row);
  }

  // 5.-7. Hit boxes (built once per screen), labels, frames. Outlines go over the labels;
  // filled frames go under them so the labels stay readable.
  const bool newScreen = CreateMouseCords == 1;
  if (newScreen) {
    buildHitBoxes(sizes, exempt, largest);
    CreateMouseCords = 0;
  }
  const bool frames = ButtonsDrawRectangles == 1;
  if (frames && ButtonsJustOutline != 1) drawFrames();
  drawButtons();
  if (frames && ButtonsJustOutline == 1) drawFrames();
  // The display is told once per build, after drawing, and gets the first button's label, or its
  // sprite name when the label is empty. The early return on an empty table makes front() valid.
  if (newScreen) {
    const ButtonContent& first = Array_Buttons.front().content;
    w.ext<gfx::Display>().screenBuilt(first.text.empty() ? first.sprite : first.text);
  }

  // 8. Keys and pad, with the repeat of held directions.
  const in::InputState& s = w.input();
  const Directions d = readDirections(w);
  // Letting go of everything ends the wait, so the next press moves at once instead of after the
  // rest of the repeat delay. This has to come before the test below.
  if (!d.anything()) timer[kRepeatTimer] = -1;
  if (timer[kRepeatTimer] < 0) {
    if (MaxX > 0) horz += (d.right ? 1 : 0) - (d.left ? 1 : 0);
    if (MaxY > 0) vert += (d.down ? 1 : 0) - (d.up ? 1 : 0);
    if (horz != PrevHorz || vert != PrevVert) playSound(kMoveSound);
    if (d.anything()) {
      // A held direction steps again once these frames have run out. Key or pad activity also
      // takes the selection back from the pointer, though the pointer may reclaim it further down
      // in the same pass.
      timer[kRepeatTimer] = kRepeatFrames;
      movement = 0;
    }
  }

  // 9. The pointer: it takes over when it travels more than Mouse_Margin in one frame or
  // releases its button; in pointer mode the button under it is selected.
  const PointerNow p = pointerNow(w);
  if (timer[kPointerTimer] < 0) {
    if (std::fabs(p.x - Mouse_CurrentX) > Mouse_Margin || std::fabs(p.y - Mouse_CurrentY) > Mouse_Margin) movement = 1;
    Mouse_CurrentX = p.x;
    Mouse_CurrentY = p.y;
  }
  // A release counts even without travel, so a tap on a touch screen selects and confirms in one
  // pass.
  if (p.released && movement != 1) movement = 1;
  bool pointerPicked = false;
  if (movement == 1) {
    for (const HitBox& h : MouseCordsChecks) {
      if (!h.contains(p.x, p.y) || (h.column == horz && h.row == vert)) continue;
      horz = h.column;
      vert = h.row;
      pointerPicked = true;
      playSound(kMoveSound);
    }
  }

  // 10. Wrap round the grid as it stood at the start of the frame. A cell the pointer picked is
  // a button's own cell and stays, even in a row of another width: otherwise a tap on a button
  // of a wider row would land on the wrong button and lose its confirmation.
  if (!pointerPicked) {
    // With MaxX 2, left from column 0 gives -1 and wraps to 2, and right from column 2 gives 3 and
    // wraps to 0.
    if (horz < 0) horz = MaxX;
    else if (horz > MaxX) horz = 0;
    if (vert < 0) vert = MaxY;
    else if (vert > MaxY) vert = 0;
  }

  // 11. Confirmation: the first button of the selected cell runs its action.
  const bool confirm = (p.released && movement == 1) || s.keyReleased(in::key::Enter) ||
                       anyJoinedPad(w, [&](int pad) { return s.padReleased(pad, in::PadButton::Face1); });
  if (!confirm) return;
  // In pointer mode the pointer must lie on the selected button, so a release over empty space
  // confirms nothing. The test applies to Enter and the pad button as well while that mode lasts.
  if (movement == 1) {
    const bool onSelected = std::any_of(MouseCordsChecks.begin(), MouseCordsChecks.end(), [&](const HitBox& h) {
      return h.column == horz && h.row == vert && h.contains(p.x, p.y);
    });
    if (!onSelected) return;
  }
  for (std::size_t i = 0; i < Array_Buttons.size(); ++i) {
    const ButtonRow& b = Array_Buttons[i];
    if (b.column != horz || b.row != vert) continue;
    // Copies: the action may empty or replace the table.
    const ButtonAction action = b.action;
    const engine::Value param = b.param;
    if (runButtonAction(w, *this, action, static_cast<int>(i), param) == AfterAction::EndPass) return;
    // Leave the loop at once: the action may have changed the table, so neither b nor another row
    // may be read after it.
    break;
  }
  // Also reached in keys-and-pad mode when the selected cell holds no button; the sound then plays
  // without an action.
  playSound(kSelectSound);
}

// ---------------------------------------------------------------- scripts

void Scr_ButtonSys_Reset(engine::World& w, const ButtonStyle& style) {
  Obj_ButtonSys* b = widget(w, "Scr_ButtonSys_Reset");
  if (!b) return;
  // Rows already added are dropped here, so a screen resets first and adds its buttons afterwards.
  b->Clear();
  b->setStyle(style);
}

// Fields not set here keep ButtonStyle's defaults, which supply the centring and the outlined
// frames; changing those defaults changes this style and the two below.
ButtonStyle menuButtonStyle(engine::World& w) {
  ButtonStyle s;
  s.MouseMargin = 11;
  s.ButtonsSameSize = 1;
  s.ButtonsTextNotSetCol = s.ButtonsTextSetCol = kMenuWhite;
  s.ButtonsRectNotSetCol = kMenuGreen;
  s.ButtonsRectSetCol = kMenuRed;
  s.Font = globals(w).Font_MainMenu;
  return s;
}

ButtonStyle messageButtonStyle(engine::World& w) {
  ButtonStyle s;
  s.MouseMargin = 10;
  s.ButtonsSameSize = 1;
  s.ButtonsTextNotSetCol = s.ButtonsTextSetCol = kMenuGreen;
  s.ButtonsRectNotSetCol = kMenuGreen;
  s.ButtonsRectSetCol = kMenuRed;
  s.Font = globals(w).Font_MainMenu;
  return s;
}

ButtonStyle pickerButtonStyle(engine::World& w) {
  // Starts from the message style, so a change to its colours or font reaches the pickers too.
  ButtonStyle s = messageButtonStyle(w);
  s.MouseMargin = 25;
  s.GrowEffect = 1;
  return s;
}

// Packs the arguments into a row and leaves keepsOwnSize false; a button that needs that flag goes
// through addButtonRow.
void Scr_ButtonSys_AddButton(engine::World& w, int index, double x, double y, double xscale, double yscale, int column,
                             int row, int kind, ButtonContent content, ButtonAction action,
                             engine::Value param) {
  ButtonRow r;
  r.x = x;
  r.y = y;
  r.xscale = xscale;
  r.yscale = yscale;
  r.column = column;
  r.row = row;
  r.kind = kind;
  r.content = std::move(content);
  r.action = action;
  r.param = std::move(param);
  addButtonRow(w, index, std::move(r));
}

void addButtonRow(engine::World& w, int index, ButtonRow row) {
  Obj_ButtonSys* b = widget(w, "Scr_ButtonSys_AddButton");
  if (!b) return;
  if (index < 0) {
    w.log().warning("buttons.negative_index",
                    "BUTTONS: a button at index " + std::to_string(index) + " was left out (indices start at 0)");
    return;
  }
  auto& rows = b->Array_Buttons;
  // Writing past the end fills the gap with default rows: index 4 in an empty table creates rows 0
  // to 3 with empty labels, in cell (0,0), with Action_None. They take part in drawing and
  // selection like other rows, so a screen should fill its indices without gaps. An index already
  // in use is replaced.
  if (static_cast<std::size_t>(index) >= rows.size()) rows.resize(static_cast<std::size_t>(index) + 1);
  rows[static_cast<std::size_t>(index)] = std::move(row);
}

void Scr_ButtonSys_Clear(engine::World& w) {
  if (Obj_ButtonSys* b = widget(w, "Scr_ButtonSys_Clear")) b->Clear();
}

// ---------------------------------------------------------------- registration

void registerButtonSys(engine::World& w) {
  auto& k = w.kinds();
  k.add<Obj_ButtonSys>("Obj_ButtonSys");
  // The style and the selection state are exposed by name; the rows and hit boxes are not.
  k.field("HAlign", &Obj_ButtonSys::HAlign);
  k.field("VAlign", &Obj_ButtonSys::VAlign);
  k.field("MouseMargin", &Obj_ButtonSys::MouseMargin);
  k.field("GrowEffect", &Obj_ButtonSys::GrowEffect);
  k.field("ButtonsDrawRectangles", &Obj_ButtonSys::ButtonsDrawRectangles);
  k.field("ButtonsJustOutline", &Obj_ButtonSys::ButtonsJustOutline);
  k.field("ButtonsSameSize", &Obj_ButtonSys::ButtonsSameSize);
  k.field("ButtonsTextNotSetCol", &Obj_ButtonSys::ButtonsTextNotSetCol);
  k.field("ButtonsTextSetCol", &Obj_ButtonSys::ButtonsTextSetCol);
  k.field("ButtonsRectNotSetCol", &Obj_ButtonSys::ButtonsRectNotSetCol);
  k.field("ButtonsRectSetCol", &Obj_ButtonSys::ButtonsRectSetCol);
  k.field("Font", &Obj_ButtonSys::Font);
  k.field("horz", &Obj_ButtonSys::horz);
  k.field("vert", &Obj_ButtonSys::vert);
  k.field("movement", &Obj_ButtonSys::movement);

  // The kinds the actions create and remove, each registered once whoever gets there first.
  if (k.id<Obj_MenuSelector>() == engine::kNoKind) k.add<Obj_MenuSelector>("Obj_MenuSelector");
  if (k.id<Obj_ShopButtons>() == engine::kNoKind) k.add<Obj_ShopButtons>("Obj_ShopButtons");

  // The description texts that follow the selected row read it from here.
  textSources(w).selectedRow = [](engine::World& world) -> double {
    // Looks the widget up on each call instead of capturing it, so the source still works without
    // a widget and then answers row 0.
    const Obj_ButtonSys* b = world.first<Obj_ButtonSys>();
    return b ? b->vert : 0;
  };

  registerMenuActions(w);
}

}  // namespace quorvel
