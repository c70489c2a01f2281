/*
 * Feeds keys, pads, mouse and touch into the button widget frame by frame and checks its
 * selection, hit boxes, draw calls, sounds and the actions it runs. A screen starts with menuStyle
 * or Scr_ButtonSys_Reset, which empty the table and set the style; rows are added next, and the
 * first frame after that builds the boxes, which then last until the next clear. The selection
 * lives in horz and vert, and movement tells who steers: 0 for keys and pads, 1 for the pointer.
 * The last two tests cover Scr_DrawTextFit by laying its single text call out again with the font.
 */
#include "game/ui/button_sys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/base/mathutil.h"
#include "engine/gfx/display.h"
#include "engine/gfx/font.h"
#include "engine/input/keys.h"
#include "game/core/text.h"
#include "game/platformer/slots.h"
#include "widget_fixture.h"

using engine::input::MouseButton;
using engine::input::PadAxis;
using engine::input::PadButton;
using quorvel::Obj_ButtonSys;
using testing_support::ActionProbe;
using testing_support::WidgetWorld;
namespace key = engine::input::key;

namespace {

constexpr int kProbe = 900;  // test-only codes from here

// The settings screen: minus buttons in column 0 and plus buttons in column 1 in rows 0, 1, 4
// and 5; single buttons in column 0 in rows 2, 3 and 6 to 10.
void buildSettings(WidgetWorld& t) {
  t.menuStyle(0);
  // Minus buttons stand at x 490, plus buttons at 590 and single ones at 540; row r lies at y 130
  // + 52 r. The tap test further down aims at these positions.
  const double x = 320, y0 = 130, jump = 52;
  // The table index runs on its own, apart from rows and columns: four rows of two and seven of
  // one fill the indexes 0 to 14.
  int i = 0;
  for (int row = 0; row <= 10; ++row) {
    const double y = y0 + row * jump;
    if (row == 0 || row == 1 || row == 4 || row == 5) {
      // Codes follow the row: 900 + 2 * row for the minus or the single button and one more for
      // the plus. The plus of row 1 is 903, and row 10 has 920.
      t.text(i++, x + 170, y, 0, row, " - ", kProbe + 2 * row);
      t.text(i++, x + 270, y, 1, row, " + ", kProbe + 2 * row + 1);
    } else {
      t.text(i++, x + 220, y, 0, row, row >= 9 ? "BACK" : " 3 / 3 ", kProbe + 2 * row);
    }
  }
}

struct Cell {
  int column, row;
  // EXPECT_EQ needs this to compare two cells, and the stream operator below to print them when
  // they differ.
  bool operator==(const Cell&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Cell& c) { return o << "(" << c.column << ", " << c.row << ")"; }
// Returns a copy of the current cell, so a later frame does not change it.
Cell selection(const WidgetWorld& t) { return {t.widget->horz, t.widget->vert}; }

}  // namespace

// Up and down wrap at the last row of the current column, left and right at the last column of the
// current row. Column 1 ends at row 5 although column 0 goes on to row 10. The rows in between
// that lack a plus button are still stepped onto.
TEST(ButtonWidget, SettingsGridMovesAndWraps) {
  struct Case {
    const char* what;
    Cell from;
    int key;
    Cell moved;    // after the frame with the key held
    Cell settled;  // one frame later, nothing held
    int moveSounds;
  };
  // The first case takes two frames: Down leads from (1, 1) to (1, 2), where there is no button,
  // and the next frame pulls the selection back to (0, 2), the last column of that row. In the
  // other cases both cells are the same.
  const Case cases[] = {
      {"down from a plus button onto a single-button row", {1, 1}, key::Down, {1, 2}, {0, 2}, 1},
      {"down from the last plus button wraps to the first", {1, 5}, key::Down, {1, 0}, {1, 0}, 1},
      {"up from the first minus button goes to the last row of column 0", {0, 0}, key::Up, {0, 10}, {0, 10}, 1},
      {"right from a plus button wraps to its minus", {1, 4}, key::Right, {0, 4}, {0, 4}, 1},
      {"D moves right like the arrow", {0, 0}, key::D, {1, 0}, {1, 0}, 1},
      {"left from a minus button wraps to its plus", {0, 1}, key::A, {1, 1}, {1, 1}, 1},
      {"right on a single-button row does nothing", {0, 3}, key::Right, {0, 3}, {0, 3}, 0},
      {"left on a single-button row does nothing", {0, 7}, key::Left, {0, 7}, {0, 7}, 0},
      {"down from the last row wraps to the first", {0, 10}, key::S, {0, 0}, {0, 0}, 1},
      {"W moves up", {0, 2}, key::W, {0, 1}, {0, 1}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WidgetWorld t;
    buildSettings(t);
    t.settle();
    t.selectCell(c.from.column, c.from.row);
    // Cleared after selectCell, so that only the tested key counts.
    t.sounds->clear();
    t.in.hold(c.key);
    t.frame();
    EXPECT_EQ(selection(t), c.moved);
    // Let go before the second frame, so whatever moves then is the pull-back and not a second
    // step.
    t.in.release(c.key);
    t.frame();
    EXPECT_EQ(selection(t), c.settled);
    EXPECT_EQ(t.sounds->count("S_MenuMove"), c.moveSounds);  // the pull-back makes no sound
  }
}

TEST(ButtonWidget, HeldDirectionRepeatsEverySixFramesAndTapsMoveAtOnce) {
  WidgetWorld t;
  t.menuStyle();
  // Twelve rows, so that none of the moves below reaches the end and wraps.
  for (int r = 0; r < 12; ++r) t.text(r, 320, 100 + 50 * r, 0, r, "ROW");
  t.settle();

  t.in.hold(key::Down);
  std::vector<int> rows;
  for (int f = 0; f < 13; ++f) {
    t.frame();
    rows.push_back(t.widget->vert);
  }
  // The move comes in the first frame of the hold and again in frames 7 and 13, six frames apart.
  EXPECT_EQ(rows, (std::vector<int>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3}));
  t.in.release(key::Down);
  t.frame();

  // Two presses with one frame of nothing held between them move twice, however quickly.
  t.press(key::Down);
  // The hold ended on row 3. The press before this line moves to 4 and this one to 5 in its first
  // frame, since letting go ends the wait for the next repeat.
  t.in.hold(key::Down);
  t.frame();
  t.in.release(key::Down);
  EXPECT_EQ(t.widget->vert, 5);

  // The pad's stick counts from 0.3 whatever the sensitivity setting; the d-pad repeats the same.
  quorvel::saveGame(t.w).set("Sys_GamePadSensibility", 0.7);
  t.in.connectPad(0);
  // Just under the limit: the selection stays on row 5.
  t.in.setAxis(0, PadAxis::LeftY, 0.29);
  t.frame();
  EXPECT_EQ(t.widget->vert, 5);
  // The limit itself counts. Measured against the stored 0.7, this push would be too weak to move.
  t.in.setAxis(0, PadAxis::LeftY, 0.3);
  t.frame();
  EXPECT_EQ(t.widget->vert, 6);
  // A frame with the stick at rest, so the d-pad press that follows is a new one and moves at
  // once.
  t.in.setAxis(0, PadAxis::LeftY, 0);
  t.frame();
  t.in.holdPad(0, PadButton::PadUp);
  t.frame();
  EXPECT_EQ(t.widget->vert, 5);
}

TEST(ButtonWidget, PointerTakesOverOnlyWhenItJumpsMoreThanTwoPixelsInAFrame) {
  WidgetWorld t;
  // The arguments are the same-size flag and the margin around the labels.
  t.menuStyle(1, 20);
  t.text(0, 640, 200, 0, 0, "FIRST");
  t.text(1, 640, 400, 0, 1, "SECOND");
  // Placed before settling, so putting the pointer here is not taken for a jump.
  t.in.moveMouse(600, 200);  // over the first button
  t.settle();
  t.press(key::Down);
  ASSERT_EQ(t.widget->vert, 1);

  // Creeping 2 px a frame, over the first button all the while: the keys keep the selection.
  for (int f = 0; f < 10; ++f) {
    // Both axes change by 2 px in each frame, x forwards and y back and forth between 202 and 200.
    // The path is about 2.83 px long each time, yet the keys keep control: the limit holds for
    // each axis and not for the distance. The last position is (620, 200).
    t.in.moveMouse(600 + 2 * (f + 1), 200 + 2 * ((f + 1) % 2));
    t.frame();
  }
  EXPECT_EQ(t.widget->movement, 0);
  EXPECT_EQ(t.widget->vert, 1);

  // One jump of 3 px hands it to the pointer, which selects the button under it.
  t.sounds->clear();
  // x goes from 620 to 623 while y stays, one pixel over the limit on a single axis.
  t.in.moveMouse(600 + 20 + 3, 200);
  t.frame();
  EXPECT_EQ(t.widget->movement, 1);
  EXPECT_EQ(t.widget->vert, 0);
  EXPECT_EQ(t.sounds->count("S_MenuMove"), 1);

  // Any key held returns to keys and pad.
  t.press(key::Down);
  // The key does both in one press: it takes control back and moves on to the second row.
  EXPECT_EQ(t.widget->movement, 0);
  EXPECT_EQ(t.widget->vert, 1);
}

TEST(ButtonWidget, PointerIsNotWatchedUntilTheSecondFrameAfterAClear) {
  WidgetWorld t;
  t.menuStyle();
  t.text(0, 640, 200, 0, 0, "FIRST");
  t.text(1, 640, 400, 0, 1, "SECOND");
  t.in.moveMouse(640, 400);
  // A clear sets the pointer timer to 2, so neither this frame nor the next can compare positions.
  // Otherwise a new screen could start with whatever lies under a resting mouse selected.
  t.frame();  // the first frame: a jump of the pointer is not looked at yet
  EXPECT_EQ(t.widget->movement, 0);
  EXPECT_EQ(t.widget->vert, 0);
  t.frame();  // the pointer is sampled where it stands: no travel
  EXPECT_EQ(t.widget->movement, 0);
  // 5 px from the sampled place is more than the limit and still over the second button.
  t.in.moveMouse(640, 405);
  t.frame();
  EXPECT_EQ(t.widget->movement, 1);
  EXPECT_EQ(t.widget->vert, 1);
}

// Every slot that plays with a gamepad steers the menus with it; the pad of a slot that does not
// play moves and confirms nothing.
TEST(ButtonWidget, ThePadOfEverySlotThatPlaysMovesAndConfirms) {
  WidgetWorld t;
  ActionProbe probe;
  // The probe registers itself for a code and notes the code and the parameter of each run, in
  // order.
  probe.add(t.w, kProbe);
  probe.add(t.w, kProbe + 1);
  t.menuStyle();
  t.text(0, 640, 200, 0, 0, "FIRST", kProbe);
  t.text(1, 640, 400, 0, 1, "SECOND", kProbe + 1);
  t.in.connectPad(0);
  t.in.connectPad(1);
  t.settle();

  // One frame held and one released, so each call is a single press and not the start of a repeat.
  auto padDown = [&](int pad) {
    t.in.holdPad(pad, PadButton::PadDown);
    t.frame();
    t.in.releasePad(pad, PadButton::PadDown);
    t.frame();
  };
  // The idle pad tries all three inputs in turn: d-pad, stick and face button.
  padDown(1);
  t.in.setAxis(1, PadAxis::LeftY, 1);
  t.frame();
  t.in.setAxis(1, PadAxis::LeftY, 0);
  t.in.tapPad(1, PadButton::Face1);
  t.frame();
  EXPECT_EQ(t.widget->vert, 0) << "slot 2 does not play: its pad is nobody's";
  EXPECT_TRUE(probe.runs.empty());

  quorvel::ControlBinding second;
  // Pads and slots have separate numbers: pad 1 is bound to slot 2. Once the slot has joined, the
  // same presses count.
  second.pad = 1;
  quorvel::playerSlots(t.w).joinLocal(2, second);
  padDown(1);
  EXPECT_EQ(t.widget->vert, 1);
  t.in.tapPad(1, PadButton::Face1);
  t.frame();
  ASSERT_EQ(probe.runs.size(), 1u);
  EXPECT_EQ(probe.runs[0].first, kProbe + 1);
  // The single player's pad still serves.
  padDown(0);
  // From the last of two rows, down wraps to the first.
  EXPECT_EQ(t.widget->vert, 0);
}

// In pointer mode the selection stays on the last button touched even after the pointer has left
// it. A confirmation then needs the pointer back on that button, or a change to keys and pads
// first.
TEST(ButtonWidget, ConfirmationsInPointerModeNeedThePointerOnTheSelectedButton) {
  WidgetWorld t;
  ActionProbe probe;
  probe.add(t.w, kProbe);
  probe.add(t.w, kProbe + 1);
  t.menuStyle();
  // The parameters 10 and 11 differ so that the probe can show which button's value was passed on.
  t.text(0, 640, 200, 0, 0, "FIRST", kProbe, 10);
  t.text(1, 640, 400, 0, 1, "SECOND", kProbe + 1, 11);
  t.in.connectPad(0);
  t.settle();

  // Over the first button, then away from every button: pointer mode, first button selected.
  t.in.moveMouse(640, 200);
  t.frame();
  // More than 2 px again, so pointer mode goes on, but over no button: the first one stays
  // selected.
  t.in.moveMouse(100, 650);
  t.frame();
  ASSERT_EQ(t.widget->movement, 1);
  ASSERT_EQ(t.widget->vert, 0);

  t.sounds->clear();
  // The face button does not leave pointer mode as a direction does, so it runs nothing and makes
  // no sound.
  t.in.tapPad(0, PadButton::Face1);
  t.frame();
  EXPECT_TRUE(probe.runs.empty());
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 0);
  t.in.click(MouseButton::Left);  // a click outside every button: nothing, without a sound
  t.frame();
  EXPECT_TRUE(probe.runs.empty());
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 0);

  // A d-pad press returns to keys and pad (and moves); the face button then confirms.
  t.in.holdPad(0, PadButton::PadDown);
  t.frame();
  t.in.releasePad(0, PadButton::PadDown);
  t.frame();
  EXPECT_EQ(t.widget->movement, 0);
  EXPECT_EQ(t.widget->vert, 1);
  t.in.tapPad(0, PadButton::Face1);
  t.frame();
  ASSERT_EQ(probe.runs.size(), 1u);
  EXPECT_EQ(probe.runs[0].first, kProbe + 1);
  EXPECT_EQ(probe.runs[0].second, engine::Value(11));
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 1);

  // Enter held first leaves pointer mode, so its release confirms wherever the pointer is.
  t.in.moveMouse(640, 200);
  t.frame();
  t.in.moveMouse(100, 650);
  t.frame();
  ASSERT_EQ(t.widget->movement, 1);
  // Enter confirms when it is let go, not when it goes down. The frame of holding changes the
  // mode, and the frame of the release finds keys in control.
  t.in.hold(key::Enter);
  t.frame();
  t.in.release(key::Enter);
  t.frame();
  // One more than before: the hold and the release together ran the action once. It is the first
  // button's, which the pointer had selected on its way.
  ASSERT_EQ(probe.runs.size(), 2u);
  EXPECT_EQ(probe.runs[1].first, kProbe);
}

TEST(ButtonWidget, ATapSelectsAndConfirmsInOneFrameAlsoOnAWiderRow) {
  WidgetWorld t;
  ActionProbe probe;
  // Codes 900 to 929 cover all of the settings screen, whose highest is 920, so a tap on a wrong
  // button would show up as a wrong code.
  for (int c = 0; c < 30; ++c) probe.add(t.w, kProbe + c);
  buildSettings(t);
  t.settle();
  t.selectCell(0, 2);  // a single-button row
  t.sounds->clear();

  // The plus button of row 1, a row two buttons wide.
  t.in.touch(0, 590, 130 + 52);
  t.in.lift(0);
  t.frame();
  ASSERT_EQ(probe.runs.size(), 1u);
  EXPECT_EQ(probe.runs[0].first, kProbe + 3);
  // The old row has one column and the tapped one has two. Column 1 must be judged by the new row;
  // by the old one the selection would fall back to column 0.
  EXPECT_EQ(selection(t), (Cell{1, 1}));
  EXPECT_EQ(t.sounds->count("S_MenuMove"), 1);
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 1);
  EXPECT_EQ(t.widget->movement, 1);
}

TEST(ButtonWidget, OneButtonScreenNeverMovesAndConfirmsByEveryMeans) {
  WidgetWorld t;
  ActionProbe probe;
  probe.add(t.w, kProbe);
  t.menuStyle();
  t.text(0, 640, 620, 0, 0, "   OK   ", kProbe);
  t.in.connectPad(0);
  t.settle();
  // With a single row and a single column, all four directions lead back to the same cell, which
  // counts as no move and makes no sound.
  for (int k : {key::Up, key::Down, key::Left, key::Right}) t.press(k);
  EXPECT_EQ(selection(t), (Cell{0, 0}));
  EXPECT_EQ(t.sounds->count("S_MenuMove"), 0);

  t.in.tap(key::Enter);
  t.frame();
  t.in.tapPad(0, PadButton::Face1);
  t.frame();
  t.in.moveMouse(640, 620);
  // Move and click arrive in the same frame, so the pointer takes control, finds the button and
  // confirms it in one go.
  t.in.click(MouseButton::Left);
  t.frame();
  EXPECT_EQ(probe.runs.size(), 3u);
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 3);
}

TEST(ButtonWidget, TwoButtonsInACellAreBothSelectedAndOnlyTheFirstRuns) {
  WidgetWorld t;
  ActionProbe probe;
  probe.add(t.w, kProbe);
  probe.add(t.w, kProbe + 1);
  t.menuStyle();
  // Both share cell (0, 0). The selection is a cell and not a table index, so both frames take the
  // selected colour.
  t.text(0, 640, 200, 0, 0, "UPPER", kProbe);
  t.text(1, 640, 260, 0, 0, "LOWER", kProbe + 1);
  t.text(2, 640, 400, 0, 1, "OTHER");
  t.settle();
  const auto texts = t.texts();
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0]->colour, testing_support::kWhiteCol);
  const auto frames = t.frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0]->colour, testing_support::kRedCol);
  EXPECT_EQ(frames[1]->colour, testing_support::kRedCol);
  EXPECT_EQ(frames[2]->colour, testing_support::kGreenCol);

  t.in.tap(key::Enter);
  t.frame();
  ASSERT_EQ(probe.runs.size(), 1u);
  // The button with the lower table index runs, and the search ends there.
  EXPECT_EQ(probe.runs[0].first, kProbe);

  // A confirmation on a cell without a button runs nothing but still plays the select sound.
  t.menuStyle();
  t.text(0, 400, 200, 0, 0, "LEFT", kProbe);
  // Columns 0 and 2, with nothing in column 1 between them.
  t.text(1, 800, 200, 2, 0, "RIGHT", kProbe + 1);
  t.settle();
  t.selectCell(1, 0);
  t.sounds->clear();
  t.in.tap(key::Enter);
  t.frame();
  EXPECT_EQ(probe.runs.size(), 1u);
  EXPECT_EQ(t.sounds->count("S_MenuSelect"), 1);
  // The empty cell keeps the selection. The row goes up to column 2, so column 1 lies within it;
  // the pull-back on the settings screen applied to a column past the end of its row.
  EXPECT_EQ(selection(t), (Cell{1, 0}));
}

TEST(ButtonWidget, DrawsLabelsInTheirColoursThenOutlinedFramesInTheirs) {
  WidgetWorld t;
  // C++ wants designated fields in the order they are declared. The fields left out take the
  // style's defaults, here the centred alignment checked below.
  quorvel::Scr_ButtonSys_Reset(t.w, {.MouseMargin = 10,
                                     .ButtonsSameSize = 1,
                                     .ButtonsTextNotSetCol = testing_support::kGreenCol,
                                     .ButtonsTextSetCol = testing_support::kRedCol,
                                     .ButtonsRectNotSetCol = testing_support::kWhiteCol,
                                     .ButtonsRectSetCol = testing_support::kRedCol,
                                     .Font = t.fontId});
  t.text(0, 640, 260, 0, 0, "ENGLISH", -1, 0, 3);
  t.text(1, 640, 360, 0, 1, "ESPAÑOL", -1, 1, 3);
  t.frame();
  const auto& calls = t.gfx->calls();
  std::vector<std::string> ops;
  for (const auto& c : calls)
    if (c.pass == engine::gfx::Pass::Gui && (c.op == "text" || c.op == "roundrect")) ops.push_back(c.op);
  // All labels come before the first frame, so a frame is drawn over the text and not under it.
  EXPECT_EQ(ops, (std::vector<std::string>{"text", "text", "roundrect", "roundrect"}));
  const auto texts = t.texts();
  EXPECT_EQ(texts[0]->text, "ENGLISH");
  // The unselected label is green and the unselected frame white, so a mix-up of text and frame
  // colours would show there.
  EXPECT_EQ(texts[0]->colour, testing_support::kRedCol);
  EXPECT_EQ(texts[1]->colour, testing_support::kGreenCol);
  EXPECT_EQ(texts[0]->halign, engine::gfx::HAlign::Centre);
  EXPECT_EQ(texts[0]->valign, engine::gfx::VAlign::Middle);
  EXPECT_EQ(texts[0]->font, t.fontId);
  EXPECT_DOUBLE_EQ(texts[0]->args[2], 3);  // x scale
  const auto frames = t.frames();
  EXPECT_TRUE(frames[0]->outline);
  EXPECT_EQ(frames[0]->colour, testing_support::kRedCol);
  EXPECT_EQ(frames[1]->colour, testing_support::kWhiteCol);
}

TEST(ButtonWidget, HitBoxesFollowTheAlignmentAndTheMargin) {
  // One 3-glyph label at scale 2: 40 x 20 px; margin 5.
  struct Case {
    int h, v;
    double left, right, top, bottom;
  };
  // The anchor is (100, 200). Left and top alignment put the label at 100 to 140 and 200 to 220,
  // and the margin widens that to 95 to 145 and 195 to 225. Centred it starts 20 px further left
  // and 10 px higher, and right and bottom alignment make it end at the anchor. The mixed cases
  // show that the two directions are worked out apart.
  const Case cases[] = {
      {0, 0, 95, 145, 195, 225}, {1, 1, 75, 125, 185, 215}, {2, 2, 55, 105, 175, 205},
      {0, 2, 95, 145, 175, 205}, {2, 0, 55, 105, 195, 225},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("alignment " + std::to_string(c.h) + ", " + std::to_string(c.v));
    WidgetWorld t;
    // Same size is off, so the box depends on this label alone.
    quorvel::Scr_ButtonSys_Reset(t.w, {.HAlign = c.h,
                                       .VAlign = c.v,
                                       .MouseMargin = 5,
                                       .ButtonsSameSize = 0,
                                       .ButtonsTextNotSetCol = 1,
                                       .ButtonsTextSetCol = 2,
                                       .ButtonsRectNotSetCol = 3,
                                       .ButtonsRectSetCol = 4,
                                       .Font = t.fontId});
    t.text(0, 100, 200, 0, 0, "ABC", quorvel::Action_None, -1.0, 2);
    t.frame();
    ASSERT_EQ(t.widget->MouseCordsChecks.size(), 1u);
    const quorvel::HitBox& b = t.widget->MouseCordsChecks[0];
    EXPECT_DOUBLE_EQ(b.left, c.left);
    EXPECT_DOUBLE_EQ(b.right, c.right);
    EXPECT_DOUBLE_EQ(b.top, c.top);
    EXPECT_DOUBLE_EQ(b.bottom, c.bottom);
    const auto frames = t.frames();
    ASSERT_EQ(frames.size(), 1u);
    // The frame is drawn exactly along the hit box: its first corner in x and y, the opposite one
    // in the first two arguments.
    EXPECT_DOUBLE_EQ(frames[0]->x, c.left);
    EXPECT_DOUBLE_EQ(frames[0]->y, c.top);
    EXPECT_DOUBLE_EQ(frames[0]->args[0], c.right);
    EXPECT_DOUBLE_EQ(frames[0]->args[1], c.bottom);
  }
}

TEST(ButtonWidget, SameSizeBoxesTakeTheLargestButtonButARowThatKeepsItsOwnSize) {
  // The row's flag decides, not its label: the main menu's "GO BACK" label is sized with the
  // others, and a flagged row keeps its own size whatever it says.
  const std::string back = "GO BACK TO THE MAIN MENU";
  // A blank moves on by 7 px and has no glyph to measure, so the blanks are added by hand.
  const double backW = WidgetWorld::labelWidth("GOBACKTOTHEMAINMENU") + 5 * 7;  // 19 glyphs and 5 blanks
  struct Case {
    const char* what;
    std::string label;
    bool keepsOwnSize;
    double ownW;  // the third row's label width
  };
  const Case cases[] = {
      {"the back label in a plain row", back, false, backW},
      {"the back label in a row that keeps its size", back, true, backW},
      {"another label in a row that keeps its size", "BACK", true, WidgetWorld::labelWidth("BACK")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WidgetWorld t;
    // Makes sure the long text really is the menu's own label; with another wording the first case
    // would test nothing special.
    ASSERT_EQ(quorvel::Scr_Trans_Menu_Buttons(t.w, 11), back);
    t.menuStyle(1, 11);
    t.text(0, 300, 100, 0, 0, "AB");
    t.text(1, 300, 200, 0, 1, "ABCDEF", quorvel::Action_None, -1.0, 2);
    // Filled in as a whole row, since the helper used for the other two does not set the flag.
    quorvel::ButtonRow third;
    third.x = 640;
    third.y = 300;
    third.row = 2;
    third.content = quorvel::ButtonContent::label(c.label);
    third.keepsOwnSize = c.keepsOwnSize;
    quorvel::addButtonRow(t.w, 2, third);
    t.frame();
    const auto& boxes = t.widget->MouseCordsChecks;
    ASSERT_EQ(boxes.size(), 3u);
    // The back label is the widest (24 glyphs) unless its row keeps its own size.
    const double largestW = c.keepsOwnSize ? 2 * WidgetWorld::labelWidth("ABCDEF") : backW;
    // Width and height are searched for separately. In the first case the width comes from the
    // back label at scale 1 and the height of 20 from the row at scale 2.
    const double largestH = 20;
    for (int i : {0, 1}) {
      // The margin of 11 is added on both sides, hence 22.
      EXPECT_DOUBLE_EQ(boxes[i].right - boxes[i].left, largestW + 22) << i;
      EXPECT_DOUBLE_EQ(boxes[i].bottom - boxes[i].top, largestH + 22) << i;
    }
    EXPECT_DOUBLE_EQ(boxes[2].right - boxes[2].left, (c.keepsOwnSize ? c.ownW : largestW) + 22);
    EXPECT_DOUBLE_EQ(boxes[2].bottom - boxes[2].top, (c.keepsOwnSize ? 10 : largestH) + 22);
    // Labels keep their own size, centred on their anchors.
    std::vector<const engine::gfx::DrawCall*> labels;
    for (const auto* d : t.texts())
      if (d->pass == engine::gfx::Pass::Gui) labels.push_back(d);
    ASSERT_EQ(labels.size(), 3u);
    // The first label keeps scale 1 although its box has grown: the shared size applies to boxes,
    // not to text.
    EXPECT_DOUBLE_EQ(labels[0]->args[2], 1);
  }
}

// Both calls write index 0. The second does not mention the flag, so if rows were merged rather
// than replaced it would still be set.
TEST(ButtonWidget, AddingAButtonAgainInItsPlaceResetsItsFlags) {
  WidgetWorld t;
  t.menuStyle(1, 11);
  quorvel::ButtonRow kept;
  kept.content = quorvel::ButtonContent::label("BACK");
  kept.keepsOwnSize = true;
  quorvel::addButtonRow(t.w, 0, kept);
  t.text(0, 640, 300, 0, 0, "BACK");
  ASSERT_EQ(t.widget->Array_Buttons.size(), 1u);
  EXPECT_FALSE(t.widget->Array_Buttons[0].keepsOwnSize) << "a row is the one last added, whole";
}

TEST(ButtonWidget, HitBoxesAreBuiltOncePerScreen) {
  WidgetWorld t;
  t.menuStyle(0, 10);
  t.text(0, 640, 300, 0, 0, " 0 / 3 ");
  t.frame();
  // A copy, because the widget fills its list of boxes anew for the next screen and a reference
  // into it could dangle.
  const quorvel::HitBox first = t.widget->MouseCordsChecks.at(0);
  // A label rewritten in place keeps the frame of its first label.
  t.widget->Array_Buttons[0].content.text = " 3 / 3 WITH MORE ";
  // The new text is drawn although the box is not measured again: a setting can change its label
  // without its frame jumping.
  t.frame();
  EXPECT_DOUBLE_EQ(t.widget->MouseCordsChecks.at(0).right, first.right);
  EXPECT_EQ(t.texts().at(0)->text, " 3 / 3 WITH MORE ");
  // The next screen gets new boxes.
  t.menuStyle(0, 10);
  t.text(0, 640, 300, 0, 0, "A LONGER LABEL");
  t.frame();
  EXPECT_GT(t.widget->MouseCordsChecks.at(0).right, first.right);
}

// What test tools wait on before they look at the window: one notice per screen, in the frame
// that first draws it, labelled by its first button.
TEST(ButtonWidget, EachScreenIsAnnouncedOnceWhenItIsFirstDrawn) {
  WidgetWorld t;
  // A reference, so each check below reads the current count.
  const auto& display = t.w.ext<engine::gfx::Display>();
  t.menuStyle(0, 10);
  t.text(0, 640, 300, 0, 0, "   OK   ");
  t.text(1, 640, 400, 0, 1, "BACK");
  EXPECT_EQ(display.screensBuilt, 0u) << "filled but not drawn yet";
  t.frame();
  EXPECT_EQ(display.screensBuilt, 1u);
  EXPECT_EQ(display.lastScreen, "   OK   ");
  t.frame();
  t.frame();
  EXPECT_EQ(display.screensBuilt, 1u) << "the same screen drawn again";
  t.menuStyle(0, 10);
  t.frame();
  EXPECT_EQ(display.screensBuilt, 1u) << "an empty widget is no screen";
  // This button has no text, so the notice carries the name of its sprite.
  quorvel::Scr_ButtonSys_AddButton(t.w, 0, 200, 200, 1, 1, 0, 0, quorvel::kButtonSprite,
                                   quorvel::ButtonContent::image("Spr_Medal", 2), quorvel::Action_None, 0);
  t.frame();
  EXPECT_EQ(display.screensBuilt, 2u);
  EXPECT_EQ(display.lastScreen, "Spr_Medal");
}

TEST(ButtonWidget, SelectedButtonPulsesOverFortyFramesWithoutGrowingItsBox) {
  WidgetWorld t;
  // All text is green, so the selected label is told by its scale alone. The margin of 25 returns
  // in the box width at the end.
  quorvel::Scr_ButtonSys_Reset(t.w, {.MouseMargin = 25,
                                     .GrowEffect = 1,
                                     .ButtonsSameSize = 1,
                                     .ButtonsTextNotSetCol = testing_support::kGreenCol,
                                     .ButtonsTextSetCol = testing_support::kGreenCol,
                                     .ButtonsRectNotSetCol = testing_support::kGreenCol,
                                     .ButtonsRectSetCol = testing_support::kRedCol,
                                     .Font = t.fontId});
  t.text(0, 640, 260, 0, 0, "ENGLISH", -1, 0, 3);
  t.text(1, 640, 360, 0, 1, "FRANÇAIS", -1, 3, 3);
  std::vector<double> scales;
  // Time rises by 0.05 a frame to 1 and falls back the same way, and the scale is 3 * (0.8 + 0.4 *
  // sin(Time * pi / 2)). Frame 10 has Time 0.5 and a scale of about 3.25, frame 20 gives 3.6 and
  // frame 40 is down to 2.4. Each entry lies at its frame number less one.
  for (int f = 1; f <= 40; ++f) {
    t.frame();
    const auto texts = t.texts();
    scales.push_back(texts[0]->args[2]);
    EXPECT_DOUBLE_EQ(texts[1]->args[2], 3);  // not selected: its own scale
  }
  EXPECT_NEAR(scales[19], 3 * 1.2, 1e-9);   // Time 1: the top of the swell
  EXPECT_NEAR(scales[9], 3 * (0.8 + 0.4 * std::sin(0.25 * engine::kPi)), 1e-9);
  EXPECT_NEAR(scales[39], 3 * 0.8, 1e-9);   // Time back to 0
  EXPECT_NEAR(scales[0], 3 * (0.8 + 0.4 * std::sin(0.025 * engine::kPi)), 1e-9);
  const quorvel::HitBox& b = t.widget->MouseCordsChecks.at(0);
  // The box is measured from the plain scale 3, so it does not pulse. With same size on, the first
  // button takes the width of the longer second label. That is spelled with a plain C here, which
  // is as wide as the accented one.
  EXPECT_DOUBLE_EQ(b.right - b.left, 3 * WidgetWorld::labelWidth("FRANCAIS") + 50);
}

TEST(ButtonWidget, ASpriteButtonIsDrawnByItsOwnOriginAndMeasuredBySprite) {
  WidgetWorld t;
  // The origin is the middle of the 16 x 24 picture. At scale 4 that makes 64 x 96 px with the
  // origin 32 and 48 px in.
  engine::SpriteDef d;
  d.name = "sPlayerIdle_T5N";
  d.width = 16;
  d.height = 24;
  d.xorig = 8;
  d.yorig = 12;
  // The sprite must be known before the frame that measures the button by it.
  t.w.assets().addSprite(d);
  t.menuStyle(0, 25);
  quorvel::Scr_ButtonSys_AddButton(t.w, 0, 200, 200, 4, 4, 0, 0, quorvel::kButtonSprite,
                                   quorvel::ButtonContent::image("sPlayerIdle_T5N", 0), quorvel::Action_None, 0);
  t.frame();
  const auto sprites = t.gfx->find("sprite");
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0]->name, "sPlayerIdle_T5N");
  // Plain white at full alpha: the style's text colours do not tint a picture.
  EXPECT_EQ(sprites[0]->colour, engine::gfx::kWhite);
  EXPECT_DOUBLE_EQ(sprites[0]->alpha, 1);
  const quorvel::HitBox& b = t.widget->MouseCordsChecks.at(0);
  // 143 on the left and 273 at the bottom: half the scaled size and then the margin of 25, away
  // from the anchor at 200.
  EXPECT_DOUBLE_EQ(b.left, 200 - 32 - 25);
  EXPECT_DOUBLE_EQ(b.bottom, 200 + 48 + 25);
}

TEST(ButtonWidget, ScriptsWithoutTheWidgetDoNothingAndWarn) {
  WidgetWorld t;
  t.w.destroy(t.widget);
  struct Case {
    const char* script;
    std::function<void()> call;
  };
  const Case cases[] = {
      {"Scr_ButtonSys_Reset", [&] { quorvel::Scr_ButtonSys_Reset(t.w, {}); }},
      {"Scr_ButtonSys_AddButton", [&] { t.text(0, 640, 360, 0, 0, "ABC"); }},
      {"Scr_ButtonSys_Clear", [&] { quorvel::Scr_ButtonSys_Clear(t.w); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The world is shared by the cases, so each one has to start with an empty log to count its
    // own single warning.
    t.w.log().clear();
    c.call();
    EXPECT_EQ(t.w.log().countCode("buttons.no_widget"), 1u);
    EXPECT_EQ(t.w.log().countSeverity(engine::Severity::Warning), 1u);
    EXPECT_TRUE(t.w.log().contains(c.script));
  }
  t.frame();  // and the frame runs on without it
  EXPECT_FALSE(t.w.exists<Obj_ButtonSys>());
}

TEST(ButtonWidget, AddButtonWritesRowsAndTheParameterDefaultsToMinusOne) {
  WidgetWorld t;
  t.menuStyle();
  // Index 1 is written first. The table grows to hold it, and index 0 is filled afterwards without
  // adding a third row.
  t.text(1, 10, 20, 0, 1, "SECOND", 5);
  quorvel::Scr_ButtonSys_AddButton(t.w, 0, 1, 2, 3, 4, 0, 0, quorvel::kButtonText,
                                   quorvel::ButtonContent::label("FIRST"), quorvel::Action_StoryMode);
  ASSERT_EQ(t.widget->Array_Buttons.size(), 2u);
  const quorvel::ButtonRow& r = t.widget->Array_Buttons[0];
  EXPECT_EQ(r.content.text, "FIRST");
  EXPECT_EQ(r.action, quorvel::Action_StoryMode);
  // The call leaves the parameter out. The 4 checked below is the fifth value of the call, the y
  // scale after the x scale of 3.
  EXPECT_EQ(r.param, engine::Value(-1));
  EXPECT_DOUBLE_EQ(r.yscale, 4);
  // The same index again replaces the row, and a parameter can be text as well as a number.
  t.text(1, 10, 20, 0, 1, "REWRITTEN", 6, "text");
  EXPECT_EQ(t.widget->Array_Buttons.size(), 2u);
  EXPECT_EQ(t.widget->Array_Buttons[1].param, engine::Value("text"));
  // Set by hand to ask for single cells: row 1 gives the code 6 of the rewritten button, and row
  // 5, where no button is, gives Action_None.
  t.widget->vert = 1;
  EXPECT_EQ(t.widget->selectedRowAction(), 6);
  t.widget->vert = 5;
  EXPECT_EQ(t.widget->selectedRowAction(), quorvel::Action_None);
  // An index below 0 is refused with a warning and leaves the table as it is.
  quorvel::Scr_ButtonSys_AddButton(t.w, -1, 0, 0, 1, 1, 0, 0, 0, quorvel::ButtonContent::label("X"),
                                   quorvel::Action_Multiplayer);
  EXPECT_EQ(t.widget->Array_Buttons.size(), 2u);
  EXPECT_TRUE(t.w.log().has("buttons.negative_index"));
  EXPECT_EQ(t.w.log().countSeverity(engine::Severity::Warning), 1u);
}

TEST(ButtonWidget, StyleHasValuesBeforeTheFirstResetAndSurvivesEveryClear) {
  WidgetWorld t;
  EXPECT_EQ(t.widget->HAlign, 1);
  EXPECT_EQ(t.widget->VAlign, 1);
  EXPECT_DOUBLE_EQ(t.widget->MouseMargin, 10);
  EXPECT_EQ(t.widget->Font, t.fontId);
  // The style's defaults are the widget's own, in the default font.
  EXPECT_TRUE(t.widget->style() == quorvel::ButtonStyle{.Font = t.fontId});
  EXPECT_EQ(t.widget->depth, Obj_ButtonSys::kDepth);
  EXPECT_TRUE(t.widget->persistent);
  t.text(0, 640, 360, 0, 0, "ABC");  // without a Reset: still drawn centred
  t.frame();
  // The label is 20 px wide, so its left edge lies 10 px from the centre and the default margin
  // takes another 10.
  EXPECT_DOUBLE_EQ(t.widget->MouseCordsChecks.at(0).left, 640 - 10 - 10);

  // The alignments and the margin differ from the defaults checked above, and the four colours
  // differ from one another, so a lost or swapped field shows.
  const quorvel::ButtonStyle style{.HAlign = 0,
                                   .VAlign = 2,
                                   .MouseMargin = 7,
                                   .GrowEffect = 1,
                                   .ButtonsDrawRectangles = 0,
                                   .ButtonsJustOutline = 1,
                                   .ButtonsSameSize = 1,
                                   .ButtonsTextNotSetCol = 11,
                                   .ButtonsTextSetCol = 12,
                                   .ButtonsRectNotSetCol = 13,
                                   .ButtonsRectSetCol = 14,
                                   .Font = t.fontId};
  quorvel::Scr_ButtonSys_Reset(t.w, style);
  t.text(0, 640, 360, 0, 0, "ABC");
  t.text(1, 640, 460, 0, 1, "DEF");
  // Moves off the first row, so that the reset of the selection below has something to undo.
  t.press(key::Down);
  ASSERT_EQ(t.widget->vert, 1);
  quorvel::Scr_ButtonSys_Clear(t.w);
  EXPECT_FALSE(t.widget->hasTable());
  EXPECT_TRUE(t.widget->MouseCordsChecks.empty());
  EXPECT_EQ(t.widget->vert, 0);
  // Asks the next frame to build the hit boxes, which is how a new screen gets its own.
  EXPECT_EQ(t.widget->CreateMouseCords, 1);
  EXPECT_EQ(t.widget->timer[Obj_ButtonSys::kRepeatTimer], 1);
  // Holds the pointer back until the second frame, as tested above; the repeat timer is 1, so a
  // key is not held back that long.
  EXPECT_EQ(t.widget->timer[Obj_ButtonSys::kPointerTimer], 2);
  EXPECT_EQ(t.widget->HAlign, 0);
  EXPECT_EQ(t.widget->VAlign, 2);
  EXPECT_DOUBLE_EQ(t.widget->MouseMargin, 7);
  EXPECT_EQ(t.widget->ButtonsRectSetCol, 14);
  EXPECT_TRUE(t.widget->style() == style);  // every field, as given
}

TEST(ButtonWidget, EveryRoomChangeEmptiesItAndEmptyItAnswersNothing) {
  WidgetWorld t;
  ActionProbe probe;
  probe.add(t.w, kProbe);
  t.menuStyle();
  t.text(0, 640, 360, 0, 0, "GO", kProbe);
  t.settle();
  // The change takes place at the end of the next frame.
  t.w.gotoRoom("Room_Menu");
  t.frame();
  ASSERT_EQ(t.w.roomName(), "Room_Menu");
  // The very same instance, so pointers to the widget stay good across rooms; what the change
  // removes is its table.
  ASSERT_EQ(t.w.first<Obj_ButtonSys>(), t.widget);  // it goes with the room change
  EXPECT_FALSE(t.widget->hasTable());
  // The draw calls and sounds made so far belong to the old screen, so both records are emptied
  // before the check that nothing is drawn or played.
  t.gfx->clear();
  t.sounds->clear();
  t.in.tap(key::Enter);
  t.frame();
  t.press(key::Down);
  EXPECT_TRUE(probe.runs.empty());
  EXPECT_TRUE(t.sounds->played.empty());
  EXPECT_TRUE(t.texts().empty());
}

TEST(ButtonWidget, MenuSoundsRestartAndPlayAtTheEffectVolume) {
  WidgetWorld t;
  t.menuStyle();
  for (int r = 0; r < 4; ++r) t.text(r, 640, 100 + 100 * r, 0, r, "ROW");
  quorvel::saveGame(t.w).set("Sys_SFXVol", 4);
  t.settle();
  t.sounds->clear();
  t.press(key::Down);
  t.press(key::Down);
  ASSERT_EQ(t.sounds->count("S_MenuMove"), 2);
  // The stored volume runs from 0 to 10 and the gain from 0 to 1, so 4 becomes 0.4.
  EXPECT_NEAR(t.sounds->gains[0], 0.4, 1e-9);
  // The second move stopped the first copy, still playing, before it started.
  EXPECT_EQ(t.w.audio().playingCount(), 1);
}

TEST(DrawTextFit, WrapsAtTheWidthLessTheMarginsWithLinesAScaledWHeightApart) {
  WidgetWorld t;
  // Starts with no font, so the check after the call proves that the function set it. The
  // alignment is the renderer's and has to be set by the caller.
  t.gfx->setFont(engine::gfx::kNoFont);
  t.gfx->setHAlign(engine::gfx::HAlign::Left);
  t.gfx->setVAlign(engine::gfx::VAlign::Top);
  std::string text;
  for (int i = 0; i < 40; ++i) text += "WORDS ";
  text += "\nAFTER A BREAK";
  t.gfx->clear();
  // The width of 1280 less the margins 0 and 40 leaves 1240 px.
  quorvel::Scr_DrawTextFit(t.w, 20, 20, 1280, 0, 40, text, t.fontId, 1, 1.3, 1.3);
  EXPECT_EQ(t.gfx->font(), t.fontId);  // the font stays set
  const auto calls = t.gfx->find("text");
  ASSERT_EQ(calls.size(), 1u);
  const auto& c = *calls[0];
  EXPECT_DOUBLE_EQ(c.x, 20);
  EXPECT_DOUBLE_EQ(c.y, 20);
  EXPECT_DOUBLE_EQ(c.args[0], 10 + 1);        // line step, unscaled: height of "W" + VSep
  // The renderer wraps first and scales afterwards, so the width goes in divided by the scale,
  // about 954. Passing 1240 itself would allow lines of up to 1612 drawn pixels.
  EXPECT_DOUBLE_EQ(c.args[1], 1240 / 1.3);    // wrap width, unscaled
  EXPECT_DOUBLE_EQ(c.args[2], 1.3);
  EXPECT_DOUBLE_EQ(c.args[3], 1.3);

  // What the renderer lays out from that: no line wider than 1240 drawn pixels, lines 14.3 apart.
  const engine::gfx::SpriteFont* f = t.gfx->fontData(t.fontId);
  const auto lines = f->lines(c.text, c.args[1]);
  // A word with its blank takes 42 unscaled px, so 22 fit on a line and 40 need two; the line
  // break in the text adds a third.
  ASSERT_GE(lines.size(), 3u);
  for (const auto& l : lines) EXPECT_LE(f->lineWidth(l) * 1.3, 1240);
  EXPECT_GT((f->lineWidth(lines[0]) + 7 * 6) * 1.3, 1240);  // one more word would not have fitted
  std::vector<engine::gfx::PlacedGlyph> glyphs;
  f->layout(c.text, c.args[0], c.args[1], engine::gfx::HAlign::Left, engine::gfx::VAlign::Top, glyphs);
  double secondLineY = -1;
  // With top alignment the first line lies at y 0, so the first glyph below that belongs to the
  // second line. Its 11 px times 1.3 gives the 14.3.
  for (const auto& g : glyphs)
    if (g.y > 0) {
      secondLineY = g.y;
      break;
    }
  EXPECT_NEAR(secondLineY * 1.3, 14.3, 1e-9);
}

TEST(DrawTextFit, MarginsPlaceAndNarrowAndALongWordKeepsALineOfItsOwn) {
  WidgetWorld t;
  // The alignment set here has to reach the text call unchanged.
  t.gfx->setHAlign(engine::gfx::HAlign::Centre);
  t.gfx->clear();
  // The two scales differ on purpose: the wrap width is divided by the x scale of 2, giving 80,
  // and the y scale of 1 would give 160.
  quorvel::Scr_DrawTextFit(t.w, 100, 50, 200, 30, 10, "A VERYVERYVERYLONGWORD B", t.fontId, 3, 2, 1);
  const auto& c = *t.gfx->find("text").at(0);
  EXPECT_DOUBLE_EQ(c.x, 130);            // the anchor is X + the left margin
  EXPECT_DOUBLE_EQ(c.args[1], 160 / 2);  // (W - both margins) / XScale
  EXPECT_EQ(c.halign, engine::gfx::HAlign::Centre);
  const auto lines = t.gfx->fontData(t.fontId)->lines(c.text, c.args[1]);
  // The long word has 20 glyphs and is wider than 80 px. It is not split but stands alone, which
  // leaves A and B on lines of their own.
  EXPECT_EQ(lines.size(), 3u);
}
