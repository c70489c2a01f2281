/*
 * Turns the action code of a pressed button into its effect. registerMenuActions fills a table
 * kept with the world, and runButtonAction looks a code up there and hands the handler a
 * ButtonPress; the handler's answer tells the caller how to go on. One-off actions are plain
 * functions, while show, pickMode, stepper, toggle and link build handlers around a captured
 * value. Menu moves go through the session's MenuSection and showMenuScreen; steppers and toggles
 * change only the save map in memory, which backToMainMenu writes out when it leaves the settings.
 */
#include "game/ui/button_actions.h"

#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/base/mathutil.h"
#include "engine/services/services.h"
#include "game/core/build_settings.h"
#include "game/core/globals.h"
#include "game/core/god.h"
#include "game/core/music.h"
#include "game/core/session.h"
#include "game/core/save_file.h"
#include "game/core/save_keys.h"
#include "game/core/startup.h"
#include "game/core/text.h"
#include "game/ui/button_sys.h"
#include "game/ui/menu_screens.h"
#include "game/ui/menu_selector.h"
#include "game/ui/shop_buttons.h"

namespace quorvel {

namespace {

namespace svc = engine::services;

constexpr const char* kFirstRoom = "Room_LangPick";
constexpr const char* kMenuRoom = "Room_Menu";

// Label ids of the toggles' answers.
constexpr int kLabelYes = 26;
constexpr int kLabelNo = 27;


// A type of its own, because the world's extensions are asked for by type.
struct ActionTable {
  std::unordered_map<ButtonAction, ButtonActionFn> byCode;
};
ActionTable& table(engine::World& w) { return w.ext<ActionTable>(); }

constexpr AfterAction kDone = AfterAction::SelectSound;

template <class T>
void destroyAll(engine::World& w) {
  for (engine::Instance* i : w.all(w.kinds().id<T>())) w.destroy(i);
}

void createGod(engine::World& w) {
  if (w.exists<Obj_God>()) return;  // one game-wide controller, ever
  if (Obj_God* god = w.create<Obj_God>(0, 0)) god->depth = Obj_God::kDepth;
}

// Lets a handler take a parameter written either as text or as a number.
std::string paramText(const engine::Value& v) { return v.isString() ? v.str() : engine::numToText(v.num()); }

// The type is tested first, so a text "0" does not match the number 0.
bool paramIs(const engine::Value& v, double n) { return v.isNumber() && v.num() == n; }

bool onAndroid(engine::World& w) { return svc::platformKind(w) == svc::PlatformKind::Android; }

// ---------------------------------------------------------------- start-up

AfterAction pickLanguage(const ButtonPress& p) {
  engine::World& w = p.world;
  setSave(w, Key::Sys_Lang, p.param);
  // Written out here because changeLanguage, which leaves the settings for the language room,
  // saves nothing itself.
  Scr_SaveGame(w);
  Scr_ButtonSys_Clear(w);
  destroyAll<Obj_LanguagePick>(w);
  // The controller's existence tells the two ways into this room apart. The saved language could
  // not, as it has just been set.
  if (!w.exists<Obj_God>()) {
    Scr_WelcomeDecision(w);  // the first start: the welcome message or the menu
  } else {
    w.gotoRoom(kMenuRoom);  // opened from the settings: back to them, on every system
  }
  return kDone;
}

AfterAction welcomeOK(const ButtonPress& p) {
  engine::World& w = p.world;
  // Stored before the controller is created, since on Android that creation already leads on from
  // here.
  setSave(w, Key::Sys_WelcomeMessageFull, 0);
  Scr_SaveGame(w);
  Scr_ButtonSys_Clear(w);
  destroyAll<Obj_Mesg_GameFirstTime>(w);
  createGod(w);
  // On Android the controller's creation leads on to the menu (through the services' dialog).
  if (!onAndroid(w)) w.gotoRoom(kMenuRoom);
  return kDone;
}

AfterAction useGooglePlay(const ButtonPress& p) {
  Scr_ButtonSys_Clear(p.world);
  if (Obj_God* god = p.world.first<Obj_God>()) god->ConnectGooglePlay();
  return kDone;
}

AfterAction dontUseGooglePlay(const ButtonPress& p) {
  engine::World& w = p.world;
  Scr_ButtonSys_Clear(w);
  setSave(w, Key::Sys_GPCUseServices, 0);
  Scr_SaveGame(w);
  w.gotoRoom(kMenuRoom);
  return kDone;
}

AfterAction cloudRetryOrIgnore(const ButtonPress& p) {
  engine::World& w = p.world;
  // 0 tries the connection again; 1 gives up, records that the first time is over and goes to the
  // menu. Any other parameter leaves the buttons and the save as they are.
  if (paramIs(p.param, 0)) {
    Scr_ButtonSys_Clear(w);
    if (Obj_God* god = w.first<Obj_God>()) god->ConnectGooglePlay();
  } else if (paramIs(p.param, 1)) {
    Scr_ButtonSys_Clear(w);
    setSave(w, Key::Sys_GPCFirstTime, 0);
    Scr_SaveGame(w);
    w.gotoRoom(kMenuRoom);
  }
  return kDone;
}

AfterAction cloudRestore(const ButtonPress& p) {
  // The text is copied out before the widget is cleared, in case the parameter lives in one of the
  // rows being emptied.
  const std::string text = paramText(p.param);
  Scr_ButtonSys_Clear(p.world);
  Scr_CloudRestore(p.world, text);  // the start-up's restore: the copy, or the local save kept
  return kDone;
}

// ---------------------------------------------------------------- menu navigation

ButtonActionFn show(int section) {
  // The section is captured by value, because the handler runs long after show has returned.
  return [section](const ButtonPress& p) {
    showMenuScreen(p.world, section);
    return kDone;
  };
}

ButtonActionFn pickMode(std::string mode) {
  return [mode = std::move(mode)](const ButtonPress& p) {
    // Stored before the chapter screen is built. Without a session there is nowhere to keep the
    // mode, and showMenuScreen then only logs a warning.
    if (GameSession* game = session(p.world)) game->OnePlayer_GameMode = mode;
    showMenuScreen(p.world, Section_ChapterSelector);
    return kDone;
  };
}

AfterAction backToMainMenu(const ButtonPress& p) {
  engine::World& w = p.world;
  // The section must be tested before showMenuScreen overwrites it. This save is what puts the
  // values changed by the steppers and toggles into the file.
  if (GameSession* game = session(w); game && game->MenuSection == Section_Settings) Scr_SaveGame(w);
  showMenuScreen(w, Section_MainMenu);
  return kDone;
}

AfterAction pickChapter(const ButtonPress& p) {
  // Kept in the session because the level button carries only its level number; pickChallenge
  // pairs the two to find the room.
  if (GameSession* game = session(p.world)) game->CurrentChapter = static_cast<int>(p.param.num());
  showMenuScreen(p.world, Section_ChallengeSelector);
  return kDone;
}

AfterAction pickChallenge(const ButtonPress& p) {
  engine::World& w = p.world;
  const GameSession* game = session(w);
  if (!game) return kDone;
  // The room change empties the widget; the screen is not built again.
  const double level = p.param.isNumber() ? p.param.num() : 0;
  // The cast to int is reached only by whole numbers below 100 in size. A level of 2.5, or one too
  // large for an int, gives an empty name and ends in the warning below.
  const std::string room = level == std::floor(level) && std::abs(level) < 100
                               ? levelRoomName(game->CurrentChapter, static_cast<int>(level))
                               : "";
  if (room.empty()) {
    w.log().warning("menu.no_level", "MENU: chapter " + std::to_string(game->CurrentChapter) + ", level " +
                                         paramText(p.param) + " names no level room");
    return kDone;
  }
  w.gotoRoom(room);
  return kDone;
}

AfterAction exitGame(const ButtonPress& p) {
  p.world.endGame();
  return kDone;
}

AfterAction changeLanguage(const ButtonPress& p) {
  // Nothing is saved here: the pick saves.
  p.world.gotoRoom(kFirstRoom);
  return kDone;
}

// Serves codes that have no effect beyond the select sound, and stands in for a stepper whose key
// has no range.
AfterAction nothing(const ButtonPress&) { return kDone; }

// ---------------------------------------------------------------- settings

// A stepper of a setting, within the range and in the steps the key table gives the setting (the
// same range a save's settings are brought into when it is read).
ButtonActionFn stepper(SaveKey key, bool up, std::function<void(const ButtonPress&, double)> besides = {}) {
  // Looked up once, at registration, and copied into the handler, so a press doesn't depend on the
  // pointer.
  const SettingRange* range = settingRange(key.name());
  if (!range) return nothing;
  return [key, up, r = *range, besides = std::move(besides)](const ButtonPress& p) {
    const double v = saveNumber(p.world, key);
    const double next = up ? stepUp(v, r.step, r.lower, r.upper) : stepDown(v, r.step, r.lower, r.upper);
    // Stored before the follow-up runs: applyMusic ignores the number it is handed, so the music
    // code can learn the new volume only from the map.
    setSave(p.world, key, next);
    // The follow-up is optional, and calling an empty std::function would throw.
    if (besides) besides(p, next);
    return kDone;
  };
}

void applyMusic(const ButtonPress& p, double) {
  if (Obj_God* god = p.world.first<Obj_God>()) god->ApplyMusic();
  regainMenuMusic(p.world);
}

// The 3 is fixed text, not taken from the range the stepper uses.
void levelLabel(const ButtonPress& p, double value) { p.relabel(" " + engine::numToText(value) + " / 3 "); }

ButtonActionFn toggle(std::function<SaveKey(engine::World&)> keyOf) {
  return [keyOf = std::move(keyOf)](const ButtonPress& p) {
    // The key is asked for at each press because it can depend on the platform, as with
    // fullScreenKey.
    const SaveKey key = keyOf(p.world);
    // Any value other than 0 counts as on: 0 becomes 1, while 1 or 5 becomes 0.
    const double next = saveNumber(p.world, key) == 0 ? 1 : 0;
    setSave(p.world, key, next);
    p.relabel(Scr_Trans_Menu_Buttons(p.world, next == 1 ? kLabelYes : kLabelNo));
    return kDone;
  };
}

SaveKey fullScreenKey(engine::World& w) {
  // One button serves two settings: on a phone it switches power saving instead of full screen.
  return svc::isPhone(svc::platformKind(w)) ? Key::Sys_PowerSave : Key::Sys_FullScreen;
}

ButtonActionFn link(std::string_view url) {
  // Captures a view, not a copy of the text, so the address must outlive the table. Pass
  // constants, never a temporary string.
  return [url](const ButtonPress& p) {
    svc::of(p.world).urls().open(url);
    return kDone;
  };
}

// ---------------------------------------------------------------- deleting the save

AfterAction deleteSaveConfirm(const ButtonPress& p) {
  engine::World& w = p.world;
  std::string err;
  // A file that doesn't exist counts as deleted; only one that is there and can't be removed stops
  // the action.
  if (saveFileExists(w) && !deleteSaveFile(w, &err)) {
    // Nothing is lost half-way: the save, its cloud copy and the run stay as they are.
    w.log().error("save.delete_failed",
                  "SAVING SYSTEM: the save file could not be deleted (" + err + "); nothing was deleted");
    return kDone;
  }
  // The warning promises the cloud copy goes too.
  if (onAndroid(w)) {
    svc::GameServices& gs = svc::gameServices(w);
    if (gs.available() && gs.signedIn()) gs.cloudDelete();
  }
  // The rest of this frame still reads the map (the select sound's volume, the other instances'
  // drawing): it stays whole, at the defaults, until the restart at the end of the frame.
  engine::ValueMap& m = saveGame(w);
  // Cleared first because setting the defaults alone would leave behind any key that has no
  // default.
  m.clear();
  for (const SaveKeyDefault& d : saveKeyDefaults(w)) m.set(d.key, d.value);
  w.restartGame();
  return AfterAction::EndPass;
}

// ---------------------------------------------------------------- shop

AfterAction shop(const ButtonPress& p) {
  engine::World& w = p.world;
  // The selector and the shop replace each other, and shopBack does the reverse. Neither handler
  // changes MenuSection.
  destroyAll<Obj_MenuSelector>(w);
  if (engine::Instance* g = w.create<Obj_ShopButtons>(0, 0)) g->depth = 0;
  return kDone;
}

AfterAction shopBack(const ButtonPress& p) {
  engine::World& w = p.world;
  destroyAll<Obj_ShopButtons>(w);
  if (engine::Instance* s = w.create<Obj_MenuSelector>(0, 0)) s->depth = 0;
  return kDone;
}

}  // namespace

// ---------------------------------------------------------------- the table

void ButtonPress::relabel(std::string text) const {
  auto& rows = widget.Array_Buttons;
  // The index is checked against the rows as they are now, since a handler may have emptied or
  // rebuilt the widget before relabelling.
  if (index < 0 || index >= static_cast<int>(rows.size())) return;
  ButtonRow& r = rows[static_cast<std::size_t>(index)];
  // Rows of any other kind keep their content.
  if (r.kind == kButtonText) r.content.text = std::move(text);
}

// Registering a code again replaces its earlier handler.
void addButtonAction(engine::World& w, ButtonAction code, ButtonActionFn fn) { table(w).byCode[code] = std::move(fn); }

bool hasButtonAction(engine::World& w, ButtonAction code) { return table(w).byCode.count(code) > 0; }

AfterAction runButtonAction(engine::World& w, Obj_ButtonSys& widget, ButtonAction code, int index,
                            const engine::Value& param) {
  auto& codes = table(w).byCode;
  auto it = codes.find(code);
  // An unknown code is no error and merely gets the select sound. The second test keeps an empty
  // function from being called, which would throw.
  if (it == codes.end() || !it->second) return AfterAction::SelectSound;
  // A copy: the handler may register codes of its own.
  const ButtonActionFn fn = it->second;
  return fn(ButtonPress{w, widget, index, param});
}

void showMenuScreen(engine::World& w, int section) {
  GameSession* game = session(w);
  if (!game) {
    w.log().warning("buttons.no_god", "BUTTONS: no Obj_God to show menu screen " + std::to_string(section));
    return;
  }
  // Set first, because BuildMenuScreen takes no argument and must find the section in the session.
  // With no selector in the room, only the section is stored.
  game->MenuSection = section;
  if (Obj_MenuSelector* sel = w.first<Obj_MenuSelector>()) sel->BuildMenuScreen();
}

double stepDown(double value, double step, double lower, double upper) {
  // At the lower limit the value wraps: from 0 to 3 in steps of 1, 2 gives 1 and 0 gives 3. The
  // tolerance lets a value that rounding left just above the limit wrap too. Values are expected
  // to lie a whole number of steps from the limit; 0.5 here would give -0.5.
  return value > lower + engine::kRealTolerance ? value - step : upper;
}

double stepUp(double value, double step, double lower, double upper) {
  // The mirror of stepDown: in the same range 2 gives 3, and 3 wraps to 0.
  return value < upper - engine::kRealTolerance ? value + step : lower;
}

void registerMenuActions(engine::World& w) {
  auto add = [&w](ButtonAction code, ButtonActionFn fn) { addButtonAction(w, code, std::move(fn)); };

  add(Action_PickLanguage, pickLanguage);
  add(Action_WelcomeOK, welcomeOK);
  add(Action_UseGooglePlay, useGooglePlay);
  add(Action_DontUseGooglePlay, dontUseGooglePlay);
  add(Action_CloudRetryOrIgnore, cloudRetryOrIgnore);
  add(Action_CloudRestore, cloudRestore);

  add(Action_SinglePlayer, show(Section_SinglePlayer));
  add(Action_Settings, show(Section_Settings));
  add(Action_Credits, show(Section_Credits));
  add(Action_StoryMode, pickMode("Story"));
  add(Action_TimeTrialMode, pickMode("TimeTrial"));
  add(Action_HardcoreMode, pickMode("Hardcore"));
  add(Action_MirrorMode, pickMode("Mirror"));
  add(Action_BackToMainMenu, backToMainMenu);
  add(Action_PickChapter, pickChapter);
  add(Action_BackToModes, show(Section_SinglePlayer));
  add(Action_PickChallenge, pickChallenge);
  add(Action_BackToChapters, show(Section_ChapterSelector));
  add(Action_GameServices, show(Section_GameServices));
  add(Action_Statistics, show(Section_Statistics));
  add(Action_DeleteSaveGame, show(Section_DeleteSaveGame));
  add(Action_SocialMedia, show(Section_SocialMedia));
  add(Action_ExitGame, exitGame);
  add(Action_ChangeLanguage, changeLanguage);
  // Registered although they do nothing, so hasButtonAction answers true for these codes.
  add(Action_None, nothing);
  add(Action_LevelEditor, nothing);

  // Only the music steppers carry a follow-up that acts on the sound at once; the effects volume
  // is just stored.
  add(Action_MusicVolumeDown, stepper(Key::Sys_MusicVol, false, applyMusic));
  add(Action_MusicVolumeUp, stepper(Key::Sys_MusicVol, true, applyMusic));
  add(Action_SFXVolumeDown, stepper(Key::Sys_SFXVol, false));
  add(Action_SFXVolumeUp, stepper(Key::Sys_SFXVol, true));
  // These two settings have a single button each, which steps down and relies on the wrap to reach
  // the top again.
  add(Action_Particles, stepper(Key::Sys_Particles, false, levelLabel));
  add(Action_Decorations, stepper(Key::Sys_Decorations, false, levelLabel));
  add(Action_PadSensibilityDown, stepper(Key::Sys_GamePadSensibility, false));
  add(Action_PadSensibilityUp, stepper(Key::Sys_GamePadSensibility, true));
  add(Action_PadVibrationDown, stepper(Key::Sys_GamePadVibration, false));
  add(Action_PadVibrationUp, stepper(Key::Sys_GamePadVibration, true));

  add(Action_ToggleFullScreen, toggle(fullScreenKey));
  // toggle expects a function of the world, so a fixed key is wrapped in one that ignores it.
  add(Action_ToggleShowFPS, toggle([](engine::World&) { return Key::Sys_ShowFPS; }));
  add(Action_ToggleDebugOverlay, toggle([](engine::World&) { return Key::Sys_DebugOverlay; }));

  add(Action_LinkWebPage, link(build::kUrlWebPage));
  add(Action_LinkSteam, link(build::kUrlDeveloperSteam));
  add(Action_LinkGooglePlay, link(build::kUrlDeveloperGooglePlay));
  add(Action_LinkTwitter, link(build::kUrlTwitter));
  add(Action_LinkYouTube, link(build::kUrlYouTube));
  add(Action_LinkGameJolt, link(build::kUrlGameJolt));
  add(Action_LinkSoundCloud, link(build::kUrlSoundCloud));

  add(Action_DeleteSaveConfirm, deleteSaveConfirm);

  add(Action_Shop, shop);
  add(Action_ShopBack, shopBack);
}

}  // namespace quorvel
