/*
 * Builds the button list of each main-menu screen from the session, the save data and the
 * platform, and loads such a list into the button widget. menuScreenButtons checks the section,
 * then has a builder fill a fresh ButtonScreen or adds the few buttons itself; applyButtonScreen
 * puts the result in the widget. A list is a snapshot, so a changed setting, unlock or sign-in
 * shows only after it is built and applied again. In the one-column screens a button's index
 * equals its grid row, and the menu drawing relies on this to find descriptions.
 */
#include "game/ui/menu_screens.h"

#include <algorithm>

#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/services/services.h"
#include "game/core/globals.h"
#include "game/core/session.h"
#include "game/core/save_keys.h"
#include "game/core/text.h"

namespace quorvel {

namespace svc = engine::services;

void applyButtonScreen(engine::World& w, const ButtonScreen& s) {
  // Must come before the rows are added, since the reset empties the widget.
  Scr_ButtonSys_Reset(w, s.style);
  for (std::size_t i = 0; i < s.rows.size(); ++i) addButtonRow(w, static_cast<int>(i), s.rows[i]);
}

double menuFontHeightW(engine::World& w) {
  engine::gfx::Renderer& g = w.gfx();
  // The font is put back because this is also called in the middle of drawing, through menuJump in
  // drawSettingNames.
  const engine::gfx::FontId previous = g.font();
  g.setFont(globals(w).Font_MainMenu);
  const double h = g.textHeight("W");
  g.setFont(previous);
  return h;
}

// A "W" 18 high gives 18 + 22 + 20 = 60.
double menuJump(engine::World& w) { return menuFontHeightW(w) + 2 * kMenuMouseMargin + 20; }

double menuColumnX(engine::World& w) { return w.roomWidth() / 2.0; }

bool levelCompleted(engine::World& w, std::string_view mode, int chapter, int level) {
  // Also catches the empty mode that godView reports without a session, so in that case everything
  // past the first chapter or challenge stays locked.
  if (std::find(kGameModes.begin(), kGameModes.end(), mode) == kGameModes.end()) return false;
  return levelCompletedIn(saveGame(w), mode, chapter, level);
}

namespace {

std::string label(engine::World& w, int id) { return Scr_Trans_Menu_Buttons(w, id); }

// A text button of the menus at (x, y) in cell (column, row).
ButtonRow textButton(double x, double y, int column, int row, std::string text, ButtonAction action,
                     engine::Value param = -1.0) {
  ButtonRow b;
  b.x = x;
  b.y = y;
  b.xscale = b.yscale = kMenuButtonScale;
  b.column = column;
  b.row = row;
  b.kind = kButtonText;
  b.content = ButtonContent::label(std::move(text));
  b.action = action;
  // Chapter and challenge buttons carry their number here, counted from 1; the rest keep the
  // default -1.
  b.param = std::move(param);
  return b;
}

// Adds the rows of a one-column screen: row k (index k, grid row k) `steps` rows below the first.
struct Column {
  engine::World& w;
  double jump;
  // A reference to the caller's screen, which must outlive the Column; rows added here land
  // directly in it.
  ButtonScreen& screen;
  // Height and index are separate: steps sets only y, while the index is the number of rows so
  // far. The mode selector's back button stands 10 steps down yet has index 4, so moving the
  // selection needs no empty rows in between.
  void add(double steps, std::string text, ButtonAction action, engine::Value param = -1.0) {
    const int index = static_cast<int>(screen.rows.size());
    screen.rows.push_back(
        textButton(menuColumnX(w), kMenuYStart + steps * jump, 0, index, std::move(text), action, std::move(param)));
  }
};

struct GodView {
  std::string mode;
  int chapter = 1;
  int inLevel = 0;
};

// Without a session the result is an empty mode, chapter 1 and not in a level, so the builders
// need no null test of their own.
GodView godView(engine::World& w) {
  GodView v;
  if (const GameSession* game = session(w)) {
    v.mode = game->OnePlayer_GameMode;
    v.chapter = game->CurrentChapter;
    v.inLevel = game->InLevel;
  }
  return v;
}

void mainMenu(engine::World& w, Column& c) {
  c.add(0, label(w, 0), Action_SinglePlayer);
  // The multiplayer menu's handler comes with the party; the level-editor and shop places are
  // not open yet.
  c.add(1, label(w, 1), Action_Multiplayer);
  // These two hold their places with no action. Dropping them would shift the later indices away
  // from the table in menuDescriptionId.
  for (int k = 2; k <= 3; ++k) c.add(k, label(w, -2), Action_None);
  c.add(4, label(w, 4), Action_Settings);
  c.add(5, label(w, 38), Action_GameServices);
  c.add(6, label(w, 39), Action_SocialMedia);
  c.add(7, label(w, 5), Action_Credits);
  c.add(10, label(w, 6), Action_ExitGame);
}

void modeSelector(engine::World& w, Column& c) {
  c.add(0, label(w, 7), Action_StoryMode);
  c.add(1, label(w, 8), Action_TimeTrialMode);
  c.add(2, label(w, 9), Action_HardcoreMode);
  c.add(3, label(w, 10), Action_MirrorMode);
  c.add(10, label(w, 11), Action_BackToMainMenu);
}

void chapterSelector(engine::World& w, Column& c) {
  const GodView god = godView(w);
  c.add(0, label(w, 12) + " 1", Action_PickChapter, 1.0);
  // A chapter opens with level 10 of the chapter before it, in the same mode.
  for (int prev = 1; prev <= 7; ++prev) {
    // Row prev stands for chapter prev + 1: with level 10 of chapter 3 completed, row 3 offers
    // chapter 4 and passes 4.0. A locked chapter still gets a row, so row and chapter number stay
    // in step.
    if (levelCompleted(w, god.mode, prev, 10))
      c.add(prev, label(w, 12) + " " + std::to_string(prev + 1), Action_PickChapter, double(prev + 1));
    else
      c.add(prev, label(w, -3), Action_None);
  }
  c.add(10, label(w, 13), Action_BackToModes);
}

void challengeSelector(engine::World& w, Column& c) {
  const GodView god = godView(w);
  const int chapter = god.chapter;
  c.add(0, label(w, 14) + " 1", Action_PickChallenge, 1.0);
  // A challenge opens with the level before it. Play ends after level 8 of chapter 8: the places
  // of its challenges 9 and 10 only ever say they are coming.
  for (int prev = 1; prev <= 9; ++prev) {
    // The lock is tested first. In chapter 8, completing level 7 opens challenge 8, while
    // completing level 8 turns the next row into label -2 with no action.
    if (!levelCompleted(w, god.mode, chapter, prev))
      c.add(prev, label(w, -3), Action_None);
    else if (chapter == 8 && prev > 7)
      c.add(prev, label(w, -2), Action_None);
    else
      c.add(prev, label(w, 14) + " " + std::to_string(prev + 1), Action_PickChallenge, double(prev + 1));
  }
  c.add(10, label(w, 13), Action_BackToChapters);
}

std::string toggleLabel(engine::World& w, SaveKey key) {
  // Any stored number other than 0 counts as on.
  return "  " + label(w, saveNumber(w, key) != 0 ? 26 : 27) + "  ";
}

std::string levelLabel(engine::World& w, SaveKey key) {
  return " " + engine::numToText(saveNumber(w, key)) + " / 3 ";
}

// Fills the rows directly instead of through Column, because a - / + pair shares one grid row in
// columns 0 and 1. Index and row therefore differ: the particles button has index 4 but row 2. The
// row numbers must match drawSettingNames and menuDescriptionId.
void settings(engine::World& w, ButtonScreen& s, double jump) {
  const double x = menuColumnX(w);
  const bool phone = svc::isPhone(svc::platformKind(w));
  const GodView god = godView(w);
  auto at = [&](double dx, double steps, int column, int row, std::string text, ButtonAction action) {
    s.rows.push_back(textButton(x + dx, kMenuYStart + steps * jump, column, row, std::move(text), action));
  };
  at(170, 0, 0, 0, " - ", Action_MusicVolumeDown);
  at(270, 0, 1, 0, " + ", Action_MusicVolumeUp);
  at(170, 1, 0, 1, " - ", Action_SFXVolumeDown);
  at(270, 1, 1, 1, " + ", Action_SFXVolumeUp);
  at(220, 2, 0, 2, levelLabel(w, Key::Sys_Particles), Action_Particles);
  at(220, 3, 0, 3, levelLabel(w, Key::Sys_Decorations), Action_Decorations);
  at(170, 4, 0, 4, " - ", Action_PadSensibilityDown);
  at(270, 4, 1, 4, " + ", Action_PadSensibilityUp);
  at(170, 5, 0, 5, " - ", Action_PadVibrationDown);
  at(270, 5, 1, 5, " + ", Action_PadVibrationUp);
  // Phones show the power-save value in this place, but the action is the same on both kinds of
  // platform.
  at(220, 6, 0, 6, toggleLabel(w, phone ? Key::Sys_PowerSave : Key::Sys_FullScreen), Action_ToggleFullScreen);
  at(220, 7, 0, 7, toggleLabel(w, Key::Sys_ShowFPS), Action_ToggleShowFPS);
  at(220, 8, 0, 8, toggleLabel(w, Key::Sys_DebugOverlay), Action_ToggleDebugOverlay);
  at(0, 9.1, 0, 9, label(w, 25), Action_ChangeLanguage);
  // The same InLevel test picks the description of row 10 in menuDescriptionId, which keeps label
  // and description in agreement.
  if (god.inLevel)
    at(0, 10.2, 0, 10, label(w, -5), Action_BackToChallenge);
  else
    at(0, 10.2, 0, 10, label(w, 11), Action_BackToMainMenu);
}

void gameServices(engine::World& w, Column& c) {
  const svc::PlatformKind kind = svc::platformKind(w);
  if (kind == svc::PlatformKind::Android) {
    svc::GameServices& gs = svc::gameServices(w);
    // The sign-in state is asked only when the services are available. Failing either test drops
    // the achievements and leaderboards buttons, which moves the delete button from row 4 to row
    // 2.
    if (gs.available() && gs.signedIn()) {
      c.add(0, label(w, 40), Action_GooglePlayLogInOut);
      c.add(1, label(w, 41), Action_ShowAchievements);
      c.add(2, label(w, 42), Action_ShowLeaderboards);
      c.add(3, label(w, 43), Action_Statistics);
      c.add(4, label(w, 44), Action_DeleteSaveGame);
    } else {
      c.add(0, label(w, 40), Action_GooglePlayLogInOut);
      c.add(1, label(w, 43), Action_Statistics);
      c.add(2, label(w, 44), Action_DeleteSaveGame);
    }
  } else {
    c.add(0, label(w, 41), Action_ShowAchievements);
    c.add(1, label(w, 42), Action_ShowLeaderboards);
    c.add(2, label(w, 43), Action_Statistics);
    c.add(3, label(w, 44), Action_DeleteSaveGame);
  }
  c.add(10, label(w, 11), Action_BackToMainMenu);
}

// Adding k to the first link action works only while those actions are numbered in sequence; k = 2
// pairs label 47 with code 48.
void socialMedia(engine::World& w, Column& c) {
  // Labels 45 to 51 go with the link codes 46 to 52.
  for (int k = 0; k <= 6; ++k) c.add(k, label(w, 45 + k), ButtonAction(Action_LinkWebPage + k));
  c.add(10, label(w, 11), Action_BackToMainMenu);
}

}  // namespace

std::optional<ButtonScreen> menuScreenButtons(engine::World& w, int section, double jump) {
  // Each value that passes has a case below. A new screen needs this bound raised as well as its
  // own case, or it yields nullopt.
  if (section < Section_MainMenu || section > Section_SocialMedia) return std::nullopt;
  ButtonScreen s;
  s.style = menuButtonStyle(w);
  Column c{w, jump, s};
  switch (section) {
    case Section_MainMenu: mainMenu(w, c); break;
    case Section_Settings:
      // Changes only this screen's copy of the style; the other screens keep what menuButtonStyle
      // gave.
      s.style.ButtonsSameSize = 0;
      settings(w, s, jump);
      break;
    case Section_SinglePlayer: modeSelector(w, c); break;
    case Section_ChapterSelector: chapterSelector(w, c); break;
    case Section_ChallengeSelector: challengeSelector(w, c); break;
    case Section_GameServices: gameServices(w, c); break;
    // This screen and the next two use fixed positions, so jump has no effect on them.
    case Section_Credits: s.rows.push_back(textButton(640, 680, 0, 0, label(w, 11), Action_BackToMainMenu)); break;
    case Section_Statistics: s.rows.push_back(textButton(640, 680, 0, 0, label(w, 13), Action_GameServices)); break;
    case Section_DeleteSaveGame:
      s.rows.push_back(textButton(440, 640, 0, 0, "   " + label(w, 26) + "   ", Action_DeleteSaveConfirm));
      // Shares grid row 0 with the confirm button, in the next column and equally far from x 640.
      // Declining uses the action that opens the game services screen.
      s.rows.push_back(textButton(840, 640, 1, 0, "   " + label(w, 27) + "   ", Action_GameServices));
      break;
    case Section_SocialMedia: socialMedia(w, c); break;
  }
  return s;
}

}  // namespace quorvel
