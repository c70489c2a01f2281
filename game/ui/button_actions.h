#pragma once
// The one table of button actions: every ButtonAction code a screen may give its buttons, and
// what the widget runs when the player confirms one. The codes are named once, below; the
// handlers are per world and filled by registration, so each part of the game adds the handlers
// of its own screens from its own file (the menus and start-up screens here, the pause menu and
// the rate prompt with theirs). A code without a handler does nothing; the widget then only
// plays its select sound.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/value.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_ButtonSys;

// ButtonAction: the code a button carries and the widget runs on confirmation. The numbers are
// the codes themselves (rows, tests and the description panes compare them), so every code keeps
// its value; a part of the game may also run a code of its own that has no name here. Unscoped so
// the codes read as the signed numbers they are wherever they are compared or printed.
enum ButtonAction : int {
  Action_None = -999,  // a button that does nothing but the select sound

  // Start-up: language picker, welcome message, the phone services' start-up dialog.
  Action_UseGooglePlay = -10,
  Action_DontUseGooglePlay = -9,
  Action_RateYes = -8,
  Action_RateNever = -7,
  Action_RateNotNow = -6,
  Action_WelcomeOK = -5,
  Action_CloudRestore = -4,
  Action_CloudRetryOrIgnore = -3,
  Action_PickLanguage = -1,

  // The main menu and its screens.
  Action_SinglePlayer = 0,
  Action_Multiplayer = 1,
  Action_LevelEditor = 2,
  Action_Shop = 3,
  Action_Settings = 4,
  Action_Credits = 5,
  Action_ExitGame = 6,
  Action_StoryMode = 7,
  Action_TimeTrialMode = 8,
  Action_HardcoreMode = 9,
  Action_MirrorMode = 10,
  Action_BackToMainMenu = 11,
  Action_PickChapter = 12,
  Action_BackToModes = 13,
  Action_PickChallenge = 14,
  Action_BackToChapters = 15,

  // The settings.
  Action_MusicVolumeDown = 16,
  Action_MusicVolumeUp = 17,
  Action_SFXVolumeDown = 18,
  Action_SFXVolumeUp = 19,
  Action_Particles = 20,
  Action_Decorations = 21,
  Action_PadSensibilityDown = 22,
  Action_PadSensibilityUp = 23,
  Action_PadVibrationDown = 24,
  Action_PadVibrationUp = 25,
  Action_ToggleFullScreen = 26,
  Action_ToggleShowFPS = 27,
  Action_ToggleDebugOverlay = 28,
  Action_ChangeLanguage = 29,

  // The pause menu and its level skip.
  Action_BackToChallenge = 30,
  Action_Resume = 31,
  Action_Restart = 32,
  Action_UnlockNext = 33,
  Action_GoToNext = 34,
  Action_PauseToChallengeSelector = 35,
  Action_PauseToChapterSelector = 36,
  Action_PauseToSettings = 37,

  // Game services, statistics, deleting the save.
  Action_GameServices = 38,
  Action_GooglePlayLogInOut = 39,
  Action_ShowAchievements = 40,
  Action_ShowLeaderboards = 41,
  Action_Statistics = 42,
  Action_DeleteSaveGame = 43,
  Action_DeleteSaveConfirm = 44,

  // The links: seven codes in a row, in the order of their labels.
  Action_SocialMedia = 45,
  Action_LinkWebPage = 46,
  Action_LinkSteam = 47,
  Action_LinkGooglePlay = 48,
  Action_LinkTwitter = 49,
  Action_LinkYouTube = 50,
  Action_LinkGameJolt = 51,
  Action_LinkSoundCloud = 52,

  // The level skip's payments, and the shop gallery.
  Action_PayWithScrews = 53,
  Action_WatchAd = 54,
  Action_BackToPause = 55,
  Action_ShopBack = 56,
};

// What the widget does once an action has run.
enum class AfterAction {
  SelectSound,  // the usual: play the select sound
  EndPass,      // end the widget's pass at once, without the sound
};

// What an action gets: the button whose action runs (its index in the table as it stood when
// the player confirmed) and its parameter.
struct ButtonPress {
  engine::World& world;
  Obj_ButtonSys& widget;
  int index = 0;
  engine::Value param;

  // Rewrites the pressed button's label, when the table still holds that text button; its hit
  // box and frame keep the size of its first label until the screen is built again.
  void relabel(std::string text) const;
};

using ButtonActionFn = std::function<AfterAction(const ButtonPress&)>;

// Adds a code to the world's table, replacing the handler it had.
void addButtonAction(engine::World& w, ButtonAction code, ButtonActionFn fn);
bool hasButtonAction(engine::World& w, ButtonAction code);
// Runs the handler of `code`; a code without one runs nothing and answers SelectSound.
AfterAction runButtonAction(engine::World& w, Obj_ButtonSys& widget, ButtonAction code, int index,
                            const engine::Value& param);

// Adds the handlers of the start-up, main-menu, settings, link, delete and shop codes.
void registerMenuActions(engine::World& w);

// Sets MenuSection of Obj_God and has the menu's selector build that screen (nothing without
// an Obj_God; without a selector the screen is built when one is created).
void showMenuScreen(engine::World& w, int section);

// The music and effect volumes, the vibration, the particle and decoration levels and the pad
// sensitivity step through their range and wrap at the ends; the ends compare with a tolerance
// far below the step, so 0.5 less two steps of 0.1 still counts as the lower end 0.3.
double stepDown(double value, double step, double lower, double upper);
double stepUp(double value, double step, double lower, double upper);

}  // namespace quorvel
