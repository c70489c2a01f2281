#pragma once
// The one table of button actions: every ButtonAction code a screen may give its buttons, and
// what the widget runs when the player confirms one. The table is per world and filled by
// registration, so each part of the game adds the codes of its own screens from its own file
// (the menus and start-up screens here, the pause menu and the rate prompt with theirs). A code
// without an entry does nothing; the widget then only plays its select sound.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/value.h"
#include "engine/core/world.h"

namespace quorvel {

class Obj_ButtonSys;

// The codes of the start-up screens, the main-menu screens, the settings, the links, the delete
// confirmation and the shop gallery.
inline constexpr int Action_None = -999;
inline constexpr int Action_PickLanguage = -1;
inline constexpr int Action_CloudRetryOrIgnore = -3;
inline constexpr int Action_CloudRestore = -4;
inline constexpr int Action_WelcomeOK = -5;
inline constexpr int Action_DontUseGooglePlay = -9;
inline constexpr int Action_UseGooglePlay = -10;
inline constexpr int Action_SinglePlayer = 0;
inline constexpr int Action_Multiplayer = 1;
inline constexpr int Action_LevelEditor = 2;
inline constexpr int Action_Shop = 3;
inline constexpr int Action_Settings = 4;
inline constexpr int Action_Credits = 5;
inline constexpr int Action_ExitGame = 6;
inline constexpr int Action_StoryMode = 7;
inline constexpr int Action_TimeTrialMode = 8;
inline constexpr int Action_HardcoreMode = 9;
inline constexpr int Action_MirrorMode = 10;
inline constexpr int Action_BackToMainMenu = 11;
inline constexpr int Action_PickChapter = 12;
inline constexpr int Action_BackToModes = 13;
inline constexpr int Action_PickChallenge = 14;
inline constexpr int Action_BackToChapters = 15;
inline constexpr int Action_MusicVolumeDown = 16;
inline constexpr int Action_MusicVolumeUp = 17;
inline constexpr int Action_SFXVolumeDown = 18;
inline constexpr int Action_SFXVolumeUp = 19;
inline constexpr int Action_Particles = 20;
inline constexpr int Action_Decorations = 21;
inline constexpr int Action_PadSensibilityDown = 22;
inline constexpr int Action_PadSensibilityUp = 23;
inline constexpr int Action_PadVibrationDown = 24;
inline constexpr int Action_PadVibrationUp = 25;
inline constexpr int Action_ToggleFullScreen = 26;
inline constexpr int Action_ToggleShowFPS = 27;
inline constexpr int Action_ToggleDebugOverlay = 28;
inline constexpr int Action_ChangeLanguage = 29;
inline constexpr int Action_GameServices = 38;
inline constexpr int Action_Statistics = 42;
inline constexpr int Action_DeleteSaveGame = 43;
inline constexpr int Action_DeleteSaveConfirm = 44;
inline constexpr int Action_SocialMedia = 45;
inline constexpr int Action_LinkWebPage = 46;
inline constexpr int Action_LinkSteam = 47;
inline constexpr int Action_LinkGooglePlay = 48;
inline constexpr int Action_LinkTwitter = 49;
inline constexpr int Action_LinkYouTube = 50;
inline constexpr int Action_LinkGameJolt = 51;
inline constexpr int Action_LinkSoundCloud = 52;
inline constexpr int Action_ShopBack = 56;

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
void addButtonAction(engine::World& w, int code, ButtonActionFn fn);
bool hasButtonAction(engine::World& w, int code);
// Runs the handler of `code`; a code without one runs nothing and answers SelectSound.
AfterAction runButtonAction(engine::World& w, Obj_ButtonSys& widget, int code, int index, const engine::Value& param);

// Adds the codes listed above.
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
