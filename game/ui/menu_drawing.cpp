/*
 * Draws the main menu from current state and chooses the text that goes with the selected button.
 * drawMenuSelector reads the session's MenuSection and runs either one of three full-room screens
 * or the shared layout of header, path line and pane. In the shared layout, widgetSelection takes
 * a snapshot of the button widget, menuDescriptionId turns it into a text id, and paneText wraps
 * that text in the right half of the view. Colour, alignment and font live in the renderer and
 * stay as last set, so the order of the drawing calls matters.
 */
#include "game/ui/menu_drawing.h"

#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/services/services.h"
#include "game/core/build_settings.h"
#include "game/core/globals.h"
#include "game/core/session.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/core/text.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_screens.h"

namespace quorvel {

namespace svc = engine::services;

// Without a widget in the world the defaults stand: no buttons, row 0, Action_None. Row 0 is also
// a real row, so test hasButtons before trusting vert.
MenuSelection widgetSelection(engine::World& w) {
  MenuSelection sel;
  if (const Obj_ButtonSys* b = w.first<Obj_ButtonSys>()) {
    sel.hasButtons = b->hasTable();
    sel.vert = b->vert;
    sel.action = b->selectedRowAction();
  }
  return sel;
}

std::string menuPathLine(engine::World& w, int section) {
  auto label = [&](int id) { return Scr_Trans_Menu_Buttons(w, id) + "\\"; };
  auto desc = [&](int id) { return Scr_Trans_Menu_Descriptions(w, id) + "\\"; };
  // Every part brings its own trailing backslash, so parts can simply be appended. The challenge
  // selector, for example, nests as root, label 0, description -4, description -5.
  std::string path = "C:\\" + label(-4);
  switch (section) {
    case Section_MainMenu: break;
    case Section_Settings: path += label(4); break;
    case Section_SinglePlayer: path += label(0); break;
    case Section_ChapterSelector: path += label(0) + desc(-4); break;
    case Section_ChallengeSelector: path += label(0) + desc(-4) + desc(-5); break;
    case Section_GameServices: path += label(38); break;
    case Section_SocialMedia: path += label(39); break;
    default: break;
  }
  return path;
}

std::optional<int> menuDescriptionId(engine::World& w, int section, const MenuSelection& sel) {
  const int r = sel.vert;
  const ButtonAction a = sel.action;
  const GameSession* game = session(w);
  switch (section) {
    case Section_MainMenu: {
      // Indexed by the button's place in the list, not by its height on screen: the exit button
      // stands ten steps down but is the ninth button, so row 8 finds id 6. The table has to
      // change together with the rows mainMenu adds.
      static constexpr int kByRow[] = {0, 1, -2, 3, 4, 44, 45, 5, 6};
      if (r >= 0 && r < 9) return kByRow[r];
      return std::nullopt;
    }
    case Section_Settings:
      // These are grid rows, which both buttons of a - / + pair share. Rows 0 to 5 give 24 to 29
      // and rows 7 to 9 give 32 to 34; row 6 is split out because its setting differs on phones.
      if (r >= 0 && r <= 5) return 24 + r;
      if (r == 6) return svc::isPhone(svc::platformKind(w)) ? 31 : 30;
      if (r >= 7 && r <= 9) return 32 + (r - 7);
      if (r == 10) return game && game->InLevel ? 42 : 11;
      return std::nullopt;
    case Section_SinglePlayer:
      if (r >= 0 && r <= 3) return 7 + r;
      if (r == 4) return 11;
      return std::nullopt;
    case Section_ChapterSelector:
      // The action decides before the row does, because a locked chapter has a row too but carries
      // Action_None. An open row 3 is chapter 4 and gives id 15.
      if (a == Action_PickChapter) return 12 + r;
      if (a == Action_BackToModes) return 11;
      if (a == Action_None) return -3;
      return std::nullopt;
    case Section_ChallengeSelector:
      if (a == Action_PickChallenge) return 20;
      if (a == Action_BackToChapters) return 11;
      // Row r stands for challenge r + 1, so in chapter 8 rows 8 and 9 take text -2, and other
      // rows without an action take -3.
      if (a == Action_None) return game && game->CurrentChapter == 8 && r + 1 > 8 ? -2 : -3;
      return std::nullopt;
    case Section_GameServices:
      // Chosen by action, since the same button sits on different rows depending on platform and
      // sign-in state.
      switch (a) {
        case Action_GooglePlayLogInOut: return svc::gameServices(w).signedIn() ? 47 : 46;
        case Action_ShowAchievements: return 48;
        case Action_ShowLeaderboards: return 49;
        case Action_Statistics: return 50;
        case Action_DeleteSaveGame: return 51;
        case Action_BackToMainMenu: return 11;
        default: return std::nullopt;
      }
    case Section_SocialMedia:
      // Needs the link actions to be numbered without gaps: codes 46 to 52 become ids 53 to 59.
      if (a >= Action_LinkWebPage && a <= Action_LinkSoundCloud) return a + 7;
      if (a == Action_BackToMainMenu) return 11;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// drawLevelPanel uses 0, 1 and 2 directly as frames beside its time factors, so this order and
// that one must agree. The comparison is case-sensitive.
int medalFrame(std::string_view medal) {
  if (medal == "Gold") return 0;
  if (medal == "Silver") return 1;
  if (medal == "Copper") return 2;
  return 3;
}

std::string statisticsLine(engine::World& w, int line) {
  struct Stat {
    int label;
    SaveKey key;
    const char* unit;
  };
  static constexpr Stat kStats[] = {{52, Key::Data_TotalJumps, ""},
                                    {53, Key::Data_TotalDeaths, ""},
                                    {54, Key::Data_DistanceTravelled, " KM"},
                                    {55, Key::Data_TotalScrews, ""},
                                    {56, Key::Data_EnemiesKilled, ""}};
  if (line < 0 || line >= 5) return "";
  const Stat& s = kStats[line];
  return Scr_Trans_Menu_Buttons(w, s.label) + ": " + engine::numToText(saveNumber(w, s.key)) + s.unit;
}

namespace {

using engine::gfx::HAlign;
using engine::gfx::VAlign;

// The menu view in room pixels, and the pane's constants measured from it.
struct MenuFrame {
  double CamX = 0, CamY = 0, CamWidth = 640, CamHeight = 360;
  double DescW = 0, LineX = 0, DescXStart = 0;
};
constexpr double kDescMarg = 5;

MenuFrame menuFrame(engine::World& w) {
  MenuFrame f;
  const engine::View& v = w.view();
  // A disabled view leaves CamX and CamY at 0, so the frame becomes the whole room.
  if (v.enabled) {
    f.CamX = v.x;
    f.CamY = v.y;
    f.CamWidth = v.w;
    f.CamHeight = v.h;
  } else {
    f.CamWidth = w.roomWidth();
    f.CamHeight = w.roomHeight();
  }
  // For a view 640 wide at x 0, DescW is 310, LineX is 320 and DescXStart is 475. Pane text is
  // centred on DescXStart, so its block runs from 320 to 630, starting at the divider and ending
  // 10 short of the view's edge.
  f.DescW = f.CamWidth / 2 - 10;
  f.LineX = f.CamX + f.CamWidth - (f.DescW + 2 * kDescMarg);
  f.DescXStart = f.CamX + f.CamWidth - (f.DescW / 2 + 2 * kDescMarg);
  return f;
}

// The setting outlasts the caller and nothing here restores it, so a block that needs another
// alignment must set it before drawing.
void align(engine::World& w, HAlign h, VAlign v) {
  w.gfx().setHAlign(h);
  w.gfx().setVAlign(v);
}

// One block of the pane's style: wrapped to the pane's width less 5 on each side, 1.2 times.
void paneText(engine::World& w, const MenuFrame& f, double x, double y, const std::string& text) {
  Scr_DrawTextFit(w, x, y, f.DescW, kDescMarg, kDescMarg, text, globals(w).Font_MainMenu, 3, 1.2, 1.2);
}

// One block of the full-room screens (credits, statistics, delete warning).
void roomText(engine::World& w, double x, double y, const std::string& text, double scale, double width = -1) {
  // A negative width, the default, stands for the full room width.
  Scr_DrawTextFit(w, x, y, width < 0 ? w.roomWidth() : width, 0, 0, text, globals(w).Font_MainMenu, 3, scale, scale);
}

// Labels the first nine settings rows; the language and back buttons below them carry their own
// text. Colour is not set here, so the caller's white applies.
void drawSettingNames(engine::World& w) {
  const bool phone = svc::isPhone(svc::platformKind(w));
  const int names[9] = {15, 16, 17, 18, 19, 20, phone ? 22 : 21, 23, 24};
  // The buttons stand at kMenuYStart + k * jump in interface pixels, and the names at exactly half
  // that in room pixels. With a jump of 60, row 3 has its button at 310 and its name at 155.
  // Changing kMenuYStart means changing the 65 below as well.
  const double jump = menuJump(w);
  align(w, HAlign::Centre, VAlign::Middle);
  for (int k = 0; k < 9; ++k)
    Scr_DrawTextFit(w, 115, 65 + k * jump / 2, 220, 0, 0, Scr_Trans_Menu_Buttons(w, names[k]),
                    globals(w).Font_MainMenu, 0, 1.2, 1.2);
}

// Expects a level counted from 1, while the selected row counts from 0; the caller adds the 1.
void drawLevelPanel(engine::World& w, const MenuFrame& f, const GameSession& game, int level) {
  engine::gfx::Renderer& g = w.gfx();
  const std::string& mode = game.OnePlayer_GameMode;
  const int chapter = game.CurrentChapter;
  g.setColour(kMenuWhite);
  align(w, HAlign::Centre, VAlign::Top);
  paneText(w, f, f.DescXStart - 30, f.CamY + 120, Scr_Trans_Menu_Descriptions(w, 21));
  if (mode != "Hardcore") paneText(w, f, f.DescXStart - 30, f.CamY + 135, Scr_Trans_Menu_Descriptions(w, 22));
  paneText(w, f, f.DescXStart, f.CamY + 170, Scr_Trans_Menu_Descriptions(w, 23));

  align(w, HAlign::Centre, VAlign::Middle);
  const engine::SpriteId medal = g.sprite("Spr_Medal");
  const std::string key = levelKey(chapter, level);
  // Mode, chapter and level together pick the record, so each mode shows its own medal. Text other
  // than the three medal names draws frame 3.
  g.drawSprite(medal, medalFrame(saveString(w, levelRecord(mode, LevelField::Medals, key))), f.LineX + 270, f.CamY + 133);
  // The times that win each medal, the same in every mode.
  const double gold = Scr_GetGoldTimes(w, key);
  // Silver allows 1.2 times the gold time and copper 1.5 times: a gold time of 40 seconds gives
  // limits of 40, 48 and 60.
  const double factors[3] = {1, 1.2, 1.5};
  // Distances up from the bottom of the view; at a height of 360 the rows fall at 255, 295 and
  // 335.
  const double rowsUp[3] = {105, 65, 25};
  for (int i = 0; i < 3; ++i) {
    const double y = f.CamY + f.CamHeight - rowsUp[i];
    g.drawSprite(medal, i, f.LineX + 100, y);
    g.drawTextTransformed(f.LineX + 180, y, "<= " + Scr_SecondsToCronoText(gold * factors[i]), 1.2, 1.2, 0);
  }
}

void drawHeaderAndPane(engine::World& w, const GameSession& game) {
  engine::gfx::Renderer& g = w.gfx();
  const MenuFrame f = menuFrame(w);
  const int section = game.MenuSection;

  g.setColour(kMenuWhite);
  align(w, HAlign::Left, VAlign::Top);
  g.drawText(f.CamX + 10, f.CamY + 10, "QUORVEL - ALPHA VERSION " + std::string(kGameVersion));
  g.setColour(kMenuGreen);
  g.drawLine(f.CamX + 10, f.CamY + 32, f.CamX + f.CamWidth - 10, f.CamY + 32);
  g.setColour(kMenuWhite);
  g.drawText(f.CamX + 10, f.CamY + 35, menuPathLine(w, section));

  const MenuSelection sel = widgetSelection(w);
  // With no buttons there is no selection to describe, so only the header and path line appear.
  if (!sel.hasButtons) return;
  if (section == Section_Settings) drawSettingNames(w);
  if (section == Section_ChallengeSelector && sel.action == Action_PickChallenge)
    drawLevelPanel(w, f, game, sel.vert + 1);
  if (auto id = menuDescriptionId(w, section, sel)) {
    g.setColour(kMenuWhite);
    // Has to be set again, because drawSettingNames and drawLevelPanel leave the vertical
    // alignment at Middle, which would move the description up.
    align(w, HAlign::Centre, VAlign::Top);
    paneText(w, f, f.DescXStart, f.CamY + 60, Scr_Trans_Menu_Descriptions(w, *id));
  }
  // Outside the test above, so the divider shows even when the selection has no description.
  g.setColour(kMenuGreen);
  g.drawLine(f.LineX, f.CamY + 60, f.LineX, f.CamY + f.CamHeight - 10);
}

void drawCredits(engine::World& w) {
  auto label = [&](int id) { return Scr_Trans_Menu_Buttons(w, id); };
  const double W = w.roomWidth();
  w.gfx().setColour(kMenuWhite);
  align(w, HAlign::Centre, VAlign::Top);
  roomText(w, W / 2, 15, label(5), 2.5);
  align(w, HAlign::Left, VAlign::Top);
  roomText(w, 30, 50, label(-9), 1.5);
  roomText(w, 60, 70, std::string(build::kCreditsCreator), 1.2);
  roomText(w, W / 2 + 30, 50, label(-10), 1.5);
  roomText(w, W / 2 + 60, 70, std::string(build::kCreditsMainArtist), 1.2);
  roomText(w, 30, 120, label(-12), 1.5);
  roomText(w, 30, 200, label(-13), 1.5);
  align(w, HAlign::Centre, VAlign::Top);
  const auto& tr = build::kCreditsTranslators;
  roomText(w, W / 2, 140, std::string(tr[0]) + " (" + label(-14) + ", " + label(-15) + ")", 1.2);
  roomText(w, W / 4, 160, std::string(tr[1]) + " (" + label(-16) + ")", 1.2);
  roomText(w, 3 * W / 4, 160, std::string(tr[2]) + " (" + label(-17) + ")", 1.2);
  // Two names to a line, with the fifth centred on its own. In a room 640 wide, x is 160 or 480
  // for the pairs and 320 for the last.
  const double at[5][2] = {{W / 4, 220}, {3 * W / 4, 220}, {W / 4, 240}, {3 * W / 4, 240}, {W / 2, 260}};
  for (int i = 0; i < 5; ++i) roomText(w, at[i][0], at[i][1], std::string(build::kCreditsCollaborators[i]), 1.2);
}

void drawStatistics(engine::World& w) {
  const double W = w.roomWidth();
  w.gfx().setColour(kMenuWhite);
  align(w, HAlign::Centre, VAlign::Top);
  roomText(w, W / 2, 15, Scr_Trans_Menu_Buttons(w, 43), 2.5);
  align(w, HAlign::Left, VAlign::Top);
  for (int i = 0; i < 5; ++i) roomText(w, 30, 50 + 20 * i, statisticsLine(w, i), 1.2);
}

void drawDeleteWarning(engine::World& w) {
  const double W = w.roomWidth(), H = w.roomHeight();
  w.gfx().setColour(kMenuWhite);
  align(w, HAlign::Centre, VAlign::Top);
  roomText(w, W / 2, 15, Scr_Trans_Menu_Buttons(w, 44), 2.5);
  align(w, HAlign::Centre, VAlign::Middle);
  // Being centred, a width of W - 60 leaves 30 pixels free on either side.
  roomText(w, W / 2, H / 2, Scr_Trans_Menu_Descriptions(w, 52), 1.2, W - 60);
}

}  // namespace

void drawMenuSelector(engine::World& w) {
  const GameSession* game = session(w);
  if (!game) return;
  // Set before any screen is drawn, because drawText and drawTextTransformed take no font
  // argument, unlike Scr_DrawTextFit.
  w.gfx().setFont(globals(w).Font_MainMenu);
  switch (game->MenuSection) {
    case Section_Credits: drawCredits(w); break;
    case Section_Statistics: drawStatistics(w); break;
    case Section_DeleteSaveGame: drawDeleteWarning(w); break;
    default: drawHeaderAndPane(w, *game); break;
  }
}

// Sets its own colour and alignment and passes its font along, so it does not depend on
// drawMenuSelector having run.
void drawShopHeading(engine::World& w) {
  w.gfx().setColour(kMenuWhite);
  align(w, HAlign::Centre, VAlign::Top);
  Scr_DrawTextFit(w, w.roomWidth() / 2.0, 10, w.roomWidth(), 0, 0, Scr_Trans_Menu_Buttons(w, 3),
                  globals(w).Font_MainMenu, 3, 2, 2);
}

// Addresses all four slots without asking whether a pad is connected.
void stopPadVibration(engine::World& w) {
  for (int pad = 0; pad < 4; ++pad) w.input().setVibration(pad, 0, 0);
}

}  // namespace quorvel
