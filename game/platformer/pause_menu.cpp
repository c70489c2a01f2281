/*
 * Runs the screen of a paused level: it picks the rows, hands them to the button widget, waits for
 * a resume input and draws the figures around the rows. pauseRows, skipRows, pauseDescriptionFor
 * and medalLimits only compute values; the world is reached through the object and the hooks.
 * Showing a set of rows also sets SubMenu, which onDraw reads to choose the lower pane. Each step
 * either resumes and destroys the menu, or puts a level that has woken back to sleep.
 */
#include "game/platformer/pause_menu.h"

#include "engine/audio/audio.h"
#include "engine/base/mathutil.h"
#include "engine/gfx/renderer.h"
#include "engine/input/input.h"
#include "engine/input/keys.h"
#include "engine/services/services.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/records.h"
#include "game/core/save_keys.h"
#include "game/core/session.h"
#include "game/core/text.h"
#include "game/platformer/controller.h"
#include "game/platformer/door.h"
#include "game/platformer/slots.h"

namespace quorvel {

namespace {

namespace svc = engine::services;
namespace key = engine::input::key;

// Action codes of the pause rows (the widget's table names them; the platformer keeps the
// numbers so it stays below the widget).
constexpr int kResume = 31, kRestart = 32, kUnlockNext = 33, kGoToNext = 34, kToChallenges = 35,
              kToChapters = 36, kToSettings = 37, kExitGame = 6, kNone = -999;
constexpr int kPayWithScrews = 53, kWatchAd = 54, kBackToPause = 55;
constexpr int kGreen = 65280, kWhite = 16777215;
constexpr const char* kVersionLine = "QUORVEL - ALPHA VERSION 1.7.2";

// Gives the hooks a type of their own, by which pauseMenuHooks finds them in the world.
struct HooksHolder {
  PauseMenuHooks hooks;
};

// False also when the room name does not parse as a level or there is no session, so the menu then
// offers the unlock row rather than the next level.
bool completedHere(engine::World& w) {
  auto n = parseLevelRoomName(w.roomName());
  GameSession* game = session(w);
  if (!n || !game) return false;
  return saveNumber(w, levelRecord(game->OnePlayer_GameMode, LevelField::Completed, n->chapter, n->level)) != 0;
}

}  // namespace

std::vector<PauseRow> pauseRows(std::string_view roomName, bool levelCompleted) {
  PauseRow third{30, kUnlockNext, 5};
  // The last level is tested first, so it keeps its inert row even once completed.
  if (roomName == kLastLevelRoom) third = {-2, kNone, 5};
  else if (levelCompleted) third = {31, kGoToNext, 5};
  // Places run from 3 to 8, then jump to 10, which leaves one empty place above the exit row.
  return {{28, kResume, 3}, {29, kRestart, 4}, third, {32, kToChallenges, 6},
          {33, kToChapters, 7}, {4, kToSettings, 8}, {6, kExitGame, 10}};
}

// The way back takes place 10, where the main menu has its exit row.
std::vector<PauseRow> skipRows() { return {{57, kPayWithScrews, 3}, {58, kWatchAd, 4}, {13, kBackToPause, 10}}; }

// kNone, which stands for both the inert row and no selection, falls to the default, as do the
// skip menu's actions.
int pauseDescriptionFor(int action) {
  switch (action) {
    case kResume: return 36;
    case kRestart: return 37;
    case kUnlockNext: return 38;
    case kGoToNext: return 39;
    case kToChallenges: return 40;
    case kToChapters: return 41;
    case kToSettings: return 4;
    case kExitGame: return 43;
    default: return kBlankTextId;
  }
}

// A gold time of 20 seconds gives limits of 20, 24 and 30.
MedalLimits medalLimits(double goldTime) { return {goldTime, goldTime * 1.2, goldTime * 1.5}; }

PauseMenuHooks& pauseMenuHooks(engine::World& w) { return w.ext<HooksHolder>().hooks; }

void Obj_PauseMenu::onCreate() {
  engine::World& w = world();
  openedFrame_ = w.frameCount();
  // The controller must set its figures after this has run, or these zeros would wipe them.
  CurrentDeaths = 0;
  CurrentTime = 0;
  // A camera shake the pause froze would otherwise leave the view tilted and a pad buzzing.
  w.view().angle = 0;
  for (int pad = 0; pad < 4; ++pad) w.input().setVibration(pad, 0, 0);
  BuildPauseButtons();
}

void Obj_PauseMenu::onRoomStart() { BuildPauseButtons(); }

void Obj_PauseMenu::BuildPauseButtons() {
  engine::World& w = world();
  SubMenu = static_cast<int>(Menu::Main);
  if (w.roomPersistent()) w.setRoomPersistent(false);
  if (auto& show = pauseMenuHooks(w).showRows) show(w, pauseRows(w.roomName(), completedHere(w)));
}

void Obj_PauseMenu::BuildSkipMenu() {
  engine::World& w = world();
  SubMenu = static_cast<int>(Menu::Skip);
  if (w.roomPersistent()) w.setRoomPersistent(false);
  if (auto& show = pauseMenuHooks(w).showRows) show(w, skipRows());
}

void Obj_PauseMenu::ResumeLevel() {
  engine::World& w = world();
  // Each hook is tested before its call, since an empty std::function throws when called.
  if (auto& clear = pauseMenuHooks(w).clearRows) clear(w);
  Obj_Controller* controller = nullptr;
  // The controller is asleep at this point, so the search walks the instances and wakes each
  // living controller it finds; the first one does the rest of the work.
  for (engine::Instance* i : w.instances())
    if (auto* c = dynamic_cast<Obj_Controller*>(i); c && i->alive()) {
      w.activate(*c);
      if (!controller) controller = c;
    }
  w.audio().resumeAll();
  if (controller) {
    // Only controllers are woken directly above; the surroundings are left to this call, which
    // therefore needs its controller awake.
    controller->ActivateAroundView();
    if (svc::isPhone(svc::platformKind(w))) controller->CreateVirtualKeys();
  }
  w.destroy(this);
}

void Obj_PauseMenu::sleepLevelAgain() {
  engine::World& w = world();
  // This puts Obj_God and the widget to sleep too, so both are woken again right after. The widget
  // is looked up by name to avoid depending on its class, and is skipped if that kind is not
  // registered.
  w.deactivateAll(this);
  w.activateKind(w.kinds().id<Obj_God>());
  if (engine::KindId widget = w.kinds().find("Obj_ButtonSys"); widget != engine::kNoKind) w.activateKind(widget);
  w.audio().pauseAll();
  // Comes after the waking above, so that the lookup can find Obj_God, and after the pause of all
  // sounds.
  if (auto* god = w.first<Obj_God>()) god->ApplyMusic();
}

void Obj_PauseMenu::onStep() {
  engine::World& w = world();
  const auto& in = w.input();
  const bool resumeKey = in.keyReleased(key::Escape) || in.keyReleased(key::Backspace) ||
                         anyJoinedPad(w, [&](int pad) { return in.padReleased(pad, engine::input::PadButton::Start); });
  if (resumeKey && w.frameCount() != openedFrame_) {
    ResumeLevel();
    // Without this return the check below would find the controller just woken and put the level
    // straight back to sleep.
    return;
  }
  if (w.exists<Obj_Controller>()) sleepLevelAgain();
}

void Obj_PauseMenu::onDraw() {
  engine::World& w = world();
  engine::gfx::Renderer& g = w.gfx();
  const engine::View& v = w.view();
  const double vx = v.x, vy = v.y, vw = v.w, vh = v.h;
  const int font = globals(w).Font_MainMenu;
  g.setFont(font);
  g.setAlpha(1);
  g.setColour(0);
  g.drawRectangle(vx, vy, vx + vw, vy + vh, false);
  g.setColour(kWhite);
  g.setHAlign(engine::gfx::HAlign::Left);
  g.setVAlign(engine::gfx::VAlign::Top);
  g.drawText(vx + 10, vy + 10, kVersionLine);
  g.setColour(kGreen);
  g.drawLine(vx + 10, vy + 32, vx + vw - 10, vy + 32);
  g.setColour(kWhite);
  g.drawText(vx + 10, vy + 35, "C:\\" + Scr_Trans_Menu_Buttons(w, 34) + "\\");
  const PauseMenuHooks& hooks = pauseMenuHooks(w);
  // Without rows only the black background, the version line and the path header are drawn.
  if (!hooks.hasRows || !hooks.hasRows(w)) return;

  g.setHAlign(engine::gfx::HAlign::Centre);
  Scr_DrawTextFit(w, vx + 165, vy + 60, 400, 0, 0, Scr_Trans_Menu_Descriptions(w, 35), font, 3, 1.2, 1.2);
  g.setColour(kWhite);
  g.setHAlign(engine::gfx::HAlign::Left);
  g.setVAlign(engine::gfx::VAlign::Middle);
  // Screws are read from the save on every draw, while time and deaths stay as the controller set
  // them.
  const std::string screws = engine::numToText(saveNumber(w, Key::Data_Screws));
  g.drawTextTransformed(vx + 350, vy + 50, Scr_Trans_Menu_Buttons(w, 36) + ": " + screws, 1.1, 1.1, 0);
  g.drawTextTransformed(vx + 350, vy + 77, Scr_Trans_Menu_Buttons(w, 37) + ": " + Scr_SecondsToCronoText(CurrentTime),
                        1.1, 1.1, 0);
  g.drawTextTransformed(vx + 350, vy + 104,
                        Scr_Trans_Menu_Buttons(w, 35) + ": " + engine::numToText(CurrentDeaths), 1.1, 1.1, 0);

  // Centre of the right half less its 10 px margin: with a view 640 wide, the pane runs from 320
  // to 630 and its centre is 475.
  const double paneX = vx + vw - ((vw / 2 - 10) / 2 + 10);
  if (SubMenu == static_cast<int>(Menu::Main)) {
    const int action = hooks.selectedAction ? hooks.selectedAction(w) : kNone;
    g.setColour(kWhite);
    g.setHAlign(engine::gfx::HAlign::Centre);
    g.setVAlign(engine::gfx::VAlign::Top);
    Scr_DrawTextFit(w, paneX, vy + 130, vw / 2 - 10, 5, 5, Scr_Trans_Menu_Descriptions(w, pauseDescriptionFor(action)),
                    font, 3, 1.2, 1.2);
    g.setColour(kGreen);
    g.drawLine(vx + vw / 2, vy + 125, vx + vw / 2, vy + vh - 10);
    g.drawLine(vx + 10, vy + 125, vx + vw - 10, vy + 125);
  } else {
    g.setColour(kGreen);
    g.drawLine(vx + 10, vy + 125, vx + vw - 10, vy + 125);
    const Obj_God* god = w.first<Obj_God>();
    // Read on every draw, so the text changes as soon as the flag does; with no Obj_God it is 60.
    const int label = god && god->rewarded_loaded ? 59 : 60;
    g.setColour(kWhite);
    g.setHAlign(engine::gfx::HAlign::Left);
    g.setVAlign(engine::gfx::VAlign::Middle);
    Scr_DrawTextFit(w, paneX - 190, vy + 173, vw / 2 - 10, 5, 5, Scr_Trans_Menu_Buttons(w, label), font, 3, 1.2, 1.2);
  }

  auto n = parseLevelRoomName(w.roomName());
  // A room that is not a level falls back to 1, giving limits of 1, 1.2 and 1.5 seconds.
  const double gold = n ? Scr_GetGoldTimes(w, levelKeyOfRoom(w.roomName())) : 1;
  const MedalLimits m = medalLimits(gold);
  const double L = vx + vw / 2;
  const double limits[3][2] = {{m.gold, vy + 50}, {m.silver, vy + 77}, {m.copper, vy + 104}};
  g.setColour(kWhite);
  g.setHAlign(engine::gfx::HAlign::Centre);
  g.setVAlign(engine::gfx::VAlign::Middle);
  // The index is both the medal's sprite frame and its row, so gold, silver and copper must stay
  // in that order; their heights match the three figures on the left.
  for (int f = 0; f < 3; ++f) {
    g.drawSprite("Spr_Medal", f, L + 200, limits[f][1], 0.7, 0.7);
    g.drawTextTransformed(L + 265, limits[f][1], "<= " + Scr_SecondsToCronoText(limits[f][0]), 1.1, 1.1, 0);
  }
}

}  // namespace quorvel
